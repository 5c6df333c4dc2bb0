// Program files, the recent-programs list, the window layout file and closing.
#include <QAction>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include "debuggerform.h"
#include "debuggersettings.h"
#include "debuggerviews.h"
#include "programdocks.h"
#include "programview.h"
#include "mainwindow.h"
#include "messages.h"
#include "onscreen.h"
#include "programtree.h"
#include "ry/engine.h"

namespace {

// Passed as the second argument to every RyTree this file constructs, both for a new empty program
// and for a loaded one.
const char* const helpFile = "opnames.fn";

// "*.ry" matched against the whole path, directories included
bool hasExtension(const QString& name, const char* extension)
{
    // The match is case-sensitive, so "PROG.RY" does not count as ".ry": saveToProgramName would
    // write it as a program, to "PROG.RY.cp".
    return name.endsWith(QLatin1String(extension), Qt::CaseSensitive);
}

// SHA-1 of the whole file, or an empty array when the file can't be opened, so two unreadable
// reads compare equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return hash.result();
}

// A source keeps nothing the printed program lacks when, line by line and
// without spaces and tabs, both read alike: the printer's spacing and
// indentation are as good as the user's, while a comment, a blank line or a
// statement split or joined differently would be lost.
QList<QByteArray> layoutLines(QByteArray text)
{
    // Only spaces, tabs and carriage returns go, never newlines, so line breaks still count: "x\t=
    // 1;\r\n" and "x=1;\n" both give the line "x=1;".
    text.replace(' ', QByteArray()).replace('\t', QByteArray()).replace('\r', QByteArray());
    QList<QByteArray> lines = text.split('\n');
    // Trailing empty lines are dropped so that a final newline, or several, makes no difference:
    // "a;\n\n\n" gives just ["a;"].
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool sameLayout(const QByteArray& a, const QByteArray& b)
{
    return layoutLines(a) == layoutLines(b);
}

} // namespace

bool MainWindow::slCreateFile()
{
    // the running program lives on the tree
    if (running)
        return false;
    // With a program already loaded, the user may keep it: askSaveChanges returning true means
    // "keep editing", and nothing is discarded.
    if (ry_current_tree) {
        if (askSaveChanges())
            return false;
        // The stop arrow points into the tree: it goes with it.
        center->removeArrow(true);
        // The arrow must be removed before the tree is deleted, and the scene is cleared after it.
        delete ry_current_tree;
        center->clearScene();
        // The discarded program's name goes to the recent list before programName is cleared.
        addLastFileToMRU();
        enableSaveActions(false);
        programName.clear();
    }
    auto* tree = new RyTree(nullptr, helpFile);
    // A tree whose environment isn't ready is deleted at once and the engine errors are shown; the
    // view is refreshed in either case.
    if (!tree->environmentReady()) {
        delete tree;
        dock5->showEngineErrors();
    }
    if (dock1)
        dock1->clearWatches();
    refreshView();
    setProgramTree(ry_current_tree);
    setWindowTitle(tr("Варникс: "));
    return true;
}

