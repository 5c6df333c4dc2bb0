// The program and project lists of the programs directory, the current
// project, and the edit requests of program-running blocks.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QToolTip>

#include "editwindow.h"
#include "editwindow_form.h"
#include "messages.h"
#include "progdelete.h"
#include "projectfile.h"
#include "rysourcecode.h"
#include "ryporry.h"
#include "sourcetext.h"

namespace {

// Looks text up in the EditWindow translation context, so these free helpers share the window's
// catalogue entries.
QString tr(const char *text) { return QCoreApplication::translate("EditWindow", text); }

// Name given to an entry that has no real name yet: the button handlers treat it as no selection,
// and nameEditClosed removes every entry still carrying it.
QString placeholder() { return tr("Задайте имя"); }

// Editable entries are renamed in place, which raises itemChanged and so reaches progRenamed.
const Qt::ItemFlags fileEntryFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

bool question(QWidget *parent, const QString &text)
{
    // Only a Yes answer counts as consent; any other result of showMessage is a refusal.
    return showMessage(MessageKind::Question, parent, tr("ВНИМАНИЕ!"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void critical(QWidget *parent, const QString &text) { showMessage(MessageKind::Critical, parent, tr("ВНИМАНИЕ!"), text); }

// A write-only open truncates an existing file to zero length; the result is false only when the
// file cannot be opened, and it closes when file leaves scope.
bool createEmptyFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly);
}

bool listHas(const QListWidget *list, const QString &text)
{
    // Matches the whole entry text, case-sensitively, so "Ab" does not find "ab".
    return !list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
}

} // namespace

// Lets slots that several widgets share find the list they act on; a call with no matching sender,
// including a direct call, gets programsList.
QListWidget *EditWindow::listForSender(QObject *sender) const
{
    if (sender == ui->newprjButton || sender == ui->delprjButton || sender == ui->projectsList)
        return ui->projectsList;
    if (sender == ui->newProgPrjButton || sender == ui->editProgPrjButton || sender == ui->removeProgPrjButton ||
        sender == ui->currentProjectList)
        return ui->currentProjectList;
    return ui->programsList;
}

bool EditWindow::isInCurrentProject(const QString &name) const { return listHas(ui->currentProjectList, name); }

void EditWindow::clearCurrentProject()
{
    // An empty title marks that no project is shown, and the disabled box and add button keep
    // programs from being added to it.
    ui->currProjBox->setTitle(QString());
    ui->currentProjectList->clear();
    ui->currProjBox->setEnabled(false);
    ui->addprjButton->setEnabled(false);
}

void EditWindow::showCurrentProject()
{
    QListWidgetItem *current = ui->projectsList->currentItem();
    // The title comes from the projects list's current entry, and later becomes the file name in
    // saveProjectFile and on_debugProjButton_clicked.
    ui->currProjBox->setTitle(current ? current->text() : QString());
    ui->currProjBox->setEnabled(true);
    ui->currentProjectList->setEnabled(true);
    // A program already in the project is not offered for adding again.
    QListWidgetItem *program = ui->programsList->currentItem();
    ui->addprjButton->setEnabled(program && program->text() != placeholder() && !isInCurrentProject(program->text()));
}

// The path argument is ignored: both lists are always rebuilt from the whole current directory.
void EditWindow::dirChanged(QString) { dirChanged(); }

void EditWindow::dirChanged()
{
    // The refresh reloads the current project from its file, which every edit of
    // the project rewrites: the program picked in it stays picked, so that it can
    // be moved again at once.
    const QString project = ui->currProjBox->title();
    // Row and text are taken before the refill, which may reload the project list with no current
    // row (loadProjectFile sets row -1).
    const int pickedRow = ui->currentProjectList->currentRow();
    const QString picked = pickedRow >= 0 ? ui->currentProjectList->item(pickedRow)->text() : QString();
    fillProgramLists(ui->programsList, QStringLiteral(".ry"));
    fillProgramLists(ui->projectsList, QStringLiteral(".ryp"));
    // Nothing is restored when nothing was picked, when another project is now shown, or when a
    // row is already current.
    if (pickedRow < 0 || ui->currProjBox->title() != project || ui->currentProjectList->currentRow() >= 0)
        return;
    QListWidgetItem *again = ui->currentProjectList->item(pickedRow);
    // Example: "b" was picked at row 2; if row 2 still reads "b" it is picked again, otherwise the
    // first exact "b" is, and with no "b" the list stays unpicked.
    if (!again || again->text() != picked) {
        const QList<QListWidgetItem *> same =
            ui->currentProjectList->findItems(picked, Qt::MatchExactly | Qt::MatchCaseSensitive);
        again = same.isEmpty() ? nullptr : same.first();
    }
    if (again)
        ui->currentProjectList->setCurrentItem(again);
}

void EditWindow::fillProgramLists(QListWidget *list, const QString &extension)
{
    // Only the text is kept, since clear() destroys every entry.
    const QString remembered = list->currentItem() ? list->currentItem()->text() : QString();
    list->clear();
    const QStringList files = QDir::current().entryList({QStringLiteral("*") + extension},
                                                        QDir::Files | QDir::NoSymLinks, QDir::Name);
    // Setting flags on a new entry raises itemChanged; without the disconnect each refill would
    // run progRenamed once per file.
    disconnect(list, &QListWidget::itemChanged, this, &EditWindow::progRenamed);
    for (const QString &file : files) {
        // Example with ".ry": "a.ry" gives at 1 and 1+3 equals its length 4, so entry "a"; "a.RY"
        // gives -1 and is skipped.
        const int at = int(file.lastIndexOf(extension));
        // A name whose extension differs in case only is not a file of this list.
        if (at < 0 || at + extension.size() != file.size())
            continue;
        auto *entry = new QListWidgetItem(file.left(at), list);
        entry->setFlags(fileEntryFlags);
    }
    // UniqueConnection keeps a second connection from forming, so progRenamed runs once per change
    // even if the slot was already connected.
    connect(list, &QListWidget::itemChanged, this, &EditWindow::progRenamed, Qt::UniqueConnection);
    // Row 0 is the fallback when the remembered name is gone; an empty list is left with no
    // current row.
    if (list->count() > 0)
        list->setCurrentRow(0);
    const QList<QListWidgetItem *> same = list->findItems(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!remembered.isEmpty() && !same.isEmpty())
        list->setCurrentItem(same.first());
}

void EditWindow::curProgChanged(int row)
{
    ui->newProgButton->setEnabled(true);
    QListWidgetItem *current = ui->programsList->currentItem();
    // No row, or the unnamed new entry, leaves nothing to edit, delete, rename or add.
    if (row < 0 || !current || current->text() == placeholder()) {
        for (QPushButton *b : {ui->editButton, ui->delProgButton, ui->addprjButton, ui->renameButton})
            b->setEnabled(false);
        return;
    }
    // Adding depends on a project being shown, since clearCurrentProject disables the box.
    ui->addprjButton->setEnabled(ui->currProjBox->isEnabled());
    for (QPushButton *b : {ui->editButton, ui->delProgButton, ui->renameButton})
        b->setEnabled(true);
    // activateTab also switches to the program's tab when it is open, and the file of an open
    // program is then kept from being edited again, deleted or renamed.
    if (activateTab(current->text()))
        for (QPushButton *b : {ui->editButton, ui->delProgButton, ui->renameButton})
            b->setEnabled(false);
    if (isInCurrentProject(current->text()))
        ui->addprjButton->setEnabled(false);
}

void EditWindow::curProjChanged(int row)
{
    ui->newprjButton->setEnabled(true);
    ui->renamePrjButton->setEnabled(true);
    ui->debugProjButton->setEnabled(false);
    ui->editAllPrjButton->setEnabled(false);
    QListWidgetItem *current = ui->projectsList->currentItem();
    if (row < 0 || !current || current->text() == placeholder()) {
        ui->delprjButton->setEnabled(false);
        ui->renamePrjButton->setEnabled(false);
        clearCurrentProject();
        return;
    }
    ui->delprjButton->setEnabled(true);
    // Reloading happens on every project change, so the current project list always mirrors the
    // picked project file.
    loadProjectFile();
    // Compiling and opening all are enabled only when some listed program has a non-empty .ry
    // file; with a.ry empty and b.ry absent, both stay off.
    for (int i = 0; i < ui->currentProjectList->count(); ++i) {
        const QFileInfo source(ui->currentProjectList->item(i)->text() + QStringLiteral(".ry"));
        if (source.exists() && source.size() != 0) {
            ui->debugProjButton->setEnabled(true);
            ui->editAllPrjButton->setEnabled(true);
        }
    }
}

void EditWindow::curProgPrjChanged(int row)
{
    ui->newProgPrjButton->setEnabled(true);
    QListWidgetItem *current = ui->currentProjectList->currentItem();
    if (row < 0 || !current || current->text() == placeholder()) {
        for (QPushButton *b : {ui->editProgPrjButton, ui->upInPrjButton, ui->downInPrjButton, ui->removeProgPrjButton})
            b->setEnabled(false);
        return;
    }
    ui->editProgPrjButton->setEnabled(true);
    ui->removeProgPrjButton->setEnabled(true);
    // With three entries, row 0 disables up and row 2 disables down.
    ui->upInPrjButton->setEnabled(row != 0);
    ui->downInPrjButton->setEnabled(row < ui->currentProjectList->count() - 1);
    // A program open in a tab cannot be reopened or removed from the project.
    if (openedTabNames().contains(current->text())) {
        ui->editProgPrjButton->setEnabled(false);
        ui->removeProgPrjButton->setEnabled(false);
    }
}

void EditWindow::loadProjectFile()
{
    QListWidgetItem *current = ui->projectsList->currentItem();
    if (!current)
        return;
    // Cleared before reading, so a failed read leaves the list empty while the box keeps its
    // former title and state.
    ui->currentProjectList->clear();
    bool ok = false;
    const QStringList programs = readProjectFile(current->text() + QStringLiteral(".ryp"), &ok);
    if (!ok) {
        critical(this, tr("Ошибка при открытии файла проекта!"));
        return;
    }
    ui->currentProjectList->addItems(programs);
    // No program is picked after a load; the user must choose one before moving or removing it.
    ui->currentProjectList->setCurrentRow(-1);
    // A list that had no current entry before reports no change: its buttons
    // are set here, so that a new program can be added to any open project.
    curProgPrjChanged(-1);
    showCurrentProject();
}

void EditWindow::saveProjectFile()
{
    QStringList programs;
    for (int i = 0; i < ui->currentProjectList->count(); ++i)
        programs << ui->currentProjectList->item(i)->text();
    // The entries are written in list order, which is the order the up and down buttons change.
    if (!writeProjectFile(ui->currProjBox->title() + QStringLiteral(".ryp"), programs))
        critical(this, tr("Ошибка при открытии файла проекта!"));
}

void EditWindow::on_newProgButton_clicked()
{
    QListWidget *list = listForSender(sender());
    // The limit applies only when the new program goes into the current project.
    if (list == ui->currentProjectList && !projectHasRoom())
        return;
    // Set before editing starts, so progRenamed treats the committed name as a new file instead of
    // a rename.
    newEntryPending = true;
    editListItem(findOrAddListItem(list, placeholder()));
}

// Reuses an existing entry with the same text, so a second click does not add a second
// placeholder.
QListWidgetItem *EditWindow::findOrAddListItem(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        return found.first();
    auto *entry = new QListWidgetItem(text, list);
    // setFlags raises itemChanged, which must not reach progRenamed for an entry that is still
    // being created.
    disconnect(list, &QListWidget::itemChanged, this, &EditWindow::progRenamed);
    entry->setFlags(entry->flags() | fileEntryFlags);
    connect(list, &QListWidget::itemChanged, this, &EditWindow::progRenamed, Qt::UniqueConnection);
    return entry;
}

void EditWindow::editListItem(QListWidgetItem *entry)
{
    if (!entry)
        return;
    QListWidget *list = entry->listWidget();
    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentItem(entry);
    // The text before editing lets progRenamed tell an unchanged name, a rename and a new entry
    // apart.
    renameSource = entry->text();
    list->editItem(entry);
}

void EditWindow::on_renameButton_clicked() { editListItem(ui->programsList->currentItem()); }

void EditWindow::on_renamePrjButton_clicked() { editListItem(ui->projectsList->currentItem()); }

void EditWindow::nameEditClosed(QWidget *, QAbstractItemDelegate::EndEditHint)
{
    // Entries are removed only when the sender's parent is a QListWidget; the pending flag is
    // cleared in every case.
    auto *list = qobject_cast<QListWidget *>(sender() ? sender()->parent() : nullptr);
    if (list)
        for (QListWidgetItem *entry : list->findItems(placeholder(), Qt::MatchExactly | Qt::MatchCaseSensitive))
            delete list->takeItem(list->row(entry));
    newEntryPending = false;
}

void EditWindow::progRenamed(QListWidgetItem *entry)
{
    QListWidget *list = entry->listWidget();
    const bool project = list == ui->projectsList;
    const QString extension = project ? QStringLiteral(".ryp") : QStringLiteral(".ry");
    const QString target = entry->text() + extension;
    // A refused name clears the pending flag and rebuilds the file lists from the directory, which
    // drops the typed name.
    const auto refuse = [&](const QString &text) {
        critical(this, text);
        newEntryPending = false;
        if (list != ui->currentProjectList)
            fillProgramLists(list, extension);
    };
    // The placeholder itself, while a new entry awaits its name, is not acted on.
    if (entry->text() == placeholder() && newEntryPending)
        return;
    // A name left as it was skips the name check, so an existing entry is never refused on its own
    // name.
    if (entry->text() != renameSource && !isAcceptableName(entry->text())) {
        refuse(refusedNameText(entry->text()));
        // A project never lists a name that is no file of the programs directory.
        if (list == ui->currentProjectList)
            delete list->takeItem(list->row(entry));
        return;
    }
    // An existing file under another name is refused; for "a" renamed to "b" with b.ry present,
    // nothing is renamed.
    if (QFileInfo::exists(target) && entry->text() != renameSource) {
        refuse((project ? tr("Проект") : tr("Программа")) + tr(" с именем ") + entry->text() +
               tr(" уже существует.\nНеобходимо создавать с другим именем."));
        return;
    }
    if (newEntryPending) {
        newEntryPending = false;
        // For a new project this is an empty .ryp; for either program list it is an empty .ry.
        createEmptyFile(target);
        if (list == ui->currentProjectList) {
            saveProjectFile();
        } else if (project) {
            // The new project is shown as current, and the programs page is offered for picking
            // its programs.
            showCurrentProject();
            ui->selectorTabs->setCurrentIndex(0);
            QToolTip::showText(QPoint(0, 0), tr("Выберите программы и включите в новый проект"), ui->programsList);
        }
        return;
    }
    // Committing the old text unchanged does nothing.
    if (renameSource == entry->text())
        return;
    // Renames the file under the old name plus the list's extension to the new name.
    QFile::rename(renameSource + extension, target);
}

void EditWindow::on_delProgButton_clicked()
{
    QListWidget *list = listForSender(sender());
    QListWidgetItem *current = list->currentItem();
    if (!current)
        return;
    const QString name = current->text();
    // Deleting a project moves only its .ryp file to the trash, after confirmation; the programs
    // stay.
    if (list == ui->projectsList) {
        if (!question(this, tr("При удалении проекта не удаляются программы входящие в него.\nПрограммы следует "
                               "удалять по-отдельности.Восстановление удаленного проекта возможно средствами "
                               "операционной системы\n\nУдалить проект ") +
                                name + tr(" ?")))
            return;
        // The shown project is cleared first, so nothing is later saved under the deleted name.
        if (ui->currProjBox->title() == name)
            clearCurrentProject();
        removeToTrash(name + QStringLiteral(".ryp"));
        return;
    }
    // The files are those the list shows: the current directory's.
    auto *dialog = new ProgDelete(this, name, QDir::currentPath());
    // The program dialog is shown without blocking, and the deletion itself happens there.
    dialog->show();
}

void EditWindow::on_addprjButton_clicked()
{
    QListWidgetItem *current = ui->programsList->currentItem();
    if (!current)
        return;
    if (!projectHasRoom())
        return;
    // Appended at the end of the project, then saved at once.
    ui->currentProjectList->addItem(current->text());
    saveProjectFile();
    // Recomputes the buttons, which now disables adding since the program is in the project.
    curProgChanged(ui->programsList->currentRow());
}

bool EditWindow::projectHasRoom()
{
    // With maxProjectPrograms entries already present, the add is refused with a message.
    if (ui->currentProjectList->count() < maxProjectPrograms)
        return true;
    critical(this, tr("В проекте может быть не больше ") + QString::number(maxProjectPrograms) + tr(" программ."));
    return false;
}

void EditWindow::on_removeProgPrjButton_clicked()
{
    QListWidgetItem *current = ui->currentProjectList->currentItem();
    if (!current)
        return;
    if (!question(this, tr("Программа будет удалена только из списка текущего проекта.\nПрограмма сохранена на "
                           "постоянном носителе и может быть включена в проект снова.\n\nУдалить программу ") +
                            current->text() + tr(" из проекта?")))
        return;
    // The program's file is not touched; only the project entry goes.
    delete ui->currentProjectList->takeItem(ui->currentProjectList->row(current));
    // Row 0 becomes current so the buttons match a picked entry; an empty list keeps none.
    if (ui->currentProjectList->count() > 0) {
        ui->currentProjectList->setCurrentRow(0);
        curProgPrjChanged(0);
    }
    saveProjectFile();
}

void EditWindow::on_upInPrjButton_clicked()
{
    const int row = ui->currentProjectList->currentRow();
    if (row <= 0)
        return;
    // Example: row 2 is taken out and put back at row 1, swapping it with the entry above.
    ui->currentProjectList->insertItem(row - 1, ui->currentProjectList->takeItem(row));
    saveProjectFile();
    // The row is picked again after the save, because taking the entry out cleared the pick.
    ui->currentProjectList->setCurrentRow(row - 1);
}

void EditWindow::on_downInPrjButton_clicked()
{
    const int row = ui->currentProjectList->currentRow();
    if (row < 0 || row >= ui->currentProjectList->count() - 1)
        return;
    ui->currentProjectList->insertItem(row + 1, ui->currentProjectList->takeItem(row));
    saveProjectFile();
    ui->currentProjectList->setCurrentRow(row + 1);
}

void EditWindow::on_editButton_clicked()
{
    // Also reached from the itemActivated slots, where sender() is still the activated list, so a
    // project list entry opens from that list.
    QListWidget *list = listForSender(sender());
    if (QListWidgetItem *current = list->currentItem())
        openProgramTab(current->text());
}

// An open program only gets its tab switched to; otherwise it is opened.
void EditWindow::on_programsList_itemActivated(QListWidgetItem *entry)
{
    if (!activateTab(entry->text()))
        on_editButton_clicked();
}

void EditWindow::on_currentProjectList_itemActivated(QListWidgetItem *entry)
{
    if (!activateTab(entry->text()))
        on_editButton_clicked();
}

// Activating a project opens every program of the shown project.
void EditWindow::on_projectsList_itemActivated(QListWidgetItem *) { on_editAllPrjButton_clicked(); }

void EditWindow::on_editAllPrjButton_clicked()
{
    // Open programs get their tabs switched to and the rest are opened, so the last listed program
    // ends up current.
    for (int i = 0; i < ui->currentProjectList->count(); ++i) {
        const QString name = ui->currentProjectList->item(i)->text();
        if (!activateTab(name))
            openProgramTab(name);
    }
}

void EditWindow::on_debugProjButton_clicked()
{
    // Everything is saved before the project file is handed on for compiling, so the compiler
    // reads what is shown.
    saveEntireProject();
    requestCompile(ui->currProjBox->title() + QStringLiteral(".ryp"));
}

void EditWindow::saveEntireProject()
{
    // The current tab is saved through saveCurrentProgram only when it belongs to the project;
    // other tabs go through saveOtherProjectTabs.
    if (isInCurrentProject(currentTabText()))
        saveCurrentProgram();
    saveOtherProjectTabs();
    saveProjectFile();
}

void EditWindow::saveOtherProjectTabs()
{
    const int current = ui->tabWidget->currentIndex();
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        RySourceCode *code = codeOfTab(i);
        // Only modified tabs other than the current one that belong to the project are saved.
        if (i != current && code && code->modified && isInCurrentProject(ui->tabWidget->tabText(i)))
            code->toSave();
    }
}

