// The run and step commands of the debugger window: starting the program on
// the debug thread, pausing, stepping into, over and out of blocks, running to
// an operation, tracing and stopping. The window joins its actions to these
// slots and shows what the signals report; the session itself touches no
// widget, so it runs the same inside the window and in a test.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "debugthread.h"

class DebugSession : public QObject {
    Q_OBJECT

public:
    explicit DebugSession(QObject* parent = nullptr);
    // Stops a running program and resumes it before waiting for its end.
    ~DebugSession() override;

    // What the window tells the session: the unbound parameters counted by
    // its last refresh and the name of the open program.
    std::function<int()> unboundCount = [] { return 0; };
    std::function<QString()> programName = [] { return QString(); };

    bool isRunning() const { return running; }
    OperationCall* pausedOperation() const { return paused; }
    int stepPeriod() const { return period; }
    DebugThread* thread() const { return debugThread; }

    // The trace's pause at each shown operation, 100 ms unless changed.
    static constexpr int tracePeriod = 100;

public slots:
    void slStartDebug();
    void slStart();
    void slStep();
    void slStepInto();
    void slStepOver();
    void slStepOut();
    void slRunHere(OperationCall* operation);
    void slStop();
    void toggleBreakpoint(OperationCall* operation);

signals:
    void startPressed();
    void stopPressed();
    void debugRun(bool running);
    void busy(QString text, int state);
    // Running state: the window enables the stop actions and disables editing.
    void runningChanged(bool running);
    void stepActionsEnabled(bool enabled);
    // The program waits before this operation: make it the cursor item, scroll
    // to it and place the stop arrow.
    void showPause(OperationCall* operation);
    void removeArrow();
    // Blocks were unhidden around a pause: the drawing must be rebuilt.
    void treeChanged();
    void unboundRefused();
    void errorLine(QString text);
    void engineErrors();
    // The tree's error position is set: show it.
    void showErrorPosition();
    void refreshWatches();
    void appendMessage(QString text);
    // Program output; also given directly when the GUI thread prints.
    void consoleMessage(QString text);
    void sigSendNextSlot(OperationCall* operation);
    void finished();

private slots:
    void slDebugPause(OPERHEADER* record);
    void slDebugFinished();
    void slConsoleMessage(QString text);

private:
    bool resumeExecution(bool step);
    OperationCall* statementAfterPause() const;
    // Sets the stop target and runs on (or starts) until it is reached.
    void runTo(OperationCall* target);
    void runToStatement(OperationCall* next);
    void compileAndRun();
    void startThread();
    bool insideHiddenBlock(OperationCall* operation) const;

    DebugThread* debugThread = nullptr;
    QTimer traceTimer;
    OperationCall* paused = nullptr;
    bool running = false;
    bool closing = false;
    int period = 0;
};

// Shows every hidden block around an operation (its block-constant cell
// forgets the hidden flag too); true when any was hidden.
bool unhideBlocksAround(OperationCall* operation);
