// The window's construction and the slots the host and the blocks use.
#include "mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMetaMethod>
#include <QStatusBar>
#include <QThread>

#include "debuggerform.h"
#include "debuggerplugin.h"
#include "debuggersettings.h"
#include "debuggerviews.h"
#include "programview.h"
#include "extensionloader.h"
#include "instancenames.h"
#include "messages.h"
#include "onscreen.h"
#include "programtree.h"
#include "ry/engine.h"

namespace {

// The settings file name, resolved inside the plug-in settings directory.
const QString settingsFile = QStringLiteral("RY_DBG.pst");

} // namespace

MainWindow::MainWindow(QApplication* app, main_plugin* pluginObject, QObject* hostWindow,
                       const QString& pluginSettingsDir, const QString& programsDir, const QString& pluginsCopiesDir)
    : plugin(pluginObject), application(app), pluginSettingsDirectory(pluginSettingsDir),
      programsDirectory(programsDir)
{
    settingsFileName = settingsFile;
    // Replaces any existing global Settings, so every reader of debuggerSettings sees this
    // window's file. This has to happen before the form and the docks are built, because those
    // read it.
    delete debuggerSettings;
    debuggerSettings = new Settings(pluginSettingsDirectory, settingsFileName);
    RyTree::setFloatStyle(int(debuggerSettings->float_precission), debuggerSettings->float_style);
    ui = new Ui_MainWindow;
    ui->setupUi(this);
    // With no plug-in object, the loader gets a null owner.
    extensionLoader = new dllLoading(hostWindow, plugin ? plugin->owner : nullptr, pluginsCopiesDir);
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &MainWindow::fileChanged);
    center = new Center(this);
    setCentralWidget(center);
    itemMenu = new QMenu;
    createDocks();
    layoutFile = layoutFilePath();
    if (QFile::exists(layoutFile))
        readLayout(layoutFile);
    enableSaveActions(false);
    connectActions();
    connectRun();
    connectEditing();
    slCreateFile();
    running = false;
    hasRecentMenu = false;
    const QStringList recent = debuggerSettings->MRUlist;
    // Walks the stored recent list from its last entry to its first.
    for (auto it = recent.crbegin(); it != recent.crend(); ++it)
        addRecentAction(*it);
    relayMessages = false;
    setObjectName("QEL_Window");
    exiting = false;
}

MainWindow::~MainWindow()
{
    delete extensionLoader;
    delete itemMenu;
    delete ui;
}

// The application directory, or the settings directory when that one cannot be written.
QString MainWindow::layoutFilePath() const
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QFileInfo dir(appDir);
    // Uses the settings directory only when the application directory cannot be written and a
    // settings directory is known. An empty settings directory falls back to the application
    // directory even when that directory is read-only.
    const QString base = dir.isWritable() || pluginSettingsDirectory.isEmpty() ? appDir : pluginSettingsDirectory;
    return base + QStringLiteral("/LayoutSettings.lay");
}

void MainWindow::connectActions()
{
    // Connects each menu action and its tool-bar counterpart to the same slot. qOverload<> picks
    // the parameterless slOpenFile, because another overload takes a path pointer.
    auto join = [this](QAction* a, auto slot) { connect(a, &QAction::triggered, this, slot); };
    join(ui->action_create, &MainWindow::slCreateFile);
    join(ui->action_create_2, &MainWindow::slCreateFile);
    join(ui->action_open, qOverload<>(&MainWindow::slOpenFile));
    join(ui->action_open_2, qOverload<>(&MainWindow::slOpenFile));
    join(ui->action_save, &MainWindow::slSaveFile);
    join(ui->action_save_2, &MainWindow::slSaveFile);
    join(ui->action_saveAs, &MainWindow::slSaveAsFile);
    join(ui->action_save_as_2, &MainWindow::slSaveAsFile);
    join(ui->action_reload, &MainWindow::on_action_reload_activated);
    join(ui->action_reload_menu, &MainWindow::on_action_reload_menu_activated);
    join(ui->action_start_debug, &MainWindow::slStartDebug);
    join(ui->action_start_debug_2, &MainWindow::slStartDebug);
    join(ui->action_start, &MainWindow::slStart);
    join(ui->action_start_2, &MainWindow::slStart);
    join(ui->action_stop, &MainWindow::slStop);
    join(ui->action_stop_2, &MainWindow::slStop);
    join(ui->action_textZoomIn, &MainWindow::slScaleUp);
    join(ui->action_TextZoomIn_2, &MainWindow::slScaleUp);
    join(ui->action_textZoomOut, &MainWindow::slScaleDn);
    join(ui->action_TextZoomOut_2, &MainWindow::slScaleDn);
    join(ui->action_1_1, &MainWindow::slScale1);
    join(ui->action_1_1_2, &MainWindow::slScale1);
    join(ui->action_settings, &MainWindow::slShowSettings);
    join(ui->action_settings_2, &MainWindow::slShowSettings);
}

