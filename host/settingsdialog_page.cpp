// The settings dialog's page: one row per shown setting with the editor of its
// type, values shown and read back, and values changed by the block followed live.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <algorithm>

#include "colorpicker.h"
#include "fileselector.h"
#include "pathselector.h"
#include "settingsdialog.h"
#include "variantsettings.h"

namespace {
// Column order of the form's table; KeyColumn is hidden and holds each row's key.
enum Column { CaptionColumn = 0, ValueColumn = 1, KeyColumn = 2 };

// Types listed here get a row; fillTable skips a setting of any other type.
bool hasEditor(int type)
{
    switch (type) {
    case Setting::Bool:
    case Setting::Int:
    case Setting::Double:
    case Setting::String:
    case Setting::Color:
    case Setting::Directory:
    case Setting::Choice:
    case Setting::File:
    case Setting::IpAddress:
        return true;
    default:
        return false;
    }
}

// Takes a QColor value, or else a colour name text such as "red" or "#ff0000"; anything else
// yields an invalid colour.
QColor colorOf(const QVariant &value)
{
    QColor c = value.value<QColor>();
    if (!c.isValid() && value.canConvert<QString>())
        c = QColor(value.toString());
    return c;
}

// The line edit behind a row's editor: the inner one of a path or file selector, or the editor
// itself for an IP address. Null for other editors and for no editor.
QLineEdit *pathEdit(QWidget *editor)
{
    if (auto *p = qobject_cast<PathSelector *>(editor))
        return p->ui.lineEdit;
    if (auto *f = qobject_cast<FileSelector *>(editor))
        return f->ui.lineEdit;
    return qobject_cast<QLineEdit *>(editor);
}
} // namespace

// Rebuilds every row from scratch with the table's signals blocked, so building them does not mark
// the page edited. The list is a copy, stably sorted by Setting's ordering, so equal records keep
// their order.
int SettingsDialog::fillTable(SettingsList list)
{
    QTableWidget *table = ui.tableWidget;
    const bool blocked = table->blockSignals(true);
    // Dropping the rows also deletes their cell widgets.
    table->setRowCount(0);
    table->setWordWrap(true);
    std::stable_sort(list.begin(), list.end());
    for (const Setting &s : std::as_const(list)) {
        // Settings without a display name, dot-named ones in user mode and types without an editor
        // get no row, so rowOfKey finds nothing for them.
        if (!isShown(s) || !hasEditor(s.type))
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        auto *caption = new QTableWidgetItem(s.displayName);
        caption->setFlags(Qt::ItemIsEnabled);
        caption->setToolTip(s.displayName);
        table->setItem(row, CaptionColumn, caption);
        table->setItem(row, KeyColumn, new QTableWidgetItem(s.key));
        makeEditor(s, row);
    }
    table->blockSignals(blocked);
    return table->rowCount();
}

// Puts the value editor for one row in place and shows the setting's value in it. Bool and String
// use the table item itself and return null; the other types return a cell widget.
QWidget *SettingsDialog::makeEditor(const Setting &s, int row)
{
    QTableWidget *table = ui.tableWidget;
    QWidget *editor = nullptr;
    // For Int and Double, extradata1 is read as a [minimum, maximum] list, for example [0, 100],
    // and extradata2 as the step, applied only when positive.
    const QVariantList limits = s.extradata1.toList();
    switch (s.type) {
    case Setting::Bool: {
        auto *cell = new QTableWidgetItem();
        // Checkable but not editable: the value is the check state.
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        cell->setToolTip(s.tooltip);
        table->setItem(row, ValueColumn, cell);
        break;
    }
    case Setting::String: {
        auto *cell = new QTableWidgetItem();
        cell->setToolTip(s.tooltip);
        table->setItem(row, ValueColumn, cell);
        break;
    }
    case Setting::Int: {
        auto *spin = new QSpinBox();
        if (limits.size() >= 2)
            spin->setRange(limits.at(0).toInt(), limits.at(1).toInt());
        if (s.extradata2.toInt() > 0)
            spin->setSingleStep(s.extradata2.toInt());
        editor = spin;
        break;
    }
    case Setting::Double: {
        auto *spin = new QDoubleSpinBox();
        spin->setDecimals(precision); // before the value, which would be rounded otherwise
        if (limits.size() >= 2)
            spin->setRange(limits.at(0).toDouble(), limits.at(1).toDouble());
        if (s.extradata2.toDouble() > 0)
            spin->setSingleStep(s.extradata2.toDouble());
        editor = spin;
        break;
    }
    case Setting::Color: {
        auto *picker = new ColorPicker(nullptr, -1, true);
        picker->insertColor(colorOf(s.value), QString(), -1);
        editor = picker;
        break;
    }
    case Setting::Directory:
        editor = new PathSelector();
        break;
    case Setting::File:
        editor = new FileSelector(s.extradata1.toString(), s.extradata2.toString());
        break;
    case Setting::Choice: {
        auto *combo = new QComboBox();
        // The items come from extradata1, and the value is the index of the chosen item.
        combo->addItems(s.extradata1.toStringList());
        editor = combo;
        break;
    }
    case Setting::IpAddress: {
        auto *edit = new QLineEdit();
        // Each 0 allows a digit that may be left out.
        edit->setInputMask(QStringLiteral("000.000.000.000"));
        editor = edit;
        break;
    }
    default:
        // Not reached from fillTable, which only passes types that hasEditor accepts.
        return nullptr;
    }
    if (editor) {
        editor->setToolTip(s.tooltip);
        table->setCellWidget(row, ValueColumn, editor);
    }
    // The value is shown before the edit signals are connected, so filling the row does not enable
    // Apply.
    showValue(row, s);
    // Bool and String rows have no widget here; their edits arrive through the table's
    // cellChanged, connected in the constructor. pathEdit is tried last, as it covers both
    // selectors and the IP line edit.
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        connect(spin, SIGNAL(valueChanged(int)), this, SLOT(cellChanged()));
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        connect(spin, SIGNAL(valueChanged(double)), this, SLOT(cellChanged()));
    else if (auto *picker = qobject_cast<ColorPicker *>(editor))
        connect(picker, SIGNAL(colorChanged(QColor)), this, SLOT(cellChanged()));
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        connect(combo, SIGNAL(currentIndexChanged(int)), this, SLOT(cellChanged()));
    else if (QLineEdit *edit = pathEdit(editor))
        connect(edit, SIGNAL(textChanged(QString)), this, SLOT(cellChanged()));
    return editor;
}

