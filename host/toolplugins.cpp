// Tool plug-ins: the language engines and the debuggers, and the routing of
// run, compile and debug requests to them.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>
#include <QPluginLoader>
#include <QPointer>
#include <QScopeGuard>

#include "connectableitem.h"
#include "mainwindow.h"
#include "messages.h"
#include "connectionregistry.h"
#include "instancenames.h"

// Loads language engines and debuggers as Qt plug-ins, gives each descriptor an instance number
// and adds it to the shared allInterfaces list, then routes run, compile and debug requests to the
// tool owned by the requesting block. A tool's owner is found at call time through its
// getRyInterfaces() method. runOwner holds the block set last and is handed to initPlugin, so it
// becomes the owner of each engine or debugger loaded next. Run and debug requests are queued and
// served in order. A compiled program is checked against its source first and recompiled if
// needed, and recompileIfStale spins a local event loop until compilerErrorFound, an idle engine
// or a time limit ends the wait.
static bool isSegment(const SEGINTERFACES *d, const char *name) { return d->segname && qstrcmp(d->segname, name) == 0; }

// Returns the descriptor that an object reports through getRyInterfaces(), or null when the object
// lacks that method or the invocation fails; the call is direct, so it runs on the caller's
// thread.
static SEGINTERFACES *ownerOf(QObject *object)
{
    SEGINTERFACES *owner = nullptr;
    // Any object may ask (the source editor too); only those with an owner answer.
    if (!hasMethod(object, "getRyInterfaces()") ||
        !QMetaObject::invokeMethod(object, "getRyInterfaces", Qt::DirectConnection,
                                   Q_RETURN_ARG(SEGINTERFACES *, owner)))
        return nullptr;
    return owner;
}

// Returns the registered descriptor, or null after telling the user why it failed; initPlugin
// receives pointers to local copies of the three directory paths.
SEGINTERFACES *MainWindow::loadToolPlugin(const QString &path)
{
    emit loadingLib(path);
    auto *loader = new QPluginLoader(path);
    QObject *root = loader->instance();
    if (!root) {
        // An empty path fails without a message; loadLanguageEngines tries the compiler library
        // this way and falls back to the runner.
        if (!path.isEmpty())
            showMessage(MessageKind::Critical, this, tr("Ошибка инициализации"),
                        tr("Не удалось загрузить систему выполнения программ\n") + path);
        loader->unload();
        delete loader;
        return nullptr;
    }
    // Parenting the loader to the plug-in's root object ties the loader's lifetime to that
    // instance.
    loader->setParent(root);
    auto *tool = qobject_cast<RY_QEL_interface *>(root);
    if (!tool) {
        showMessage(MessageKind::Critical, this, tr("Ошибка инициализации"),
                    tr("Поврежден модуль системы выполнения программ\n") + path + tr("\nПереустановите приложение"));
        loader->unload();
        return nullptr;
    }
    QString settingsDir = pluginSettingsDirectory, programs = programsDirectory, copies = pluginsCopiesDirectory;
    SEGINTERFACES *d = tool->initPlugin(application, this, allInterfaces, runOwner, &settingsDir, &programs, &copies);
    if (!d) {
        showMessage(MessageKind::Critical, this, tr("Ошибка инициализации"),
                    tr("Не удалось проинициализировать систему выполнения программ\nНедостаточно оперативной памяти"));
        loader->unload();
        return nullptr;
    }
    // A negative number means every allowed copy of this segment is already loaded; otherwise the
    // number ends both names, so caption X with number 2 gives object name X.2.
    const int n = nextInstanceNumber(d);
    if (n < 0) {
        showMessage(MessageKind::Critical, this, tr("Ошибка инициализации"),
                    tr("Уже загружено максимально допустимое число копий процессора"));
        loader->unload();
        return nullptr;
    }
    d->instance = uint32_t(n);
    allInterfaces->append(d);
    root->setObjectName(instanceObjectName(d));
    if (d->object) {
        // Waited for at shutdown only when it gets stop() and can answer it.
        const bool stops = d->stopSlot && connect(this, SIGNAL(stop()), d->object, d->stopSlot);
        const bool reports = d->object->metaObject()->indexOfSignal("pluginDead(SEGINTERFACES*)") >= 0 &&
                             connect(d->object, SIGNAL(pluginDead(SEGINTERFACES*)), this,
                                     SLOT(pluginDead(SEGINTERFACES*)));
        if (stops && reports)
            ++stopCount;
    }
    joinBusyReports(d);
    return d;
}

