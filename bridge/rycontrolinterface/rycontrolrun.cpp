// Running and stopping the program, the busy reports of the engine and the
// debugger that run it, debugging, and values on their way in.

#include "inputthread.h"
#include "rycontrol.h"
#include "rycontroldescriptor.h"

#include <cstring>

namespace {

constexpr int runningState = 4;
constexpr int stopWaitMs = 2000;

} // namespace

bool RyControl::runEntryReadsRun() const { return std::strcmp(ryControlMenu[MenuRun].text, ryMenuRunText) == 0; }

void RyControl::on_localMenuRun()
{
    const bool start = runEntryReadsRun();
    if (start) {
        initSemaphores();
        runRequested = true;
        emit localMenuRun(programFileName());
    } else {
        releaseSemaphores();
    }
    emit turnOnOffExtenders(start);
}

void RyControl::turnMeOn(bool on)
{
    if (turnOnlyFromSignal && !switchedBySignal)
        return;
    switchedBySignal = false;
    if (debuggerOpen) {
        emit startStopDebugger(programFileName(), on);
        return;
    }
    const bool idle = runEntryReadsRun();
    if (on == idle) {
        on_localMenuRun();
    } else if (!on && runRequested) {
        // Hold before the engine reported the start: the run stops as soon as it begins.
        runRequested = false;
        releaseSemaphores();
        emit turnOnOffExtenders(false);
    }
}

void RyControl::turnMeOn(QString, QVariant value)
{
    switchedBySignal = true;
    turnMeOn(value.toBool());
}

void RyControl::startInput()
{
    if (!inputThread->isRunning())
        inputThread->start(QThread::InheritPriority);
    acceptingInput = true;
}

void RyControl::stopInput()
{
    acceptingInput = false;
    handOver.endGeneration(); // values still queued belong to the run that ended
}

void RyControl::pluginBusy(QString name, QString text, int state)
{
    if (state != 0) {
        if (!text.contains(instanceName()))
            return;
        runRequested = false;
        if (state == 4 || state == 5 || state == 6) {
            emit busyPlugin(busyName(), tr("Выполняется"), runningState);
            startInput();
        }
        if (name.contains(QLatin1String("RY_STDnc"))) {
            ryControlMenu[MenuDebug].disabled = 1;
            ryControlMenu[MenuRun].text = ryMenuStopText;
            runningProcessor = name;
        } else if (name.contains(QLatin1String("RY_DBG"))) {
            runningProcessor = name;
        }
        return;
    }
    if (runningProcessor.isEmpty() || name != runningProcessor)
        return;
    if (acceptingInput) {
        stopInput();
        emit busyPlugin(busyName(), tr(""), 0);
    }
    ryControlMenu[MenuRun].text = ryMenuRunText;
    runningProcessor.clear();
    if (name.contains(QLatin1String("RY_STDnc"))) {
        ryControlMenu[MenuDebug].disabled = 0;
        ryControlMenu[MenuRun].disabled = 0;
    }
}

void RyControl::stop()
{
    stopInput();
    handOver.release();
    if (inputThread->isRunning()) {
        inputThread->quit();
        if (!inputThread->wait(stopWaitMs)) {
            inputThread->terminate();
            inputThread->wait();
        }
    }
    emit pluginDead(&descriptor);
}

void RyControl::on_localMenuDebug()
{
    processorEntries = handOver.libraryEntries();
    processorEntriesSaved = true;
    emit localMenuDebug(programFileName());
}

void RyControl::debuggerWindowOpen(QString program, bool open)
{
    if (program != programFileName())
        return;
    debuggerOpen = open;
    if (open) {
        ryControlMenu[MenuRun].disabled = 1;
        if (debuggerEntriesSaved)
            handOver.installLibraryEntries(debuggerEntries);
    } else {
        ryControlMenu[MenuRun].disabled = 0;
        debuggerEntries = handOver.libraryEntries();
        debuggerEntriesSaved = true;
        if (processorEntriesSaved)
            handOver.installLibraryEntries(processorEntries);
    }
}

void RyControl::onDebugRunQStringBool(QString program, bool running)
{
    if (program == programFileName())
        emit turnOnOffExtenders(running);
}

void RyControl::initSemaphores() { handOver.prepare(); }

void RyControl::releaseSemaphores() { handOver.release(); }

void RyControl::waiterWait() { handOver.wait(); }

void RyControl::slotWakeUp() { handOver.wake(); }

void RyControl::pause(int code) { handOver.pause(code); }

void RyControl::input(int number, const QString &pin, const QVariant &value)
{
    if (!acceptingInput || handOver.stopping())
        return;
    InputThread *thread = inputThread;
    const quint64 generation = handOver.generation();
    QMetaObject::invokeMethod(
        thread, [thread, number, pin, value, generation] { thread->deliverInput(number, pin, value, generation); },
        Qt::QueuedConnection);
}

void RyControl::universalIn01(QString pin, QVariant value) { input(0, pin, value); }
void RyControl::universalIn02(QString pin, QVariant value) { input(1, pin, value); }
void RyControl::universalIn03(QString pin, QVariant value) { input(2, pin, value); }
void RyControl::universalIn04(QString pin, QVariant value) { input(3, pin, value); }