void EditWindow::onItemEntered(QListWidgetItem *entry)
{
    QListWidget *list = entry->listWidget();
    const QString extension = list == ui->projectsList ? QStringLiteral(".ryp") : QStringLiteral(".ry");
    const QFileInfo file(entry->text() + extension);
    // An entry with no file behind it, such as the placeholder, gets no tooltip.
    if (!file.exists())
        return;
    const QString text = file.absoluteFilePath() + "\n" + tr("Создан:\t") +
                         file.birthTime().toString(Qt::TextDate) + "\n" + tr("Прочитан:\t") +
                         file.lastRead().toString(Qt::TextDate) + "\n" + tr("Изменен:\t") +
                         file.lastModified().toString(Qt::TextDate) + "\n" + tr("Владелец:\t") + file.owner();
    // The tip is placed at the bottom-left corner of the entry, mapped to screen coordinates.
    QToolTip::showText(list->viewport()->mapToGlobal(list->visualItemRect(entry).bottomLeft()), text);
}

void EditWindow::addProgListAndEdit(QString name)
{
    // A window left minimised (also by the last session) must come back to the user.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // The name is listed once even if this is called again with it.
    findOrAddListItem(ui->programsList, name);
    // A project file wins over a program of the same name, and then all its programs are opened.
    if (QFileInfo::exists(name + QStringLiteral(".ryp"))) {
        selectProject(name);
        on_editAllPrjButton_clicked();
    } else if (QFileInfo::exists(name + QStringLiteral(".ry"))) {
        // An open program only gets focus; otherwise its tab is opened.
        if (!focusTab(name))
            openProgramTab(name);
    } else if (!isAcceptableName(name)) {
        critical(this, refusedNameText(name));
    } else {
        // A valid name with neither file present lets the dialog choose, and its answer comes back
        // through rypselected.
        auto *dialog = new ryporry(name, this);
        connect(dialog, &ryporry::rypselected, this, &EditWindow::rypselected);
        dialog->show();
    }
}

