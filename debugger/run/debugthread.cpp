/*
 * Runs a program on its own thread and pauses it from the engine's hook. The engine calls
 * onOperation before each operation, and it pauses at a breakpoint, at the stop target, or in step
 * mode; with a target set, step mode pauses only outside parameters. Pausing clears the target,
 * emits the record and waits on the module's condition until resume sets `resumed` under
 * pauseLock. run swaps in the console callback and keeps the last record, so a failed run's
 * operation can be found once the thread has ended.
 */
#include "debugthread.h"

#include "programtext.h"

#include <QCoreApplication>
#include <functional>

namespace {

// The module's one debug thread (the hook reaches it here) and its wait condition.
DebugThread* moduleThread = nullptr;
QWaitCondition* resumeCondition = nullptr;

} // namespace

DebugThread::DebugThread(QObject* parent) : QThread(parent)
{
    moduleThread = this;
    ry_state.operation_hook = &DebugThread::onOperation;
    resumeCondition = new QWaitCondition;
    qRegisterMetaType<OPERHEADER*>("OPERHEADER*");
}

DebugThread::~DebugThread()
{
    if (isRunning()) {
        ry_state.stop_flag.store(RY_STOP_NOW);
        resume();
    }
    wait();
    ry_state.stop_flag.store(0);
    // The pointer is cleared only while it still names this thread.
    if (moduleThread == this)
        moduleThread = nullptr;
    delete resumeCondition;
    resumeCondition = nullptr;
}

void DebugThread::setStepMode(bool step)
{
    QMutexLocker lock(&pauseLock);
    stepping.store(step, std::memory_order_relaxed);
}

void DebugThread::resume()
{
    QMutexLocker lock(&pauseLock);
    resumed = true;
    resumeCondition->wakeAll();
}

void DebugThread::slReceiveNextStop(OperationCall* operation)
{
    nextStop.store(operation, std::memory_order_relaxed);
}

void DebugThread::consoleOutput(const char* text)
{
    DebugThread* t = moduleThread;
    if (!t)
        return;
    const QString shown = programWord("DebugThread", text, t->outputCodec);
    if (QThread::currentThread() == t)
        emit t->sigConsoleMessage(shown);
    else if (t->directOutput)
        t->directOutput(shown);
}

void DebugThread::run()
{
    failedAt.store(nullptr);
    currentRecord.store(nullptr);
    const RyOutputCallback previous = ry_state.output_callback;
    ry_state.output_callback = &DebugThread::consoleOutput;
    if (ry_current_tree)
        ry_current_tree->run();
    ry_state.output_callback = previous;
    const int code = ry_state.error_code;
    OPERHEADER* last = currentRecord.load();
    // The last record becomes the failed operation only for codes other than 0 and 38.
    if (code != 0 && code != 38 && last)
        failedAt.store(reinterpret_cast<OperationCall*>(const_cast<char*>(last->location)));
    setStepMode(false);
}

void DebugThread::onOperation(OPERHEADER* record)
{
    DebugThread* t = moduleThread;
    if (!t)
        return;
    t->currentRecord.store(record, std::memory_order_relaxed);
    auto* op = reinterpret_cast<OperationCall*>(const_cast<char*>(record->location));
    if (!op)
        return;
    OperationCall* target = t->nextStop.load(std::memory_order_relaxed);
    if (hasBreakpoint(op) || op == target
        || (t->stepping.load(std::memory_order_relaxed) && (!target || !op->ownerParameter)))
        t->pauseExecution(record);
}

void DebugThread::pauseExecution(OPERHEADER* record)
{
    // Clearing the target means a run-to command pauses only once at its operation.
    nextStop.store(nullptr, std::memory_order_relaxed);
    {
        QMutexLocker lock(&pauseLock);
        // `resumed` is reset before the signal, so a resume given while the session handles the
        // pause is kept and the wait below ends at once.
        resumed = false;
    }
    emit sigPauseExecution(record);
    QMutexLocker lock(&pauseLock);
    // The loop rechecks `resumed` after every wakeup, spurious ones included.
    while (!resumed)
        resumeCondition->wait(&pauseLock);
}
