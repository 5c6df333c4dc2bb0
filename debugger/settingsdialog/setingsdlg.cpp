/*
 * Runs the debugger's settings dialog. The constructor builds the form, loads the debugger
 * settings object into the editors with get, and only then joins every editor's change signal to
 * slChanged, which raises changed. apply copies the editors back into the settings object only
 * while changed is raised, then emits applied and lowers the flag. accept applies before closing,
 * reject offers to save pending edits, and reset restores the defaults and reloads the editors.
 * The keyedColors table pairs each colour button with its settings member so that get and apply
 * walk the colours in one loop.
 */
#include "setingsdlg.h"

#include <QPushButton>

#include "debuggersettings.h"
#include "messages.h"
#include "programtree.h"
#include "setingsdlgform.h"

namespace {

// The colour buttons with a settings key and their members.
struct KeyedColor {
    // Pointer to the form member that holds the button; it is read through the form object as
    // ui->*button.
    ColorPicker* Ui_setingsdlg::*button;
    // Pointer to the settings member the button edits.
    QColor Settings::*member;
};

// get and apply both walk this table, so a row added here is loaded and stored together, and the
// order of rows does not matter.
const KeyedColor keyedColors[] = {
    {&Ui_setingsdlg::colorpicker, &Settings::operationTextColor},
    {&Ui_setingsdlg::colorpicker_2, &Settings::varTextColor},
    {&Ui_setingsdlg::colorpicker_6, &Settings::autocommentTextColor},
    {&Ui_setingsdlg::colorpicker_19, &Settings::commentTextColor},
    {&Ui_setingsdlg::colorpicker_8, &Settings::intConstTextColor},
    {&Ui_setingsdlg::colorpicker_9, &Settings::floatConstTextColor},
    {&Ui_setingsdlg::colorpicker_7, &Settings::textConstTextColor},
    {&Ui_setingsdlg::colorpicker_3, &Settings::operationFrameColor},
    {&Ui_setingsdlg::colorpicker_4, &Settings::arrayFrameColor},
    {&Ui_setingsdlg::colorpicker_20, &Settings::blockFrameColor},
    {&Ui_setingsdlg::colorpicker_10, &Settings::emptyBackgroundColor},
    {&Ui_setingsdlg::colorpicker_12, &Settings::cursorColor},
    {&Ui_setingsdlg::colorpicker_5, &Settings::fantomColor},
    {&Ui_setingsdlg::colorpicker_14, &Settings::editColor},
    {&Ui_setingsdlg::colorpicker_15, &Settings::selectionColor},
    {&Ui_setingsdlg::colorpicker_16, &Settings::breakpointColor},
    {&Ui_setingsdlg::colorpicker_17, &Settings::breakpointCursorColor},
    {&Ui_setingsdlg::colorpicker_18, &Settings::arrowStopColor},
    {&Ui_setingsdlg::colorpicker_21, &Settings::storedPositionColor},
};

// Sets the range before the value because QSpinBox clamps a value to its current range; with the
// default range of 0 to 99, a margin of 1000 would be cut to 99 before the range was widened.
void load(QSpinBox* box, int minimum, int maximum, int value)
{
    box->setRange(minimum, maximum);
    box->setValue(value);
}

} // namespace

// Has no parent, so the dialog is a top-level window; ui is owned here and freed in the
// destructor.
setingsdlg::setingsdlg() : ui(new Ui_setingsdlg)
{
    ui->setupUi(this);
    // The tree's items carry their panel index as a status tip, which slSwitchPanel turns into the
    // stacked widget's page.
    connect(ui->treeWidget, &QTreeWidget::currentItemChanged, this, &setingsdlg::slSwitchPanel);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &setingsdlg::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &setingsdlg::reject);
    // Apply and Reset have no dialog role of their own, so their buttons are fetched from the box
    // and wired by their click.
    connect(ui->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &setingsdlg::apply);
    connect(ui->buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, &setingsdlg::reset);
    ui->treeWidget->expandAll();
    // Lowered before loading because a later get may leave it raised.
    changed = false;
    get();
    // joined only after loading, so that opening never marks the dialog changed
    joinEditors();
    // Shown at once; setupUi has already made the window application-modal.
    show();
}

// The widgets are children of the dialog and are freed by Qt; only the plain form holder is
// deleted here.
setingsdlg::~setingsdlg()
{
    delete ui;
}

// findChildren searches recursively, so inner editors such as the line edit inside each spin box
// are joined too. Each widget is connected through the first type it matches.
void setingsdlg::joinEditors()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* check = qobject_cast<QCheckBox*>(w))
            connect(check, &QCheckBox::stateChanged, this, &setingsdlg::slChanged);
        else if (auto* list = qobject_cast<QComboBox*>(w))
            connect(list, &QComboBox::currentIndexChanged, this, &setingsdlg::slChanged);
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            connect(line, &QLineEdit::textChanged, this, &setingsdlg::slChanged);
        else if (auto* picker = qobject_cast<ColorPicker*>(w))
            connect(picker, &ColorPicker::colorChanged, this, &setingsdlg::slChanged);
        else if (auto* spin = qobject_cast<QSpinBox*>(w))
            connect(spin, &QSpinBox::valueChanged, this, &setingsdlg::slChanged);
    }
}