// Busy reports of a tool go to the host and to the block that owns the tool: a
// program-running block starts taking input when its engine reports a run.
// A block that reports its runs itself (busyPlugin) is counted instead of its
// tools, so each run counts once and animates the block on the scheme.
void MainWindow::joinBusyReports(SEGINTERFACES *tool)
{
    if (!tool->object || tool->object->metaObject()->indexOfSignal("IamBusy(QString,QString,int)") < 0)
        return;
    SEGINTERFACES *owner = ownerOf(tool->object);
    const bool ownerReports = owner && owner->object &&
                              owner->object->metaObject()->indexOfSignal("busyPlugin(QString,QString,int)") >= 0;
    // UniqueConnection keeps a single busyPlugin connection per owner even when several of its
    // tools are loaded, so one run is counted once.
    if (ownerReports)
        connect(owner->object, SIGNAL(busyPlugin(QString,QString,int)), this, SLOT(pluginBusy(QString,QString,int)),
                Qt::UniqueConnection);
    else
        connect(tool->object, SIGNAL(IamBusy(QString,QString,int)), this, SLOT(pluginBusy(QString,QString,int)));
    // The owner hears the tool's reports whenever it has a pluginBusy slot, whichever path the
    // host uses for its own count.
    if (owner && owner->object &&
        owner->object->metaObject()->indexOfSlot("pluginBusy(QString,QString,int)") >= 0)
        connect(tool->object, SIGNAL(IamBusy(QString,QString,int)), owner->object,
                SLOT(pluginBusy(QString,QString,int)));
}

// Used for tools loaded on demand: besides loading, it connects the descriptor's signals and slots
// by name through the registry and announces the new instance.
SEGINTERFACES *MainWindow::loadAndWireToolPlugin(const QString &path)
{
    SEGINTERFACES *d = loadToolPlugin(path);
    if (!d)
        return nullptr;
    registry->autoConnectSignalsByName(d);
    registry->autoConnectSlotsByName(d);
    announceInstance(d);
    return d;
}

// Loads the optional compiler once and one runner per control block, returning false with exit
// code 2 only when no runner library exists. Example: with a compiler and control blocks 0 and 1,
// block 0 gets the runner from the application directory and block 1 a copy numbered 1; without a
// compiler the original runner is loaded with no owner and every block gets a numbered copy.
bool MainWindow::loadLanguageEngines()
{
    runOwner = nullptr;
    userMode = true;
    const QString appDir = QCoreApplication::applicationDirPath();
    SEGINTERFACES *compiler = loadToolPlugin(findLibraryIn(QStringLiteral("RY_STD.*"), appDir));
    const QString runner = findLibraryIn(QStringLiteral("RY_STDnc.*"), appDir);
    if (runner.isEmpty()) {
        showMessage(MessageKind::Critical, this, tr("Ошибка инициализации"),
                    tr("Отсутствует процессор системы выполнения программ\nРекомендуется переустановить приложение"));
        exitCode = 2;
        return false;
    }
    if (!compiler)
        loadToolPlugin(runner);
    // A copy is iterated because each loadToolPlugin appends to allInterfaces.
    const InterfaceList snapshot = *allInterfaces;
    for (SEGINTERFACES *block : snapshot) {
        if (!isSegment(block, "rycontrolinterface"))
            continue;
        // Set before loading so that initPlugin receives this block as the runner's owner.
        runOwner = block;
        if (compiler && block->instance == 0) {
            loadToolPlugin(runner);
        } else {
            const QString pattern = copyPluginModule(QDir(appDir).absolutePath(), pluginsCopiesDirectory,
                                                     QStringLiteral("RY_STDnc.*"), block->instance);
            if (!pattern.isEmpty())
                loadToolPlugin(findLibraryIn(pattern, pluginsCopiesDirectory));
        }
    }
    return true;
}

