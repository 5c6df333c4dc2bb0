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
    if (!runEntryReadsRun()) {
        askStop();
        return;
    }
    initSemaphores();
    runRequested = true;
    emit localMenuRun(programFileName());
    emit turnOnOffExtenders(true);
}

// Asked again while the run's stop is under way, a stop is a new one, which
// also ends the program's stop handler; but not when the block leaves the
// scheme meanwhile, as at shutdown right after the scheme's switch-off: the
// two are one stop, and the second leaves the handler and the blocks it
// uses (a message box it shows) alone.
void RyControl::askStop()
{
    if (!handOver.stopping()) {
        handOver.release();
        emit turnOnOffExtenders(false);
        return;
    }
    const quint64 run = handOver.generation();
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            if (!onScheme || !handOver.stopping() || handOver.generation() != run)
                return;
            handOver.releaseAnew();
            emit turnOnOffExtenders(false);
        },
        Qt::QueuedConnection);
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
        askStop();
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