// Without a settings object the editors keep whatever they hold and nothing is loaded.
void setingsdlg::get()
{
    Settings* s = debuggerSettings;
    if (!s)
        return;
    for (const KeyedColor& c : keyedColors)
        (ui->*c.button)->setCurrentColor(s->*c.member);
    // Each spin box is given its allowed range here, e.g. line spacing from -3 to 3 and console
    // lines from 50 to 500; a stored value outside its range is clamped by the spin box.
    load(ui->spinBox, 0, 7, int(s->float_precission));
    // The stored style is used directly as the combo index, so it follows the order of the two
    // entries added in setupUi.
    ui->comboBox->setCurrentIndex(s->float_style);
    load(ui->MRU_max_length, 5, 50, int(s->MRU_max_length));
    load(ui->leftIndent, 1, 40, int(s->leftIndent));
    load(ui->RightMargin, 100, 2000, int(s->RightMargin));
    load(ui->InterLine, -3, 3, s->InterLine);
    load(ui->HorSpace, 3, 10, s->HorSpace);
    ui->ParsPeriod->setChecked(s->ParsPeriod);
    ui->AutoComments->setChecked(s->AutoComents);
    ui->AliasOn->setChecked(s->AliasOn);
    ui->check_autoreload->setChecked(s->AutoReload);
    load(ui->max_console_lines, 50, 500, int(s->max_console_lines));
}

// Connected to every editor only after the first load, so any edit made afterwards raises the
// flag.
void setingsdlg::slChanged()
{
    changed = true;
}

// The previous item is not needed. A status tip of "2" selects the third page; current is null
// when the tree loses its current item.
void setingsdlg::slSwitchPanel(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (current)
        ui->stackedWidget->setCurrentIndex(current->statusTip(0).toInt());
}

// Does nothing when no edit was made, so Apply on an untouched dialog neither writes nor emits
// applied.
void setingsdlg::apply()
{
    Settings* s = debuggerSettings;
    if (!changed || !s)
        return;
    for (const KeyedColor& c : keyedColors)
        s->*c.member = (ui->*c.button)->currentColor();
    // The format style and precision are stored first and then passed together to
    // RyTree::setFloatStyle.
    s->float_style = ui->comboBox->currentIndex();
    s->float_precission = quint32(ui->spinBox->value());
    RyTree::setFloatStyle(int(s->float_precission), s->float_style);
    s->MRU_max_length = quint32(ui->MRU_max_length->value());
    s->leftIndent = quint32(ui->leftIndent->value());
    s->RightMargin = quint32(ui->RightMargin->value());
    s->InterLine = ui->InterLine->value();
    s->HorSpace = ui->HorSpace->value();
    s->ParsPeriod = ui->ParsPeriod->isChecked();
    s->AutoComents = ui->AutoComments->isChecked();
    s->AliasOn = ui->AliasOn->isChecked();
    s->AutoReload = ui->check_autoreload->isChecked();
    s->max_console_lines = quint32(ui->max_console_lines->value());
    // Called only after every field has been copied from the editors.
    s->exchange(true);
    // Carries the console line limit so that the receiver does not have to read the settings
    // object.
    emit applied(int(s->max_console_lines));
    // Lowered last, so a second Apply without new edits returns at once.
    changed = false;
}

void setingsdlg::accept()
{
    // apply also checks the flag; the check here only skips the call.
    if (changed)
        apply();
    QDialog::accept();
}

void setingsdlg::reject()
{
    // The box offers Save and Cancel, with Cancel as the default; only Save keeps the edits.
    if (changed
        && showMessage(MessageKind::Warning, this, tr("ВНИМАНИЕ!"),
                       tr("Настройки изменены, сохранить или отменить изменения?"),
                       QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel)
               == QMessageBox::Save) {
        // Save goes through accept, so the edits are applied and the dialog closes as accepted
        // rather than rejected.
        accept();
        return;
    }
    // Reached with no edits or on Cancel. The settings object keeps its values because nothing was
    // applied.
    QDialog::reject();
}

void setingsdlg::reset()
{
    const auto answer = showMessage(
        MessageKind::Warning, this, tr("ВНИМАНИЕ!"),
        tr("Все изменения настроек, включая предыдущие, будут потеряны, будут восстановлены первоначальные "
           "настройки\nОК - сбросить все настройки в начальные значения\nОтмена - оставить текущие настройки и все "
           "последние изменения"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    // Anything but OK, including closing the box, leaves both the settings and the pending edits
    // as they were.
    if (answer != QMessageBox::Ok || !debuggerSettings)
        return;
    // The defaults are set straight on the settings object, before any Apply or OK.
    debuggerSettings->setDefaults();
    // get runs with the editors joined, so every editor whose value differs fires its change
    // signal and may raise changed again.
    changed = false;
    get();
}
