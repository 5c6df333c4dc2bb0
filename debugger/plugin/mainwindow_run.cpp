// The window's run and step commands: the debug session runs the program,
// the window shows its pauses, its output and its end.
#include "debuggerform.h"
#include "debuggerviews.h"
#include "debugsession.h"
#include "mainwindow.h"
#include "programtext.h"
#include "programview.h"

// Runs the window's run and step commands through a DebugSession that this method creates and
// wires up. The session reads the window's unbound-parameter count and program name through two
// lambdas. Its signals drive the window's actions, cursor, stop arrow, views and message docks.
// Each pair of duplicate step actions is joined to one window slot. The slots below only forward
// to the session; where a target is needed, they pass the cursor item's operation. Because every
// one of them dereferences `session`, this method has to run before any of them.
void MainWindow::connectRun()
{
    session = new DebugSession(this);
    session->unboundCount = [this] { return unboundCount; };
    session->programName = [this] { return programName; };
    session->thread()->setOutputCodec(programTextCodecOf(getRyInterfaces()));
    connect(session, &DebugSession::startPressed, this, &MainWindow::startPressed);
    connect(session, &DebugSession::stopPressed, this, &MainWindow::stopPressed);
    connect(session, &DebugSession::debugRun, this, [this](bool on) { emit onDebugRunQStringBool(nameForBlock(), on); });
    connect(session, &DebugSession::busy, this,
            [this](const QString& text, int state) { emit IamBusy(busyName(), text, state); });
    connect(session, &DebugSession::runningChanged, this, &MainWindow::setRunningState);
    connect(session, &DebugSession::stepActionsEnabled, this, [this](bool on) {
        for (QAction* a : {ui->action_step_into, ui->action_step_over, ui->action_step_out, ui->action_step_into_2,
                           ui->action_step_over_2, ui->action_step_out_2})
            a->setEnabled(on);
    });
    connect(session, &DebugSession::showPause, this, &MainWindow::showPause);
    connect(session, &DebugSession::removeArrow, this, [this] { center->removeArrow(true); });
    connect(session, &DebugSession::treeChanged, this, &MainWindow::refreshView);
    connect(session, &DebugSession::errorLine, this, [this](const QString& text) { appendMessage(text + "\n"); });
    connect(session, &DebugSession::engineErrors, this, [this] { dock5->showEngineErrors(); });
    connect(session, &DebugSession::showErrorPosition, this, &MainWindow::showErrorPosition);
    connect(session, &DebugSession::appendMessage, this, &MainWindow::appendMessage);
    connect(session, &DebugSession::consoleMessage, this, &MainWindow::slMessage);
    connect(session, &DebugSession::finished, this, [this] {
        if (exiting)
            finishExit();
    });

    auto join = [this](QAction* a, auto slot) { connect(a, &QAction::triggered, this, slot); };
    join(ui->action_step_into, &MainWindow::slStepInto);
    join(ui->action_step_into_2, &MainWindow::slStepInto);
    join(ui->action_step_over, &MainWindow::slStepOver);
    join(ui->action_step_over_2, &MainWindow::slStepOver);
    join(ui->action_step_out, &MainWindow::slStepOut);
    join(ui->action_step_out_2, &MainWindow::slStepOut);
    join(ui->action_set_breakpoint, &MainWindow::slBreakpoint);
    setRunningState(false);
}

void MainWindow::slStartDebug()
{
    session->slStartDebug();
}

void MainWindow::slStart()
{
    session->slStart();
}

void MainWindow::slStop()
{
    session->slStop();
}

void MainWindow::slStepInto()
{
    session->slStepInto();
}

void MainWindow::slStepOver()
{
    session->slStepOver();
}

void MainWindow::slStepOut()
{
    session->slStepOut();
}

void MainWindow::slRunHere()
{
    Gitem* item = center->graphicsScene()->cursorItem;
    // With no cursor item, null is passed; the session then only resets its trace period and does
    // not run anywhere.
    session->slRunHere(item ? item->operation : nullptr);
}

void MainWindow::slBreakpoint()
{
    Gitem* item = center->graphicsScene()->cursorItem;
    // An operation under the cursor is required; block ends are refused later, inside
    // toggleBreakpoint.
    if (!item || !item->operation)
        return;
    session->toggleBreakpoint(item->operation);
    // The drawing is rebuilt so that the operation shows the new breakpoint flag.
    refreshView();
}

void MainWindow::setRunningState(bool on)
{
    running = on;
    ui->action_stop->setEnabled(on);
    ui->action_stop_2->setEnabled(on);
    // Step actions are switched off whether starting or stopping; only a pause turns them on,
    // through stepActionsEnabled(true).
    for (QAction* a : {ui->action_step_into, ui->action_step_over, ui->action_step_out, ui->action_step_into_2,
                       ui->action_step_over_2, ui->action_step_out_2})
        a->setEnabled(false);
    // While a program runs, every file and editing command is disabled, so the tree cannot change
    // under the debug thread.
    ui->menu_file->setEnabled(!on);
    ui->menu_edit->setEnabled(!on);
    for (QAction* a : {ui->action_addOperation, ui->action_addPar, ui->action_delete, ui->action_delete_2,
                       ui->action_copy_2, ui->action_paste_2, ui->action_cut_2, ui->action_save_2,
                       ui->action_save_as_2, ui->action_open_2, ui->action_create_2})
        a->setEnabled(!on);
}

void MainWindow::showPause(OperationCall* operation)
{
    // An operation with no drawn item skips the whole pause display, including the stop arrow.
    auto* item = static_cast<Gitem*>(operation->item);
    if (!item)
        return;
    GraphicsScene* scene = center->graphicsScene();
    // This is compared before setCursorItem, because afterwards the two are always equal.
    const bool cursorStays = scene->cursorItem == item;
    scene->setCursorItem(item);
    // a cursor that does not move reports no change: the docks still show the state before the run
    if (cursorStays)
        showOperationInfo(item->operation, item->parameter);
    // The 50-pixel margins keep some space around the item when the view scrolls to it.
    center->graphicsView()->ensureVisible(item, 50, 50);
    center->showArrow(operation);
}

void MainWindow::showErrorPosition()
{
    // The error position is read from the tree's cursor fields: parameter first, then operation,
    // then block. The first non-null one wins.
    RyTree* tree = ry_current_tree;
    if (!tree)
        return;
    Gitem* item = nullptr;
    auto unhide = [this](OperationCall* statement) {
        if (statement && unhideBlocksAround(statement))
            refreshView();
    };
    if (PARHEADER* p = tree->cursorParameter) {
        unhide(statementOf(p));
        // A parameter whose block has a drawn item is shown by that block's item; otherwise it is
        // shown by its own item.
        item = static_cast<Gitem*>(p->block && p->block->item ? p->block->item : p->item);
    } else if (OperationCall* o = tree->cursorOperation) {
        unhide(o);
        item = static_cast<Gitem*>(o->item);
    } else if (BLOCKHEADER* b = tree->cursorBlock) {
        // The main block has no owner parameter, so there is no statement to unhide around it.
        if (b->ownerParameter)
            unhide(statementOf(b->ownerParameter));
        item = static_cast<Gitem*>(b->item);
    }
    if (!item)
        return;
    center->graphicsScene()->setCursorItem(item);
    center->graphicsView()->ensureVisible(item, 50, 50);
}