void MainWindow::appendMessage(const QString& text)
{
    // The dock may not exist yet during construction, so text arriving then is dropped.
    if (dock5)
        dock5->appendText(text);
}

QString MainWindow::busyName() const
{
    return instanceName(&debuggerDescriptor());
}

// --- the host and the blocks ---

void MainWindow::debugProgram(QString path)
{
    // Ignored while a run is in progress.
    if (running)
        return;
    wakeUp();
    slOpenFile(&path);
    blockProgram = path;
    emit debuggerWindowOpen(programName.isEmpty() ? programName : blockProgram, true);
}

SEGINTERFACES* MainWindow::getRyInterfaces()
{
    return plugin ? plugin->owner : nullptr;
}

void MainWindow::turnOn(QString program, bool on)
{
    // Reacts only to the program shown here. Switching on starts a run only when none is already
    // running.
    if (program != programName && program != blockProgram)
        return;
    if (!on)
        slStop();
    else if (!running)
        slStartDebug();
}

void MainWindow::refreshView()
{
    waitClock.start();
    // The indent falls back to 10 when settings are gone.
    center->leftIndent = debuggerSettings ? int(debuggerSettings->leftIndent) : 10;
    unboundCount = center->buildProgram(ry_current_tree);
    slWaitCursor(false);
    // Start stays enabled only when every parameter is bound and no other plug-in has claimed the
    // program. For example, 3 unbound parameters disable it.
    startActionsEnabled(unboundCount == 0 && busySource.isEmpty());
    dock5->setStatusText(tr("Не привязано параметров: %1").arg(unboundCount));
}

void MainWindow::slScaleUp()
{
    center->scaleUp();
}

void MainWindow::slScaleDn()
{
    center->scaleDown();
}

void MainWindow::slScale1()
{
    center->scaleOne();
}

void MainWindow::slWaitCursor(bool on)
{
    // waitCursorShown keeps override-cursor pushes and pops paired, because QApplication keeps a
    // stack of override cursors.
    if (on && !waitCursorShown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursorShown = true;
    } else if (!on && waitCursorShown) {
        QApplication::restoreOverrideCursor();
        waitCursorShown = false;
    }
}

void MainWindow::waitCursorTick()
{
    // Shows the wait cursor only after more than 200 ms have passed since refreshView started the
    // clock.
    if (!waitCursorShown && waitClock.isValid() && waitClock.elapsed() > 200)
        slWaitCursor(true);
}

void MainWindow::slExit()
{
    slStop();
    exiting = true;
    // finishExit runs here only when slStop has left running false.
    if (!running)
        finishExit();
}

void MainWindow::finishExit()
{
    // Announces itself free, with empty text, before the window closes.
    emit IamBusy(busyName(), QString(), 0);
    close();
    ry_free_extension_tables();
    // The engine tables are freed only when a tree exists.
    if (ry_current_tree) {
        delete ry_current_tree;
        ry_free_tables();
    }
    addLastFileToMRU();
    delete itemMenu;
    itemMenu = nullptr;
    // After this, anything that reads debuggerSettings has to handle null, as Dock5 and
    // refreshView do.
    delete debuggerSettings;
    debuggerSettings = nullptr;
    emit pluginDead(&debuggerDescriptor());
}

