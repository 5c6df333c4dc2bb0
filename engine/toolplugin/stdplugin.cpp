/*
 * Drives one engine module. initPlugin sets up the engine's memory and the extension loader,
 * compileOrExecute runs the driver on a RunThread, and threadFinished clears the busy state.
 * Engine output reaches the object through printToObject and moduleObject. A stop either asks a
 * running program to stop, repeating the request every 50 ms until the thread ends, or unloads the
 * engine at once. Each stop is answered by one pluginDead notice once the engine is unloaded.
 */
#include "stdplugin.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "enginebuild.h"
#include "enginetext.h"
#include "extensionloader.h"
#include "instancenames.h"
#include "ry/engine.h"
#include "runthread.h"

namespace {

// The last object initialised; cleared only by its own destructor.
main_stdplugin *moduleObject = nullptr;

// Runs on the run thread; text printed after the object is gone is dropped.
void printToObject(const char *text)
{
    if (moduleObject)
        moduleObject->engineOutput(text);
}

} // namespace

main_stdplugin::main_stdplugin() = default;

main_stdplugin::~main_stdplugin()
{
    if (moduleObject == this)
        moduleObject = nullptr; // a program still running prints to nobody now
    if (thread && thread->isRunning()) {
        ry_state.stop_flag.store(RY_STOP_NOW); // a stop handler too: the module goes
        // Blocks until ry_main returns, so the thread object is never destroyed while it runs.
        thread->wait();
    }
}

SEGINTERFACES *main_stdplugin::initPlugin(QApplication *application, QObject *hostWindow,
                                          InterfaceList *allInterfaces, SEGINTERFACES *ownerInterface,
                                          QString *pluginSettingsDir, QString *programsDir, QString *pluginsCopiesDir)
{
    // Registered so queued signals and blocking invokeMethod calls can carry these pointer types
    // across threads.
    qRegisterMetaType<char **>("char**");
    qRegisterMetaType<SEGINTERFACES *>("SEGINTERFACES*");
    qRegisterMetaType<ARRAY *>("ARRAY*");
    app = application;
    owner = ownerInterface;
    dllLoading::allInterfaces = allInterfaces;
    pluginSettingsDirectory = pluginSettingsDir ? *pluginSettingsDir : QString();
    programsDirectory = programsDir ? *programsDir : QString();
    moduleObject = this;
    SEGINTERFACES &descriptor = engineDescriptor();
    descriptor.object = this;
    busy = false;
    stopsRequested = 0;

    thread = new RunThread(this);
    loader = new dllLoading(hostWindow, owner, pluginsCopiesDir ? *pluginsCopiesDir : QString());
    connect(thread, SIGNAL(finished()), this, SLOT(threadFinished()));

    // On failure both table sets are freed and null is returned, so the host gets no descriptor.
    if (!ry_init_environment(RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_CODE_BYTES)) {
        ry_free_tables();
        ry_free_extension_tables();
        delete loader;
        loader = nullptr;
        return nullptr;
    }
    finishInitialisation(hostWindow);
    return &descriptor;
}

void main_stdplugin::compileOrExecute(QString file)
{
    if (unloaded)
        return;
    // Only one run at a time; a second request is refused with the build's own message.
    if (busy) {
        refuseWhileBusy(file);
        return;
    }
    // Kept in a member, so the pointer handed to the driver stays valid for the whole run.
    path = enginePath(file);
    if (!programsDirectory.isEmpty())
        QDir::setCurrent(programsDirectory);
    thread->setArguments(driverArguments(arguments, path.data()), arguments);
    ry_state.output_callback = printToObject;
    emit IamBusy(instanceName(&engineDescriptor()), busyText(file), runningState());
    thread->start(QThread::InheritPriority);
    // False if start() failed, so the module does not stay busy with no thread behind it.
    busy = thread->isRunning();
}

void main_stdplugin::threadFinished()
{
    busy = false;
    emit IamBusy(instanceName(&engineDescriptor()), tr(""), 0);
    if (stopRepeater)
        stopRepeater->stop();
    // A stop that came during a run unloads the engine only now that the run has ended.
    if (stopsRequested)
        unloadEngine();
}

void main_stdplugin::stop()
{
    ++stopsRequested;
    if (!busy) {
        unloadEngine();
        return;
    }
    ry_stop_ask(ry_state.stop_flag);
    // The run clears the stop word as it starts: a stop that came just before
    // is asked for again. A stop handler that runs is left alone.
    if (!stopRepeater) {
        stopRepeater = new QTimer(this);
        connect(stopRepeater, &QTimer::timeout, this, [] { ry_stop_ask(ry_state.stop_flag); });
    }
    // A repeated stop restarts the same timer rather than creating another.
    stopRepeater->start(50);
}

void main_stdplugin::unloadEngine()
{
    // The engine is freed once; later stops only add their notices.
    if (!unloaded) {
        ry_free_extension_tables();
        ry_free_environment(1);
        delete loader;
        loader = nullptr;
        unloaded = true;
    }
    // One notice for every stop the host sent.
    for (; stopsRequested > 0; --stopsRequested)
        emit pluginDead(&engineDescriptor());
}

bool main_stdplugin::isCompilerBusy() { return busy; }

void main_stdplugin::pluginBusy(QString, QString, int) {}

SEGINTERFACES *main_stdplugin::getRyInterfaces() { return owner; }

void main_stdplugin::newSettingsProgramsDir(QString settingsDir, QString programsDir)
{
    pluginSettingsDirectory = settingsDir;
    programsDirectory = programsDir;
}
