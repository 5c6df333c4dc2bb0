// The settings dialog: the tree of instances, switching pages, the buttons, and
// the host window's slot that opens the dialog.

#include "settingsdialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>

#include "instancenames.h"
#include "mainwindow.h"
#include "messages.h"
#include "variantsettings.h"

namespace {
// A null text gives an empty string; any other text is translated with an empty context.
QString translated(const char *text) { return text ? QCoreApplication::translate("", text) : QString(); }
} // namespace

void MainWindow::editSetting(QString objectName, QString key)
{
    // A block may ask while the dialog is open: the open dialog goes to that key.
    if (settingsDialog && settingsDialog->isVisible()) {
        settingsDialog->editField(objectName, key);
        settingsDialog->raise();
        settingsDialog->activateWindow();
        return;
    }
    // Only blocks with a settings object get a place in the tree.
    InterfaceList withSettings;
    for (SEGINTERFACES *d : std::as_const(*allInterfaces))
        if (d->settings)
            withSettings.append(d);
    // The constructor shows the dialog itself, so no exec() is needed and this method returns
    // while the dialog stays open.
    auto *dialog = new SettingsDialog(withSettings, objectName, key, this, userMode, int(doublePrecision));
    settingsDialog = dialog;
    // settingsClosed runs first, then the dialog is deleted once control returns to the event
    // loop.
    connect(dialog, &QDialog::finished, this, &MainWindow::settingsClosed);
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // Nobody answers a dialog in a headless run: it closes at once, as a message
    // box there takes its default answer.
    if (headlessMessages())
        dialog->reject();
}

SettingsDialog::SettingsDialog(const InterfaceList &interfaces, const QString &plugname, const QString &valname,
                               QWidget *parent, bool userMode, int precision)
    : QDialog(parent), interfaces(interfaces), userMode(userMode), precision(precision)
{
    ui.setupUi(this);
    QTableWidget *table = ui.tableWidget;
    // Column 2 holds each row's key for rowOfKey and is never shown.
    table->setColumnHidden(2, true);
    // The table has its width only once the dialog is laid out.
    shareColumns();
    // Watching the viewport's resizes keeps the two-thirds share whenever the dialog is laid out
    // or resized.
    table->viewport()->installEventFilter(this);
    table->horizontalHeader()->setStretchLastSection(true);

    buildTree();
    connect(ui.treeWidget, SIGNAL(currentItemChanged(QTreeWidgetItem *, QTreeWidgetItem *)), this,
            SLOT(changeItem(QTreeWidgetItem *, QTreeWidgetItem *)));
    connect(table, SIGNAL(cellChanged(int, int)), this, SLOT(cellChanged()));
    ui.buttonBox->button(QDialogButtonBox::Apply)->setEnabled(false);
    show();
    // A requested key is opened only after show(); editField selects the instance, which builds
    // its page through changeItem.
    if (!plugname.isEmpty())
        editField(plugname, valname);
}

void SettingsDialog::shareColumns()
{
    QTableWidget *table = ui.tableWidget;
    const int width = table->viewport()->width();
    // Integer division gives captions two thirds rounded down and values the rest, so the columns
    // fill the width exactly: 601 pixels give 400 and 201.
    table->setColumnWidth(0, width * 2 / 3);
    table->setColumnWidth(1, width - width * 2 / 3);
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.tableWidget->viewport() && event->type() == QEvent::Resize)
        shareColumns();
    return QDialog::eventFilter(watched, event);
}

// A setting needs a display name to be shown. In user mode a name starting with a dot hides it, so
// ".trace" appears only outside user mode.
bool SettingsDialog::isShown(const Setting &s) const
{
    return !s.displayName.isEmpty() && !(userMode && s.displayName.startsWith(QLatin1Char('.')));
}

int SettingsDialog::countShownSettings(const SettingsList &list) const
{
    int n = 0;
    for (const Setting &s : list)
        if (isShown(s))
            ++n;
    return n;
}

