// Running programs under the debugger: breakpoints, the step commands, stop,
// trace and the engine output, driven as the window drives them.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "debugsession.h"

namespace {

const QString fixtures = QStringLiteral(DEBUGGER_FIXTURES);

OperationCall* statementAt(BLOCKHEADER* block, int n)
{
    OperationCall* s = block->firstStatement;
    while (n-- > 0 && !isBlockEnd(s))
        s = s->next;
    return s;
}

// The first block-constant parameter of a statement.
BLOCKHEADER* blockOf(OperationCall* statement)
{
    for (PARHEADER* p = statement->firstParameter; p && !isEndParameter(p); p = p->next)
        if (p->block)
            return p->block;
    return nullptr;
}

} // namespace

class RunTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<RyTree> tree;
    std::unique_ptr<DebugSession> session;
    QString output;
    int pauses = 0;
    int starts = 0;
    int errors = 0;

    OperationCall* loopStatement() { return statementAt(tree->root, 2); }
    BLOCKHEADER* loopBlock() { return blockOf(loopStatement()); }
    // The cell of the loop variable: the for statement's first parameter.
    VALCELL* loopVariable() { return parameterValue(loopStatement()->firstParameter); }

    void load(const QString& name)
    {
        session.reset();
        tree.reset();
        QVERIFY(QFile::copy(fixtures + "/" + name, dir.filePath(name)) || QFile::exists(dir.filePath(name)));
        tree = std::make_unique<RyTree>(dir.filePath(name).toLocal8Bit().constData(), nullptr);
        QVERIFY(!tree->loadFailed());
        session = std::make_unique<DebugSession>();
        output.clear();
        pauses = starts = errors = 0;
        connect(session.get(), &DebugSession::consoleMessage, this, [this](const QString& t) { output += t; });
        connect(session.get(), &DebugSession::refreshWatches, this, [this] { ++pauses; });
        connect(session.get(), &DebugSession::startPressed, this, [this] { ++starts; });
        connect(session.get(), &DebugSession::engineErrors, this, [this] { ++errors; });
    }

    // Waits until the program waits before an operation; returns it.
    OperationCall* nextPause()
    {
        if (!QTest::qWaitFor([this] { return session->pausedOperation() || !session->isRunning(); }, 10000))
            return nullptr;
        return session->pausedOperation();
    }

    // Waits in a real event loop: the trace's 0 ms timer must fire at once.
    bool finished()
    {
        if (!session->isRunning())
            return true;
        QSignalSpy ended(session.get(), &DebugSession::finished);
        return ended.wait(20000);
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // A breakpoint inside the loop pauses each pass; resuming does not start
    // the program again; stopping while paused ends it with code 38 before
    // the paused operation runs, frees the cells and shows no error.
    void breakpointPausesEachPassAndStopEnds()
    {
        load("loop.ry");
        OperationCall* add = statementAt(loopBlock(), 0);
        session->toggleBreakpoint(add);
        QSignalSpy shown(session.get(), &DebugSession::showPause);
        QSignalSpy messages(session.get(), &DebugSession::appendMessage);
        session->slStartDebug();
        QCOMPARE(nextPause(), add);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).value<OperationCall*>(), add);
        QCOMPARE(loopVariable()->value.i, 0);
        QVERIFY(messages.last().at(0).toString().startsWith("Остановка перед операцией ="));

        session->slStartDebug();
        QCOMPARE(nextPause(), add);
        QCOMPARE(loopVariable()->value.i, 1);
        QCOMPARE(starts, 1);
        QCOMPARE(output, QString("i 0 \n"));

        QSignalSpy stops(session.get(), &DebugSession::stopPressed);
        session->slStop();
        QVERIFY(finished());
        QCOMPARE(stops.count(), 1);
        QCOMPARE(ry_state.error_code, 38);
        QCOMPARE(ry_state.stop_flag.load(), 0);
        QVERIFY(loopVariable()->flags & RY_CELL_FREE);
        QCOMPARE(output, QString("i 0 \n"));
        QCOMPARE(errors, 0);
        QVERIFY(messages.last().at(0).toString().startsWith("Программа завершена в "));
        QVERIFY(!session->pausedOperation());
    }

    // Step into stops before the very next operation, nested ones included;
    // step over stops at the next statement of the block; step out leaves
    // the loop and stops at the statement after it.
    void stepping()
    {
        load("loop.ry");
        OperationCall* add = statementAt(loopBlock(), 0);
        OperationCall* print = statementAt(loopBlock(), 1);
        session->toggleBreakpoint(print);
        session->slStartDebug();
        QCOMPARE(nextPause(), print);

        session->slStepInto();
        OperationCall* nested = nextPause();
        QVERIFY(nested);
        QVERIFY(nested->ownerParameter);
        QCOMPARE(statementOf(nested->ownerParameter), add);
        QCOMPARE(loopVariable()->value.i, 1);

        session->slStepOver();
        QCOMPARE(nextPause(), print);
        QCOMPARE(loopVariable()->value.i, 1);

        session->toggleBreakpoint(print);
        QVERIFY(!print->breakpoint);
        session->slStepOut();
        OperationCall* after = statementAt(tree->root, 3);
        QCOMPARE(nextPause(), after);
        QCOMPARE(output, QString("i 0 \ni 1 \ni 2 \ni 3 \n"));

        session->slStepOut();  // in the main block: runs on to the end
        QVERIFY(finished());
        QCOMPARE(ry_state.error_code, 0);
        QCOMPARE(output, QString("i 0 \ni 1 \ni 2 \ni 3 \nend 6 \n"));
        QCOMPARE(starts, 1);
    }

    // Run to an operation starts the program and stops there; F6 on the last
    // statement of the loop's body stops at the next statement wherever it is.
    void runHereAndStepOverBlockEnd()
    {
        load("loop.ry");
        OperationCall* print = statementAt(loopBlock(), 1);
        session->slRunHere(print);
        QCOMPARE(nextPause(), print);
        session->slStepOver();
        QCOMPARE(nextPause(), statementAt(loopBlock(), 0));
        QCOMPARE(loopVariable()->value.i, 1);
        session->slStop();
        QVERIFY(finished());
        QCOMPARE(ry_state.error_code, 38);
    }

    // F6 on the last statement of the loop's body in its last pass stops at
    // the statement after the loop.
    void stepOverTheLastPassLeavesTheLoop()
    {
        load("loop.ry");
        OperationCall* print = statementAt(loopBlock(), 1);
        session->toggleBreakpoint(print);
        session->slStartDebug();
        for (int pass = 0; pass < 3; ++pass) {
            QCOMPARE(nextPause(), print);
            session->slStartDebug();
        }
        QCOMPARE(nextPause(), print);
        QCOMPARE(loopVariable()->value.i, 3);
        session->toggleBreakpoint(print);
        session->slStepOver();
        QCOMPARE(nextPause(), statementAt(tree->root, 3));
        QCOMPARE(output, QString("i 0 \ni 1 \ni 2 \ni 3 \n"));
        session->slStartDebug();
        QVERIFY(finished());
        QCOMPARE(output, QString("i 0 \ni 1 \ni 2 \ni 3 \nend 6 \n"));
    }

    // Run to a statement the program has already passed: it runs to its end,
    // and the next run is not stopped there.
    void unreachedTargetDoesNotStopTheNextRun()
    {
        load("loop.ry");
        OperationCall* print = statementAt(loopBlock(), 1);
        session->toggleBreakpoint(print);
        session->slStartDebug();
        QCOMPARE(nextPause(), print);
        session->toggleBreakpoint(print);
        session->slRunHere(statementAt(tree->root, 1));
        QVERIFY(finished());
        QCOMPARE(ry_state.error_code, 0);
        QSignalSpy shown(session.get(), &DebugSession::showPause);
        session->slStartDebug();
        QVERIFY(finished());
        QCOMPARE(ry_state.error_code, 0);
        QCOMPARE(shown.count(), 0);
        QCOMPARE(output.count("end 6"), 2);
    }

    // A breakpoint on a nested operation stops a step that has a target
    // before the target is reached; without it the same step stops at the
    // target statement.
    void nestedBreakpointStopsAStepWithATarget()
    {
        load("loop.ry");
        OperationCall* add = statementAt(loopBlock(), 0);
        OperationCall* print = statementAt(loopBlock(), 1);
        OperationCall* sum = add->firstParameter->next->nested;  // n + i
        QVERIFY(sum && sum->ownerParameter);
        session->toggleBreakpoint(print);
        session->toggleBreakpoint(sum);
        session->slStartDebug();
        QCOMPARE(nextPause(), sum);
        session->slStartDebug();
        QCOMPARE(nextPause(), print);
        session->slStepOver();  // last statement of the body: the next statement is the target
        QCOMPARE(nextPause(), sum);
        QCOMPARE(loopVariable()->value.i, 1);
        session->toggleBreakpoint(sum);
        session->slStepOver();
        QCOMPARE(nextPause(), print);
        session->slStepOver();
        QCOMPARE(nextPause(), add);
        QCOMPARE(loopVariable()->value.i, 2);
        session->slStop();
        QVERIFY(finished());
        QCOMPARE(ry_state.error_code, 38);
    }

    // A trace through a hidden block does not wait for its operations and
    // does not leave the debug thread waiting for a lost wake-up.
    void traceThroughHiddenBlock()
    {
        load("trace.ry");
        loopBlock()->hidden = 1;
        QSignalSpy shown(session.get(), &DebugSession::showPause);
        session->slStart();
        QCOMPARE(session->stepPeriod(), DebugSession::tracePeriod);
        const bool ended = finished();
        QVERIFY2(ended, qPrintable(QString("%1 pauses, %2 shown").arg(pauses).arg(shown.count())));
        QCOMPARE(ry_state.error_code, 0);
        QCOMPARE(output, QString("sum 12502500 \n"));
        QVERIFY2(pauses >= 10000, qPrintable(QString::number(pauses)));
        QVERIFY(shown.count() < 10);
        QCOMPARE(session->stepPeriod(), 0);
    }

    // A run that fails: the operation it failed at becomes the tree's error
    // position once the run has ended, and the error is shown.
    void failedRunMarksItsOperation()
    {
        load("failing.ry");
        QSignalSpy position(session.get(), &DebugSession::showErrorPosition);
        session->slStartDebug();
        QVERIFY(finished());
        QCOMPARE(ry_state.error_code, 35);
        QCOMPARE(errors, 1);
        QCOMPARE(position.count(), 1);
        OperationCall* divide = tree->cursorOperation;
        QVERIFY(divide);
        QVERIFY(divide->ownerParameter);
        QCOMPARE(statementOf(divide->ownerParameter), statementAt(tree->root, 2));
        QVERIFY(!tree->cursorParameter && !tree->cursorBlock);
        QCOMPARE(output, QString());
    }

    // A run that fails at once is reported once, and the free busy report
    // comes only with its end: while it runs, its thread alone writes the
    // engine's error code.
    void runFailingAtOnceIsReportedOnce()
    {
        load("failing.ry");
        QSignalSpy busy(session.get(), &DebugSession::busy);
        for (int start = 0; start < 500; ++start) {
            busy.clear();
            errors = 0;
            session->slStartDebug();
            QVERIFY(finished());
            QList<int> states;
            for (const QList<QVariant>& report : std::as_const(busy))
                states << report.at(1).toInt();
            QCOMPARE(states, QList<int>({2, 0, 5, 0}));
            QCOMPARE(errors, 1);
        }
    }

    // A program with unbound parameters does not start.
    void unboundParametersRefuseTheRun()
    {
        load("loop.ry");
        session->unboundCount = [] { return 2; };
        QSignalSpy refused(session.get(), &DebugSession::unboundRefused);
        QSignalSpy lines(session.get(), &DebugSession::errorLine);
        session->slStartDebug();
        QCOMPARE(refused.count(), 1);
        QCOMPARE(lines.at(0).at(0).toString(),
                 QString("Запуск невозможен. Есть не привязанные параметры, в количестве: 2"));
        QVERIFY(!session->isRunning());
    }

    // Output printed from the GUI thread while the program waits arrives at
    // once, without a queued call to its own thread.
    void outputFromTheGuiThreadDuringARun()
    {
        load("loop.ry");
        session->toggleBreakpoint(statementAt(loopBlock(), 0));
        session->slStartDebug();
        QVERIFY(nextPause());
        ry_print("from the window\n");
        QCOMPARE(output, QString("from the window\n"));
        // destroying a session with a paused program stops and resumes it first
        session.reset();
        QCOMPARE(ry_state.stop_flag.load(), 0);
    }
};

QTEST_GUILESS_MAIN(RunTest)
#include "tst_debugger_run.moc"
