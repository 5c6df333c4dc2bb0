/*
 * Keeps the state of a debug run (paused operation, running flag, trace period) on the GUI thread.
 * The debug thread reaches this object only through two blocking queued signals, a pause and a
 * console line, so that thread waits while each one is handled. Commands set a stop target through
 * sigSendNextSlot, choose step mode and resume the paused thread; when nothing runs, they compile
 * and start it instead. A non-zero period turns a run into a trace: each pause restarts a
 * single-shot timer whose timeout steps again. The thread's end resets all of this state in
 * slDebugFinished.
 */
#include "debugsession.h"

#include <QCoreApplication>
#include <QDateTime>

#include "debuggersettings.h"
#include "programtext.h"

namespace {

// The statement that holds a block constant's block; null for the main block.
OperationCall* holderOf(const BLOCKHEADER* block)
{
    // A block constant's block belongs to a parameter; statementOf gives the statement that
    // parameter sits in.
    return block && block->ownerParameter ? statementOf(block->ownerParameter) : nullptr;
}

OperationCall* statementHolding(OperationCall* operation)
{
    // An operation nested in a parameter counts as the statement owning that parameter; a
    // top-level statement stands for itself.
    return operation->ownerParameter ? statementOf(operation->ownerParameter) : operation;
}

// Every block around an operation, from its own statement's block outwards.
template <typename Visit>
void forEnclosingBlocks(OperationCall* operation, Visit visit)
{
    // The walk goes from s's block to the statement holding that block, and so on outwards, until
    // holderOf returns null at the main block. A visit that returns true ends the walk early.
    for (OperationCall* s = statementHolding(operation); s && s->block; s = holderOf(s->block))
        if (visit(s->block))
            return;
}

} // namespace

DebugSession::DebugSession(QObject* parent) : QObject(parent)
{
    // The thread is a child of the session, so it is deleted only after the destructor body has
    // waited for it to end.
    debugThread = new DebugThread(this);
    traceTimer.setSingleShot(true);
    // Single-shot: each traced pause restarts the timer once, giving exactly one step per pause.
    connect(&traceTimer, &QTimer::timeout, this, &DebugSession::slStep);
    // With a blocking connection the debug thread waits until the GUI thread has handled each
    // console line and pause, so the text and the record stay valid meanwhile.
    connect(debugThread, &DebugThread::sigConsoleMessage, this, &DebugSession::slConsoleMessage,
            Qt::BlockingQueuedConnection);
    connect(debugThread, &DebugThread::sigPauseExecution, this, &DebugSession::slDebugPause,
            Qt::BlockingQueuedConnection);
    connect(this, &DebugSession::sigSendNextSlot, debugThread, &DebugThread::slReceiveNextStop);
    // QThread::finished is emitted on the debug thread and arrives here queued on the GUI thread.
    connect(debugThread, &QThread::finished, this, &DebugSession::slDebugFinished);
    // a blocking queued call to one's own thread would never return
    debugThread->setDirectOutput([this](const QString& text) { emit consoleMessage(text); });
}

DebugSession::~DebugSession()
{
    // While `closing` is set, the pause, finish and console slots return at once, so draining them
    // below touches no view.
    closing = true;
    traceTimer.stop();
    // The thread may be blocked in a call to this object: keep stopping and
    // resuming it, and deliver those calls, until it has ended.
    while (debugThread->isRunning()) {
        ry_state.stop_flag.store(RY_STOP_NOW);
        debugThread->resume();
        // This delivers any blocking call waiting for this object; without it, the thread would
        // stay blocked inside that call and never end.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        debugThread->wait(QDeadlineTimer(10));
    }
    // The stop flag is cleared so that a later run does not begin with a stop request.
    ry_state.stop_flag.store(0);
}

void DebugSession::slStartDebug()
{
    period = 0;
    // During a free run, a press switches step mode on through slStep, so the program pauses at
    // its next operation.
    if (running && !paused) {
        slStep();
        return;
    }
    // a paused program runs on: the start signal would reset the block's input hand-over
    if (resumeExecution(false))
        return;
    emit startPressed();
    compileAndRun();
}

void DebugSession::slStart()
{
    // A trace already under way ignores a second press.
    if (period != 0)
        return;
    period = tracePeriod;
    if (running) {
        slStep();
        return;
    }
    emit startPressed();
    if (ry_current_tree && ry_current_tree->root)
        emit sigSendNextSlot(ry_current_tree->root->firstStatement);
    compileAndRun();
}