bool MainWindow::askSaveChanges()
{
    // Returns true only when the caller should abandon its action; an unmodified or absent program
    // never asks.
    if (!ry_current_tree || !ry_current_tree->modified)
        return false;
    activateWindow();
    const bool unboundLeft = unboundCount >= 1;
    // With unbound parameters the first one is selected first, so the user sees it while
    // answering.
    if (unboundLeft)
        slFirstUnbound();
    const QString text = unboundLeft ? tr("Программа была изменена, и есть не привязанные параметры.") +
                                           QStringLiteral("\n") + tr("Продолжить редактирование?")
                                     : tr("Программа была изменена.") + QStringLiteral("\n") +
                                           tr("Надо сохранить ее?");
    const auto answer = showMessage(MessageKind::Question, nullptr, tr("Внимание!"), text,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Here "Yes" means keep editing, so the caller stops; without unbound parameters "Yes" saves
    // through the save-as dialog and the caller goes on either way.
    if (unboundLeft)
        return answer == QMessageBox::Yes;
    if (answer == QMessageBox::Yes)
        slSaveAsFile();
    return false;
}

void MainWindow::slOpenFile()
{
    slOpenFile(nullptr);
}

void MainWindow::slOpenFile(QString* name)
{
    // the running program lives on the tree: reload and a changed file wait for its end
    if (running)
        return;
    // Also stops when the user chose to keep editing the current program.
    if (ry_current_tree && askSaveChanges())
        return;
    // The old name goes to the recent list only after a successful load of a different file.
    const QString previous = programName;
    programName = name ? *name
                       : QFileDialog::getOpenFileName(this, tr("Загрузить CP или Ry файл"), programsDirectory,
                                                      tr("CP или Ry файлы (*.cp *.ry)"));
    if (programName.isEmpty())
        return;
    center->clearScene();
    // On failure programName is emptied, so reload and save no longer point at the file that
    // failed.
    if (loadProgram(QString(programName))) {
        if (!previous.isEmpty() && previous != programName)
            storeRecentFiles(previous);
        noteProgramFile(programName);
        printedSourcePath.clear();
        sourceAsPrinted.clear();
        // Only a .ry source keeps a snapshot of how the loaded program prints; mayReplaceSource
        // compares the file on disk with it before overwriting.
        if (hasExtension(programName, ".ry") && ry_current_tree) {
            printedSourcePath = programName;
            sourceAsPrinted = QByteArray::fromStdString(ry_current_tree->printedSource());
        }
    } else {
        programName.clear();
    }
    fillChoiceList(0);
}

void MainWindow::noteProgramFile(const QString& path)
{
    // The hash taken here is what fileChanged compares against, so our own writes don't count as
    // outside changes.
    knownFileHash = fileHash(path);
    // The watcher holds a single path: the current program file.
    if (!watcher.files().isEmpty())
        watcher.removePaths(watcher.files());
    watcher.addPath(path);
}

bool MainWindow::loadProgram(const QString& path)
{
    emit IamBusy(busyName(), tr("Загружается ") + path, 1);
    center->removeArrow(true);
    delete ry_current_tree;
    const QByteArray local = path.toLocal8Bit();
    auto* tree = new RyTree(local.constData(), helpFile);
    bool ok = true;
    QString shown = path;
    // An engine error code also fails the load, but the tree is deleted only when its environment
    // isn't ready.
    if (!tree->environmentReady() || ry_state.error_code != 0) {
        dock5->showEngineErrors();
        shown.clear();
        ok = false;
    }
    if (!tree->environmentReady())
        delete tree;
    if (dock1)
        dock1->clearWatches();
    refreshView();
    setProgramTree(ry_current_tree);
    enableSaveActions(true);
    // On failure the title shows no file name.
    setWindowTitle(tr("Варникс: ") + shown);
    emit IamBusy(busyName(), QString(), 0);
    return ok;
}

void MainWindow::on_action_reload_activated()
{
    // The copy is needed because slOpenFile takes a pointer and reads it after asking to save
    // changes.
    QString name = programName;
    slOpenFile(&name);
}

void MainWindow::on_action_reload_menu_activated()
{
    on_action_reload_activated();
}

// Only a change made outside reloads: the debugger's own save leaves the file
// as it was written here.
void MainWindow::fileChanged(QString path)
{
    // a file replaced by a rename is no longer watched
    if (path == programName && !watcher.files().contains(path) && QFile::exists(path))
        watcher.addPath(path);
    if (fileHash(path) == knownFileHash)
        return;
    // An outside change reloads only when the AutoReload setting is on; without settings nothing
    // happens.
    if (debuggerSettings && debuggerSettings->AutoReload)
        on_action_reload_activated();
}

void MainWindow::slSaveFile()
{
    saveToProgramName();
}

// False when the user declined to replace a source.
bool MainWindow::saveToProgramName()
{
    // With no program there is nothing to save, which counts as success.
    if (!ry_current_tree)
        return true;
    if (programName.isEmpty()) {
        // An unnamed program goes through the dialog, which calls back here with a name.
        slSaveAsFile();
        return true;
    }
    if (hasExtension(programName, ".ry")) {
        if (!mayReplaceSource(programName))
            return false;
        // After writing, the file is read back as the new snapshot, so the next save finds nothing
        // lost and replaces it without asking.
        if (ry_current_tree->saveSource(programName.toLocal8Bit().constData())) {
            noteProgramFile(programName);
            QFile written(programName);
            printedSourcePath = programName;
            sourceAsPrinted = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        }
        return true;
    }
    // Any other name becomes a program file: "prog" is saved as "prog.cp" and "prog.txt" as
    // "prog.txt.cp".
    if (!hasExtension(programName, ".cp"))
        programName += ".cp";
    if (ry_current_tree->saveProgram(programName.toLocal8Bit().constData()))
        noteProgramFile(programName);
    return true;
}

// The printed program replaces a source silently only where the source holds
// nothing more: what it printed as when read, or the program as it prints now.
bool MainWindow::mayReplaceSource(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file has nothing to lose, so it may be replaced.
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = f.readAll();
    // Matching the snapshot counts only for the file it was taken from; matching the current
    // printout counts for any path.
    if ((path == printedSourcePath && sameLayout(text, sourceAsPrinted)) ||
        sameLayout(text, QByteArray::fromStdString(ry_current_tree->printedSource())))
        return true;
    const auto answer = showMessage(
        MessageKind::Question, this, tr("Внимание!"),
        tr("Файл %1 содержит комментарии или разбивку на строки, которых нет в программе отладчика: при "
           "сохранении они будут потеряны.\n\nЗаменить файл? («Нет» — сохранить под другим именем)")
            .arg(path),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    // "No" opens save-as for another name and still returns false, so the caller does not
    // overwrite this file; "Cancel" returns false without saving.
    if (answer == QMessageBox::No)
        slSaveAsFile();
    return answer == QMessageBox::Yes;
}

void MainWindow::slSaveAsFile()
{
    const QString name = QFileDialog::getSaveFileName(this, tr("Сохранить .cp или .ry file"), programsDirectory);
    if (name.isEmpty())
        return;
    const QString previous = programName;
    programName = name;
    // The title changes before saving and is put back if the save is declined.
    setWindowTitle(tr("Варникс: ") + name);
    // declined to replace, and not saved under another name instead: the old name stays
    if (!saveToProgramName() && programName == name) {
        programName = previous;
        setWindowTitle(tr("Варникс: ") + previous);
    }
}

void MainWindow::enableSaveActions(bool enable)
{
    for (QAction* a : {ui->action_save, ui->action_save_2, ui->action_saveAs, ui->action_save_as_2})
        a->setEnabled(enable);
    // The recent menu's state follows hasRecentMenu, not the enable argument.
    ui->action_recently->setEnabled(hasRecentMenu);
}

// --- recent programs ---

void MainWindow::slOpenRecent()
{
    if (auto* a = qobject_cast<QAction*>(sender())) {
        QString name = a->text();
        slOpenFile(&name);
    }
}

void MainWindow::addLastFileToMRU()
{
    if (!programName.isEmpty())
        storeRecentFiles(programName);
}

void MainWindow::addRecentAction(const QString& path)
{
    QMenu* menu = ui->action_recently->menu();
    // The menu is created lazily on the first entry.
    if (!hasRecentMenu || !menu) {
        ui->action_recently->setEnabled(true);
        menu = new QMenu;
        ui->action_recently->setMenu(menu);
        hasRecentMenu = true;
    }
    auto* action = new QAction(path, menu);
    // An existing entry with the same path is removed, so a reopened file moves to the top instead
    // of appearing twice.
    for (QAction* old : menu->actions())
        if (old->text() == path) {
            menu->removeAction(old);
            delete old;
            break;
        }
    const QList<QAction*> actions = menu->actions();
    if (actions.isEmpty())
        menu->addAction(action);
    else
        menu->insertAction(actions.first(), action);
    connect(action, &QAction::triggered, this, &MainWindow::slOpenRecent);
    // A limit of zero, or no settings, means no trimming.
    const quint32 limit = debuggerSettings ? debuggerSettings->MRU_max_length : 0;
    // Trimming runs while the count is at least the limit, so with a limit of 5 the menu keeps at
    // most 4 entries.
    while (limit && quint32(menu->actions().size()) >= limit) {
        QAction* last = menu->actions().last();
        menu->removeAction(last);
        delete last;
    }
}

void MainWindow::storeRecentFiles(const QString& path)
{
    addRecentAction(path);
    if (!debuggerSettings)
        return;
    QStringList texts;
    // The saved list follows menu order, newest first.
    for (QAction* a : ui->action_recently->menu()->actions())
        texts << a->text();
    debuggerSettings->MRUlist = texts;
    debuggerSettings->exchange(true);
}

// --- window layout ---

bool MainWindow::writeLayout(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        showMessage(MessageKind::Warning, this, tr("Ошибка"), tr("Ошибка открытия файла %1\n%2").arg(path, f.errorString()));
        return false;
    }
    const QByteArray geometry = saveGeometry();
    QByteArray data;
    // The layout file is one length byte, then the geometry bytes, then the dock state; a 66-byte
    // geometry gives byte 66, the geometry at offsets 1 to 66, and the state from offset 67.
    data.append(char(quint8(geometry.size())));
    data.append(geometry.left(255));
    data.append(saveState(0));
    if (f.write(data) != data.size()) {
        showMessage(MessageKind::Warning, this, tr("Ошибка"), tr("Ошибка записи в файл %1\n%2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

bool MainWindow::readLayout(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        showMessage(MessageKind::Warning, this, tr("Внимание!"), tr("Ошибка открытия %1\n%2").arg(path, f.errorString()));
        return false;
    }
    const QByteArray data = f.readAll();
    // An empty file gives n = -1, and every later check then fails.
    const int n = data.isEmpty() ? -1 : quint8(data[0]);
    const QByteArray geometry = data.mid(1, n);
    const QByteArray state = n < 0 ? QByteArray() : data.mid(1 + n);
    // A short file, whose geometry is shorter than its length byte, or a missing state is rejected
    // before anything is restored.
    if (n < 0 || geometry.size() != n || state.isEmpty() || !restoreGeometry(geometry) || !restoreState(state, 0)) {
        showMessage(MessageKind::Warning, this, tr("Внимание!"), tr("Ошибка открытия %1").arg(path));
        return false;
    }
    // keepOnScreen is called after the geometry is restored.
    keepOnScreen(this);
    return true;
}

void MainWindow::saveLayout()
{
    const QString name = QFileDialog::getSaveFileName(this, tr("Сохранить рабочее пространство"));
    if (!name.isEmpty())
        writeLayout(name);
}

void MainWindow::loadLayout()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Загрузить рабочее пространство"));
    if (!name.isEmpty())
        readLayout(name);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A null event means a direct call, and then the user is never asked.
    if (running && !exiting && event) {
        const auto answer =
            showMessage(MessageKind::Warning, this, tr("Внимание!"),
                        tr("Работающая программа будет остановлена, все данные отладки утеряны.Согласны? (если нет, "
                           "работа программы продолжится)"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        // The program is stopped before the layout is written, and a declined close leaves both
        // the program and the layout file alone.
        slStop();
    }
    writeLayout(layoutFile);
    // Only when exiting is an unsaved program offered to be saved, through the save-as dialog.
    if (exiting && ry_current_tree && ry_current_tree->modified)
        slSaveAsFile();
    if (event)
        event->accept();
    // When not exiting, the block is told that the debugger window has closed.
    if (!exiting)
        emit debuggerWindowOpen(nameForBlock(), false);
}