// Builds three levels under the form's single top item: group, caption, instance. Blocks without
// settings or a group are left out, and in user mode so is a block with nothing to show.
void SettingsDialog::buildTree()
{
    QTreeWidgetItem *top = ui.treeWidget->topLevelItem(0);
    for (SEGINTERFACES *d : std::as_const(interfaces)) {
        if (!d->settings || !d->group)
            continue;
        if (userMode && countShownSettings(d->settings->settingsList()) == 0)
            continue;
        const QString groupText = translated(d->group);
        // Group texts match case-insensitively, so two blocks whose groups differ only in case
        // share one group item.
        const auto groups = ui.treeWidget->findItems(groupText, Qt::MatchFixedString | Qt::MatchRecursive);
        QTreeWidgetItem *group = groups.isEmpty() ? new QTreeWidgetItem(top, {groupText}) : groups.first();

        const QString captionText = translated(d->caption);
        const QString instanceText = instanceObjectName(d);
        bool placed = false;
        // An instance goes under an existing caption with the same translated text. A new caption
        // item is made only when none matches, so this code creates each caption at most once per
        // group.
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i)->text(0) == captionText) {
                new QTreeWidgetItem(group->child(i), {instanceText});
                placed = true;
            }
        }
        if (!placed)
            new QTreeWidgetItem(new QTreeWidgetItem(group, {captionText}), {instanceText});
    }
    top->setExpanded(true);
}

// Items are matched by text. An item whose text is no instance's object name yields nullptr, and
// changeItem then shows the placeholder page.
SEGINTERFACES *SettingsDialog::instanceOfItem(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    for (SEGINTERFACES *d : interfaces)
        if (instanceObjectName(d) == item->text(0))
            return d;
    return nullptr;
}