// Puts a value into the row's editor without counting it as an edit.
void SettingsDialog::showValue(int row, const Setting &s)
{
    QTableWidget *table = ui.tableWidget;
    QWidget *editor = table->cellWidget(row, ValueColumn);
    const bool tableBlocked = table->blockSignals(true);
    const bool editorBlocked = editor ? editor->blockSignals(true) : false;
    // A selector's inner line edit emits textChanged itself, so it is blocked as well as the
    // selector.
    QLineEdit *edit = pathEdit(editor);
    const bool editBlocked = edit ? edit->blockSignals(true) : false;

    switch (s.type) {
    case Setting::Bool:
        if (QTableWidgetItem *cell = table->item(row, ValueColumn))
            cell->setCheckState(s.value.toBool() ? Qt::Checked : Qt::Unchecked);
        break;
    case Setting::String:
        if (QTableWidgetItem *cell = table->item(row, ValueColumn))
            cell->setText(s.value.toString());
        break;
    case Setting::Int:
        if (auto *spin = qobject_cast<QSpinBox *>(editor))
            spin->setValue(s.value.toInt());
        break;
    case Setting::Double:
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
            spin->setValue(s.value.toDouble());
        break;
    case Setting::Color:
        if (auto *picker = qobject_cast<ColorPicker *>(editor))
            picker->setCurrentColor(colorOf(s.value));
        break;
    case Setting::Choice:
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(s.value.toInt());
        break;
    case Setting::Directory:
    case Setting::File:
    case Setting::IpAddress:
        if (edit)
            edit->setText(s.value.toString());
        break;
    default:
        break;
    }

    // Each blocking state is put back as it was, so a caller that had blocked signals keeps them
    // blocked.
    if (edit)
        edit->blockSignals(editBlocked);
    if (editor)
        editor->blockSignals(editorBlocked);
    table->blockSignals(tableBlocked);
}

// The row's edited value, or an invalid variant when its editor does not fit the type.
QVariant SettingsDialog::editedValue(int row, const Setting &s) const
{
    QTableWidget *table = ui.tableWidget;
    QWidget *editor = table->cellWidget(row, ValueColumn);
    QTableWidgetItem *cell = table->item(row, ValueColumn);
    switch (s.type) {
    case Setting::Bool:
        // Any state other than Unchecked reads as true.
        return cell ? QVariant(cell->checkState() != Qt::Unchecked) : QVariant();
    case Setting::String:
        return cell ? QVariant(cell->text()) : QVariant();
    case Setting::Int:
        if (auto *spin = qobject_cast<QSpinBox *>(editor))
            return spin->value();
        break;
    case Setting::Double:
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
            return spin->value();
        break;
    case Setting::Color:
        if (auto *picker = qobject_cast<ColorPicker *>(editor))
            return picker->currentColor();
        break;
    case Setting::Choice:
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            return combo->currentIndex();
        break;
    case Setting::Directory:
    case Setting::File:
        if (QLineEdit *edit = pathEdit(editor))
            return edit->text();
        break;
    case Setting::IpAddress:
        // An empty masked field reads as its three points: it stays empty.
        if (QLineEdit *edit = pathEdit(editor))
            return edit->text() == QLatin1String("...") ? QString() : edit->text();
        break;
    default:
        break;
    }
    // An invalid result makes applyChanges keep the stored value for that key.
    return QVariant();
}

// Searches the hidden key column row by row; returns -1 when the key has no row.
int SettingsDialog::rowOfKey(const QString &key) const
{
    const QTableWidget *table = ui.tableWidget;
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem *k = table->item(row, KeyColumn); k && k->text() == key)
            return row;
    return -1;
}

// Follows a value changed by the block while its page is open. Signals from any settings object
// other than the current page's are ignored.
void SettingsDialog::changeOpenVariant(QString key)
{
    if (!current || !current->settings || sender() != current->settings)
        return;
    const int row = rowOfKey(key);
    // The value is shown without signals, so it does not enable Apply, and it replaces whatever
    // the row held, unapplied edits included.
    if (row >= 0)
        showValue(row, current->settings->setting(key));
}