void DebugSession::slStep()
{
    // A paused program resumes in step mode; a freely running one is switched to step mode; with
    // neither, nothing happens.
    if (!resumeExecution(true) && running)
        debugThread->setStepMode(true);
}

void DebugSession::slStepInto()
{
    if (!paused)
        return;
    period = 0;
    slStep();
}

OperationCall* DebugSession::statementAfterPause() const
{
    // This is the statement holding the paused operation's first parameter. It is null when
    // nothing is paused or the lookup finds nothing; the result is also null at the end of the
    // list.
    OperationCall* statement = paused ? statementOf(paused->firstParameter) : nullptr;
    return statement ? statement->next : nullptr;
}

void DebugSession::runTo(OperationCall* target)
{
    emit sigSendNextSlot(target);
    // Not running: compile and start (period is already 0). Running: resume without stepping. If
    // the program runs but is not paused, only the target changes and the thread stops on reaching
    // it.
    if (!running)
        slStartDebug();
    else
        resumeExecution(false);
}

void DebugSession::runToStatement(OperationCall* next)
{
    if (isBlockEnd(next)) {
        // the end of a block: stop at whatever statement comes next
        emit sigSendNextSlot(next->block->firstStatement);
        slStep();
        return;
    }
    runTo(next);
}

void DebugSession::slStepOver()
{
    OperationCall* next = statementAfterPause();
    if (!next)
        return;
    period = 0;
    runToStatement(next);
}

void DebugSession::slStepOut()
{
    OperationCall* next = statementAfterPause();
    if (!next)
        return;
    period = 0;
    // This assumes every statement list ends with a block end; the loop follows `next` until it
    // finds one.
    while (!isBlockEnd(next))
        next = next->next;
    // A holder means the block is a block constant: run to the statement after it. The main block
    // has none, so the program simply runs on untraced.
    if (OperationCall* holder = holderOf(next->block))
        runToStatement(holder->next);
    else
        slStartDebug();
}

void DebugSession::slRunHere(OperationCall* operation)
{
    period = 0;
    if (operation)
        runTo(operation);
}

void DebugSession::slStop()
{
    // `running` is refreshed from the thread itself, since the flag is reset only when the
    // thread's finish is delivered.
    running = debugThread->isRunning();
    if (!running)
        return;
    traceTimer.stop();
    // The debugger's Stop also ends a stop handler that is being stepped through.
    emit stopPressed();
    // Resuming after setting the flag lets a paused thread see it and end.
    ry_state.stop_flag.store(RY_STOP_NOW);
    emit debugRun(false);
    resumeExecution(false);
}

void DebugSession::toggleBreakpoint(OperationCall* operation)
{
    if (operation && !isBlockEnd(operation))
        setBreakpoint(operation, !hasBreakpoint(operation));
}

bool DebugSession::resumeExecution(bool step)
{
    // Only a paused program can resume; false tells callers to start or step by other means.
    if (!paused)
        return false;
    traceTimer.stop();
    emit removeArrow();
    paused = nullptr;
    // Step mode is set before the resume, so the thread reads the new mode at its first operation.
    debugThread->setStepMode(step);
    emit stepActionsEnabled(false);
    debugThread->resume();
    return true;
}

void DebugSession::compileAndRun()
{
    if (resumeExecution(false))
        return;
    const int unbound = unboundCount();
    if (unbound > 0) {
        emit unboundRefused();
        emit errorLine(tr("Запуск невозможен. Есть не привязанные параметры, в количестве: %1").arg(unbound));
        return;
    }
    RyTree* tree = ry_current_tree;
    if (!tree)
        return;
    emit busy(tr("Компилируется ") + programName(), 2);
    try {
        if (tree->compile()) {
            emit busy(QString(), 0);
            // From here the debug thread alone writes the engine's error code
            // until it reports its end (slDebugFinished).
            startThread();
            return;
        }
    } catch (const RyError& e) {
        ry_state.error_code = e.code;
        // A code outside 0 to RY_ERROR_COUNT - 1 gets empty text instead of indexing past the
        // message table.
        const char* text = e.code >= 0 && e.code < RY_ERROR_COUNT ? ry_error_messages[e.code] : "";
        emit errorLine(tr("Ошибка в сгенерированном коде: ") + tr(text));
        emit showErrorPosition();
        return;
    }
    // compile returned false: reports follow only when an error code was set.
    if (ry_state.error_code != 0) {
        emit busy(QString(), 0);
        emit engineErrors();
        emit showErrorPosition();
    }
}

