// Watches in the debugger window: a loop variable read at each pause, shown
// read-only with its last value while the program runs on, written back when
// edited during a pause, and forgotten when the program is replaced.
#include "debuggerwindow.h"

class WatchWindowTest : public QObject {
    Q_OBJECT

    DebuggerWindow w;

    QTableWidgetItem* value() { return w.watches()->item(0, 2); }
    bool editable(QTableWidgetItem* item) { return item && (item->flags() & Qt::ItemIsEditable); }

private slots:
    void initTestCase() { QVERIFY(w.start()); }

    void loopVariableAtEachPause()
    {
        w.open("loop.ry");
        w.focusView();
        w.key(Qt::Key_Right);
        w.call("slWatch");
        QCOMPARE(w.watches()->rowCount(), 1);
        QCOMPARE(w.watches()->item(0, 0)->text(), QString("i"));
        QCOMPARE(w.watches()->item(0, 1)->text(), QString("int"));
        // no value before the run: a disabled row with an empty value
        QCOMPARE(value()->text(), QString());
        QVERIFY(!(value()->flags() & Qt::ItemIsEnabled));

        // a breakpoint on the puts inside the loop
        w.key(Qt::Key_Home);
        for (int i = 0; i < 6 && w.operationAtCursor() != "Название: puts"; ++i)
            w.key(Qt::Key_Down);
        QCOMPARE(w.operationAtCursor(), QString("Название: puts"));
        w.action("action_set_breakpoint")->trigger();
        w.action("action_start_debug")->trigger();
        QVERIFY(w.messagesContain("Остановка перед операцией puts"));
        QCOMPARE(value()->text(), QString("0"));
        QVERIFY(editable(value()));
        // the parameters at the call: the constant shown, read-only
        auto* call = w.dock("Dock4")->findChild<QTableWidget*>();
        QCOMPARE(call->rowCount(), 2);
        QCOMPARE(call->item(0, 0)->text(), QString(".константа."));
        QCOMPARE(call->item(0, 2)->text(), QString("i"));
        QVERIFY(!editable(call->item(0, 2)));
        // the pause stopped where the cursor already stood: the call's values are shown all the same
        QCOMPARE(call->item(1, 0)->text(), QString(".возврат."));
        QCOMPARE(call->item(1, 2)->text(), QString("0"));
        // no new program under the paused one
        bool created = true;
        QMetaObject::invokeMethod(w.window, "slCreateFile", Q_RETURN_ARG(bool, created));
        QVERIFY(!created);
        QCOMPARE(w.watches()->rowCount(), 1);
        // nor the open program read again under it: the reload button stays enabled
        w.action("action_reload")->trigger();
        QCOMPARE(w.watches()->rowCount(), 1);
        QCOMPARE(value()->text(), QString("0"));

        // resumed: the last value stays, read-only, until the next pause reads 1
        w.action("action_start_debug")->trigger();
        QCOMPARE(value()->text(), QString("0"));
        QVERIFY(!editable(value()));
        QVERIFY(w.messagesContain("Остановка перед операцией puts", 2));
        QCOMPARE(value()->text(), QString("1"));
        QVERIFY(editable(value()));

        // an edited value is written into the variable: the paused puts prints
        // the value converted before the pause, then the loop skips i = 2
        value()->setText("2");
        QCOMPARE(value()->text(), QString("2"));
        w.action("action_set_breakpoint")->trigger();
        const QString output = w.run();
        QVERIFY2(output.contains("i 1 \ni 3 \nend 4 \n"), qPrintable(output));

        // a new program forgets the watches
        w.call("slCreateFile");
        QCOMPARE(w.watches()->rowCount(), 0);
        w.key(Qt::Key_Right);
        QCOMPARE(w.watches()->rowCount(), 0);
    }

    void cleanupTestCase() { w.stop(); }
};

QTEST_MAIN(WatchWindowTest)
#include "tst_debugger_watchwindow.moc"