// Also stores the owner in runOwner, so a debugger loaded next for this requester gets that block
// as owner; null when the requester has no owner.
SEGINTERFACES *MainWindow::ryInterfaceOfSender(QObject *sender)
{
    runOwner = ownerOf(sender);
    return runOwner;
}

// Only .ry and .ryp count as source; any other path is treated as a compiled program.
static bool isSource(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("ry") || suffix == QLatin1String("ryp");
}

// Returns true when the program may run: its source is not newer, or a compile started here left
// the program at least as new as the source. .ryp is preferred to .ry.
bool MainWindow::recompileIfStale(const QFileInfo &program)
{
    const QString base = program.completeBaseName();
    QString source = base + QStringLiteral(".ryp");
    if (!QFileInfo::exists(source))
        source = base + QStringLiteral(".ry");
    // Unsaved editor changes are written first so the timestamp comparison sees them.
    emit saveFileIfChanged(base);
    const QFileInfo sourceInfo(source);
    // A missing source is never stale, so the existing program runs as it is; a missing program
    // with a source present is stale.
    const bool stale = sourceInfo.exists() && (!program.exists() || program.lastModified() < sourceInfo.lastModified());
    if (!stale)
        return true;
    // compilerErrorFound clears compileWaiting; while compileWaitActive is set,
    // serveProgramRequest only queues, and the scope guard clears it on every return.
    compileFailed = false;
    compileWaiting = true;
    compileWaitActive = true;
    const QScopeGuard waitEnds([this] { compileWaitActive = false; });
    QObject *compiler = routeRunRequest(source, nullptr);
    // The source editor reports the outcome when it follows the compile; it may be
    // absent, so the wait also ends when the compile engine is no longer busy, and
    // at the latest after a time limit. The program then counts as compiled only
    // when it is now newer than its source.
    auto busy = [compiler] {
        // Busy only if the engine answers isCompilerBusy with true; a null engine or a missing
        // method ends the wait at once.
        bool b = false;
        return compiler && QMetaObject::invokeMethod(compiler, "isCompilerBusy", Qt::DirectConnection,
                                                     Q_RETURN_ARG(bool, b)) && b;
    };
    bool timedOut = false;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    // Every 20 ms the loop ends on the editor's answer, an idle engine, or compileTimeLimitMs
    // exceeded.
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!compileWaiting || !busy())
            loop.quit();
        else if (clock.elapsed() > compileTimeLimitMs) {
            timedOut = true;
            loop.quit();
        }
    });
    poll.start(20);
    // A compile that already finished inside routeRunRequest skips the loop.
    if (compileWaiting && busy())
        loop.exec();
    poll.stop();
    QCoreApplication::processEvents(); // an answer queued as the compile ended
    if (timedOut) {
        compileWaiting = false;
        showMessage(MessageKind::Warning, this, tr("Внимание!"),
                    tr("Компиляция программы не завершилась вовремя:\n") + source +
                        tr("\nПрограмма не будет запущена."));
        return false;
    }
    // Without an editor answer, success is judged from a freshly read file time; an answer has
    // already set compileFailed.
    if (compileWaiting) {
        compileWaiting = false;
        const QFileInfo fresh(program.filePath());
        compileFailed = !(fresh.exists() && fresh.lastModified() >= sourceInfo.lastModified());
    }
    return !compileFailed;
}

// Requests that arrive while the host waits for a compile (several blocks asking
// at once) are served in turn after it, each with its own compile check.
void MainWindow::localMenuRun(QString path) { serveProgramRequest({path, sender(), false}); }

void MainWindow::localMenuDebug(QString path) { serveProgramRequest({path, sender(), true}); }

// A call nested inside a compile wait only queues; the outer call's loop serves it after the
// current request.
void MainWindow::serveProgramRequest(const ProgramRequest &request)
{
    pendingRequests.append(request);
    if (compileWaitActive)
        return;
    while (!pendingRequests.isEmpty()) {
        const ProgramRequest next = pendingRequests.takeFirst();
        if (next.debug)
            debugProgramFor(next.path, next.requester);
        else
            runProgramFor(next.path, next.requester);
    }
}