QTreeWidgetItem *SettingsDialog::itemOfInstance(const SEGINTERFACES *d) const
{
    const auto found =
        ui.treeWidget->findItems(instanceObjectName(d), Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Moves the tree's current item without emitting currentItemChanged, so changeItem is not entered
// again. The previous blocking state is restored, not simply cleared.
void SettingsDialog::selectTreeItemQuietly(QTreeWidgetItem *item)
{
    if (!item || ui.treeWidget->currentItem() == item)
        return;
    const bool blocked = ui.treeWidget->blockSignals(true);
    ui.treeWidget->setCurrentItem(item);
    ui.treeWidget->blockSignals(blocked);
}

void SettingsDialog::cellChanged(bool change)
{
    ui.buttonBox->button(QDialogButtonBox::Apply)->setEnabled(change);
    changed = change;
}

// Returns true when there is nothing to save or the user declines saving. False means the user
// answered Yes and the page should be applied first.
bool SettingsDialog::mayDiscardChanges()
{
    if (!changed || !current)
        return true;
    return showMessage(MessageKind::Question, this, tr("ВНИМАНИЕ!!!"),
                       tr("Текущая страница содержит не сохраненные настройки.\n\nСохранить настройки, "
                          "сделанные в текущей странице?"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes;
}

void SettingsDialog::changeItem(QTreeWidgetItem *item, QTreeWidgetItem *)
{
    if (!mayDiscardChanges()) {
        if (!applyChanges()) {
            // The edits are given up and the page stays on its instance; the tree
            // keeps pointing at the page that is shown.
            if (current && current->settings)
                fillTable(current->settings->settingsList());
            changed = false;
            selectTreeItemQuietly(itemOfInstance(current));
            return;
        }
        // Answering a refusal may have moved the tree back to the applied page.
        selectTreeItemQuietly(item);
    }
    cellChanged(false);
    if (SEGINTERFACES *d = instanceOfItem(item))
        showInstance(d);
    else
        ui.stackedWidget->setCurrentIndex(0);
}

// Switches to the table page and binds the dialog to this instance's settings. syncSettings
// reaches only this settings object, and changeOpenVariant is followed only from it.
void SettingsDialog::showInstance(SEGINTERFACES *d)
{
    ui.stackedWidget->setCurrentIndex(1);
    VariantSettings *settings = d->settings;
    disconnect(this, SIGNAL(syncSettings()), nullptr, nullptr);
    connect(this, SIGNAL(syncSettings()), settings, SLOT(syncSettings()));
    // listened is a QPointer, so a settings object destroyed in the meantime reads as null and is
    // not disconnected.
    if (listened)
        disconnect(listened, SIGNAL(changeOpenVariant(QString)), this, SLOT(changeOpenVariant(QString)));
    listened = settings;
    connect(settings, SIGNAL(changeOpenVariant(QString)), this, SLOT(changeOpenVariant(QString)));
    current = d;
    // Apply follows the settings object's own isChanged(), not edits made on the page.
    ui.buttonBox->button(QDialogButtonBox::Apply)->setEnabled(settings->isChanged());
    // The host's own page has no defaults to fall back to without applying them
    // to the running host at once.
    ui.buttonBox->button(QDialogButtonBox::RestoreDefaults)
        ->setEnabled(qobject_cast<PluginInterface *>(d->object) != nullptr);
    fillTable(settings->settingsList());
}

// Opens the page of the named instance. If the key has a row, it is selected and its value opened
// for editing in place.
void SettingsDialog::editField(QString plugname, QString valname)
{
    const auto found =
        ui.treeWidget->findItems(plugname, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    if (found.isEmpty())
        return;
    QTreeWidgetItem *item = found.first();
    // When that page is already shown, only the tree is moved, which skips changeItem and its save
    // prompt. Otherwise setCurrentItem runs changeItem, which may ask whether to save the current
    // page.
    if (current && instanceOfItem(item) == current && ui.stackedWidget->currentIndex() == 1)
        selectTreeItemQuietly(item); // the page is shown already, possibly with edits being applied
    else
        ui.treeWidget->setCurrentItem(item);

    QTableWidget *table = ui.tableWidget;
    const int row = rowOfKey(valname);
    if (row < 0)
        return;
    const bool blocked = table->blockSignals(true);
    table->setCurrentItem(table->item(row, 2));
    table->blockSignals(blocked);
    // Only String rows have an editable value item. Bool items lack the editable flag, and the
    // other types use cell widgets, for which item(row, 1) is null.
    if (QTableWidgetItem *cell = table->item(row, 1); cell && (cell->flags() & Qt::ItemIsEditable))
        table->editItem(cell);
}

// Ok and Cancel go through on_buttonBox_accepted and on_buttonBox_rejected; only Apply and
// RestoreDefaults are handled here.
void SettingsDialog::on_buttonBox_clicked(QAbstractButton *button)
{
    switch (ui.buttonBox->standardButton(button)) {
    case QDialogButtonBox::Apply:
        applyChanges();
        break;
    case QDialogButtonBox::RestoreDefaults:
        if (showMessage(MessageKind::Question, this, tr("ВНИМАНИЕ!!!"),
                        tr("В текущей странице будут восстановлены первоначальные настройки всех "
                           "пунктов.\nВ остальных страницах настройки не будут изменены.\n\nПри этом "
                           "умолчательные настройки будут применены\nНЕМЕДЛЕННО - эта операция не может "
                           "быть отменена.\n\nСбросить в начальное состояние все настройки в текущей "
                           "странице?"),
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            restoreDefaults();
        break;
    default:
        break;
    }
}

void SettingsDialog::restoreDefaults()
{
    if (!current)
        return;
    auto *block = qobject_cast<PluginInterface *>(current->object);
    if (!block)
        return;
    // The block takes its defaults at once; the stored values stay until the page is applied.
    QString ignored;
    // The block is called directly with an empty list, and the list it returns fills the page.
    fillTable(block->exchangeSettings(SettingsList(), &ignored, &ignored));
}

// Cancel saves the page only if the user asks, and the dialog closes whether or not applying
// succeeds.
void SettingsDialog::on_buttonBox_rejected()
{
    if (!mayDiscardChanges())
        applyChanges();
    reject();
}

// Closing the window behaves like Cancel, and the event is accepted, so the window always closes.
void SettingsDialog::closeEvent(QCloseEvent *event)
{
    if (!mayDiscardChanges())
        applyChanges();
    reject();
    event->accept();
}

void SettingsDialog::on_buttonBox_accepted()
{
    // The form closed the dialog already (finished once); the page is applied afterwards.
    if (applyChanges() && isVisible())
        accept();
}