void MainWindow::newSettingsProgramsDir(QString settingsDir, QString programsDir)
{
    if (QDir(settingsDir) != QDir(pluginSettingsDirectory)) {
        const QString from = QDir(pluginSettingsDirectory).filePath(settingsFileName);
        const QString to = QDir(settingsDir).filePath(settingsFileName);
        // The file moves by copy then remove, and QFile::copy fails when the target already
        // exists. On failure the old directory and settings stay in use.
        if (QFile::copy(from, to)) {
            QFile::remove(from);
            pluginSettingsDirectory = settingsDir;
            delete debuggerSettings;
            debuggerSettings = new Settings(pluginSettingsDirectory, settingsFileName);
        } else {
            showMessage(MessageKind::Critical, this, tr("Ошибка файловой системы"),
                        tr("Не удалось скопировать файл настроек, оставлен предыдущий на старом месте"));
        }
    }
    // The programs directory is updated whether or not the settings moved.
    programsDirectory = programsDir;
}

void MainWindow::startActionsEnabled(bool enabled)
{
    for (QAction* a : {ui->action_start_debug, ui->action_start_debug_2, ui->action_start, ui->action_start_2})
        a->setEnabled(enabled);
}

void MainWindow::pluginBusy(QString name, QString text, int)
{
    // A report from the plug-in that blocked starting releases the block, whatever its text says.
    if (name == busySource) {
        startActionsEnabled(true);
        busySource.clear();
        return;
    }
    if (name == busyName())
        return;
    // An engine-type sender whose text mentions the current program blocks starting until it
    // reports again.
    const bool engine = name.contains("RY_STD") || name.contains("RY_STDnc") || name.contains("RY_DBG");
    if (engine && !programName.isEmpty() && text.contains(programName)) {
        startActionsEnabled(false);
        busySource = name;
    }
}

void MainWindow::operToolTipAnswer(QString text)
{
    // The engine answers inside the request, on this thread, while requestOpToolTip holds the mutex.
    if (QThread::currentThread() == thread()) {
        toolTipAnswer = text;
        toolTipWait.wakeOne();
        return;
    }
    QMutexLocker lock(&toolTipMutex);
    toolTipAnswer = text;
    toolTipWait.wakeOne();
}

QString MainWindow::requestOpToolTip(QString name)
{
    toolTipMutex.lock();
    emit operToolTipRequest(name);
    // Waits at most 10 ms. On a timeout it returns whatever toolTipAnswer already held, which may
    // be an earlier answer.
    toolTipWait.wait(&toolTipMutex, 10);
    toolTipMutex.unlock();
    return toolTipAnswer;
}

void MainWindow::slMessage(QString text)
{
    // Relays the text to a connected listener, and falls back to the local dock only when no one
    // is connected.
    if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::sigRelayMessage)))
        emit sigRelayMessage(text);
    else
        appendMessage(text);
}

QString MainWindow::getNameDebugged()
{
    return programName;
}

void MainWindow::wakeUp()
{
    // Only a hidden window is moved back on screen and shown. A visible one is just activated.
    if (!isVisible()) {
        keepOnScreen(this);
        showNormal();
    }
    activateWindow();
}

void MainWindow::makeActive()
{
    activateWindow();
}

void MainWindow::connectNotify(const QMetaMethod& signal)
{
    // relayMessages follows whether sigRelayMessage has any connection. On disconnect it is
    // recomputed, because other connections may remain.
    if (signal == QMetaMethod::fromSignal(&MainWindow::sigRelayMessage))
        relayMessages = true;
}

void MainWindow::disconnectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&MainWindow::sigRelayMessage))
        relayMessages = isSignalConnected(signal);
}