// Sources go straight to an engine to be compiled or run; compiled programs are checked for
// staleness first.
void MainWindow::runProgramFor(const QString &path, QObject *requester)
{
    if (!isSource(path) && !recompileIfStale(QFileInfo(path)))
        return;
    routeRunRequest(path, ryInterfaceOfSender(requester));
}

// Returns the engine that got the path, or null. A source goes to the first RY_STD or RY_STDnc
// engine in list order; a compiled program goes only to the engine owned by asking, so a null
// asking matches an engine without an owner.
QObject *MainWindow::routeRunRequest(const QString &path, SEGINTERFACES *asking)
{
    const bool source = isSource(path);
    const InterfaceList snapshot = *allInterfaces;
    for (SEGINTERFACES *e : snapshot) {
        if (!isSegment(e, "RY_STDnc") && !isSegment(e, "RY_STD"))
            continue;
        if (source || ownerOf(e->object) == asking) {
            QMetaObject::invokeMethod(e->object, "compileOrExecute", Qt::DirectConnection, Q_ARG(QString, path));
            return e->object;
        }
    }
    return nullptr;
}

// When the requester's owner has no debugger, one is loaded: the first from the application
// directory, later ones from a copy numbered by the count already loaded. Example: with two
// debuggers held by other blocks, a copy numbered 2 is made.
void MainWindow::debugProgramFor(const QString &path, QObject *requester)
{
    if (!recompileIfStale(QFileInfo(path)))
        return;
    SEGINTERFACES *asking = ryInterfaceOfSender(requester);
    // Requests from objects without an owner block are dropped.
    if (!asking)
        return;
    int debuggers = 0;
    const InterfaceList snapshot = *allInterfaces;
    for (SEGINTERFACES *e : snapshot) {
        if (!isSegment(e, "RY_DBG"))
            continue;
        ++debuggers;
        if (ownerOf(e->object) == asking) {
            QMetaObject::invokeMethod(e->object, "debugProgram", Qt::DirectConnection, Q_ARG(QString, path));
            return;
        }
    }
    const QString appDir = QCoreApplication::applicationDirPath();
    if (debuggers == 0) {
        debugInNewDebugger(QStringLiteral("RY_DBG.*"), path, appDir, requester);
    } else {
        const QString pattern =
            copyPluginModule(appDir, pluginsCopiesDirectory, QStringLiteral("RY_DBG.*"), uint(debuggers));
        if (!pattern.isEmpty())
            debugInNewDebugger(pattern, path, pluginsCopiesDirectory, requester);
    }
}

// The requester's semaphores follow the debugger's start and stop buttons; AutoConnection queues
// the program when the debugger object lives in another thread.
bool MainWindow::startDebugger(const QString &pattern, const QString &program, const QString &directory,
                               const char *method, QObject *requester)
{
    SEGINTERFACES *d = loadAndWireToolPlugin(findLibraryIn(pattern, directory));
    if (!d || !d->object)
        return false;
    if (requester) {
        connect(d->object, SIGNAL(startPressed()), requester, SLOT(initSemaphores()));
        connect(d->object, SIGNAL(stopPressed()), requester, SLOT(releaseSemaphores()));
    }
    return QMetaObject::invokeMethod(d->object, method, Qt::AutoConnection, Q_ARG(QString, program));
}

bool MainWindow::debugInNewDebugger(const QString &pattern, const QString &program, const QString &directory,
                                    QObject *requester)
{
    return startDebugger(pattern, program, directory, "debugProgram", requester);
}

SEGINTERFACES *MainWindow::getRyIfrForLib(QString name) { return libraryRegistry.value(name, nullptr); }

// Returns true when the name is already registered and keeps the first descriptor; otherwise
// records iface and returns false.
bool MainWindow::wasRyLibLoaded(QString name, SEGINTERFACES *iface)
{
    emit loadingLib(name);
    if (libraryRegistry.contains(name))
        return true;
    libraryRegistry.insert(name, iface);
    return false;
}

// Ends the wait in recompileIfStale at its next poll and sets the outcome it returns.
void MainWindow::compilerErrorFound(bool failed)
{
    compileFailed = failed;
    compileWaiting = false;
}