void DebugSession::startThread()
{
    // The window switches to its running state before the thread starts; `running` is set first so
    // that commands see the run at once.
    emit runningChanged(true);
    emit stepActionsEnabled(false);
    paused = nullptr;
    emit busy(tr("Отлаживается ") + programName(), 5);
    running = true;
    debugThread->start(QThread::InheritPriority);
    emit debugRun(true);
}

bool DebugSession::insideHiddenBlock(OperationCall* operation) const
{
    bool hidden = false;
    // Each visited block's flag is written to `hidden`, and the walk stops at the first hidden
    // one. So the result is true when any enclosing block is hidden: an inner shown block followed
    // by a hidden outer one gives false, then true, and the walk stops.
    forEnclosingBlocks(operation, [&](BLOCKHEADER* b) { return hidden = b->hidden != 0; });
    return hidden;
}

bool unhideBlocksAround(OperationCall* operation)
{
    bool any = false;
    // Returning false keeps the walk going, so every enclosing block is unhidden, not only the
    // first.
    forEnclosingBlocks(operation, [&](BLOCKHEADER* b) {
        if (b->hidden) {
            b->hidden = 0;
            if (b->ownerParameter && b->ownerParameter->value)
                b->ownerParameter->value->flags &= ~RY_CELL_HIDDEN_BLOCK;
            any = true;
        }
        return false;
    });
    return any;
}

void DebugSession::slDebugPause(OPERHEADER* record)
{
    if (closing)
        return;
    // The record's location carries the OperationCall the engine is about to run.
    auto* operation = reinterpret_cast<OperationCall*>(const_cast<char*>(record->location));
    paused = operation;
    const bool tracing = period != 0;
    bool shown = true;
    if (tracing) {
        // A trace still pauses inside hidden blocks but draws nothing there.
        shown = !insideHiddenBlock(operation);
        if (shown)
            emit showPause(operation);
    } else {
        // An untraced pause unhides the blocks around it so that the operation can be drawn.
        if (unhideBlocksAround(operation))
            emit treeChanged();
        emit showPause(operation);
        emit stepActionsEnabled(true);
    }
    emit refreshWatches();
    // processEvents lets the window repaint while the debug thread is still blocked in this call.
    QCoreApplication::processEvents();
    if (tracing) {
        // Hidden operations restart the timer with 0 ms, so the trace passes them without delay.
        traceTimer.start(shown ? period : 0);
        return;
    }
    // AliasOn is read only when the settings exist; otherwise names are shown without aliases.
    const bool alias = debuggerSettings && debuggerSettings->AliasOn;
    emit appendMessage(tr("Остановка перед операцией ") + programWord("DebugSession", operationName(operation, alias)) +
                       "\n");
}

void DebugSession::slDebugFinished()
{
    if (closing)
        return;
    emit busy(QString(), 0);
    traceTimer.stop();
    running = false;
    paused = nullptr;
    period = 0;
    ry_state.stop_flag.store(0);
    // Called directly on the GUI thread, this clears any stop target left from the run, so the
    // next run starts without one.
    debugThread->slReceiveNextStop(nullptr);
    emit runningChanged(false);
    emit stepActionsEnabled(false);
    const int code = ry_state.error_code;
    // Only codes other than 0 and 38 lead to an error position and the engine's error list.
    if (code != 0 && code != 38) {
        if (RyTree* tree = ry_current_tree; tree && debugThread->failedOperation()) {
            // Block and parameter are cleared because showErrorPosition checks the parameter
            // first; otherwise the failed operation would not be the one shown.
            tree->cursorOperation = debugThread->failedOperation();
            tree->cursorBlock = nullptr;
            tree->cursorParameter = nullptr;
        }
        emit showErrorPosition();
        emit engineErrors();
    }
    emit appendMessage(tr("Программа завершена в ")
                       + QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss dd/MM/yy")) + "\n");
    emit refreshWatches();
    // Emitted last, so the window's exit, which runs on this signal, comes after every report.
    emit finished();
}

void DebugSession::slConsoleMessage(QString text)
{
    // After closing, program output is dropped.
    if (!closing)
        emit consoleMessage(text);
}