void EditWindow::rypselected(bool isProject, QString name)
{
    if (!isAcceptableName(name))
        return;
    // A new project gets a file listing just the program of the same name, and the lists are
    // refreshed so that project can be selected.
    if (isProject) {
        writeProjectFile(name + QStringLiteral(".ryp"), {name});
        dirChanged();
        selectProject(name);
    }
    // Truncates any existing program of this name to an empty file.
    createEmptyFile(name + QStringLiteral(".ry"));
    if (!focusTab(name))
        openProgramTab(name);
    // For a program alone, the programs page is shown and the new entry picked.
    if (!isProject) {
        ui->selectorTabs->setCurrentWidget(ui->programsTab);
        const QList<QListWidgetItem *> found =
            ui->programsList->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            ui->programsList->setCurrentItem(found.first());
    }
}

void EditWindow::newSettingsProgramsDir(QString settingsDir, QString newProgramsDir)
{
    pluginSettingsDir = settingsDir;
    programsDir = newProgramsDir;
    emit changeVariant(QStringLiteral("programsDir"), QVariant(newProgramsDir), false, true);
    // Every file name in this window is relative, so this redirects all reads, writes and listings
    // to the new directory.
    QDir::setCurrent(newProgramsDir);
    // The watcher follows the programs directory, so the lists stay current.
    const QStringList watched = dirWatcher.directories();
    // Old paths are dropped first, so only one directory is watched.
    if (!watched.isEmpty())
        dirWatcher.removePaths(watched);
    dirWatcher.addPath(QDir::currentPath());
    dirChanged();
}
