// A program edited in the debugger window from the keyboard and the item menu
// (insert, delete, move, copy and paste, with the candidate lists called
// directly) runs and prints; an unbound parameter refuses the run and takes
// the cursor.
#include "debuggerwindow.h"

class EditWindowTest : public QObject {
    Q_OBJECT

    DebuggerWindow w;

private slots:
    void initTestCase() { QVERIFY(w.start()); }

    void editedProgramRunsAndPrints()
    {
        const QString path = w.open("editrun.ry");
        QCOMPARE(w.operationAtCursor(), QString("Название: int"));
        // move: Down to the first puts, copy it, Down to the second, paste before it
        w.focusView();
        w.key(Qt::Key_Down);
        QCOMPARE(w.operationAtCursor(), QString("Название: puts"));
        w.key(Qt::Key_Insert, Qt::ControlModifier);
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Insert, Qt::ShiftModifier);
        // the cursor stays on the statement pasted before: delete it from its item menu
        QCOMPARE(w.operationAtCursor(), QString("Название: puts"));
        QMenu* menu = w.itemMenu(1);
        QCOMPARE(w.entries(menu), QStringList({"Копировать", "Вставить", "Вырезать", "Удалить", "Точка останова",
                                               "Выполнить до этой операции"}));
        QVERIFY(w.pick(menu, "Удалить"));
        QCOMPARE(w.operationAtCursor(), QString("Фантом"));
        // insert at the block end through the candidate list
        w.fill(0);
        QVERIFY(w.choices().contains("puts"));
        QVERIFY(w.apply("puts", true, 0));
        QVERIFY(w.apply("done", true, 3));
        // a parameter after the bound constant from the item menu, bound to the variable
        w.key(Qt::Key_Left);
        menu = w.itemMenu(3);
        QVERIFY(w.entries(menu).contains("Вставить пустой параметр"));
        QVERIFY(w.pick(menu, "Вставить пустой параметр"));
        w.fill(0);
        QVERIFY2(w.choices().startsWith("a int"), qPrintable(w.choices().join('|')));
        QVERIFY(w.apply("a int", true, 0));
        QCOMPARE(w.savedSource(path), QString("    int a 1 ;\n    puts \"a\" a ;\n    puts \"a\" a ;\n"
                                              "    puts \"done\" a ;\n"));
        QVERIFY(w.action("action_start_debug")->isEnabled());
        QVERIFY(w.run().contains("a 1 \na 1 \ndone 1 \n"));
    }

    // A new statement with its parameter left unbound: the run is refused with
    // the count, the cursor goes to the parameter, and text typed there binds it.
    void unboundParameterRefusesTheRun()
    {
        w.focusView();
        w.key(Qt::Key_End);
        w.key(Qt::Key_Down);
        QCOMPARE(w.operationAtCursor(), QString("Фантом"));
        QVERIFY(w.apply("puts", false, 0));
        QVERIFY(!w.action("action_start_debug")->isEnabled());
        w.call("slStartDebug");
        QVERIFY(w.messages().contains("Запуск невозможен. Есть не привязанные параметры, в количестве: 1"));
        w.focusView();
        w.type("\"");
        QCOMPARE(w.window->focusWidget(), static_cast<QWidget*>(w.choiceLine()));
        w.type("x y\"");
        QVERIFY(w.action("action_start_debug")->isEnabled());
        QVERIFY(w.run().contains("done 1 \nx y \n"));
    }

    // Keys of the program view: Shift+Down twice selects the next two
    // statements and Delete removes exactly those; Alt+Down past the last
    // unbound parameter says so; Ctrl+Space turns an infix operation prefix.
    void viewKeys()
    {
        const QString path = w.open("keys.ry");
        w.focusView();
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Down);
        QCOMPARE(w.operationAtCursor(), QString("Название: puts"));
        w.key(Qt::Key_Down, Qt::ShiftModifier);
        w.key(Qt::Key_Down, Qt::ShiftModifier);
        w.action("action_delete")->trigger();
        w.key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(w.messages().endsWith("Далее нет не привязанных параметров\n"));
        w.key(Qt::Key_Home);
        w.key(Qt::Key_Down);
        auto* parameters = w.dock("Dock4")->findChild<QTableWidget*>();
        for (int i = 0; i < 6 && !(w.operationAtCursor() == "Название: +" && parameters->currentRow() < 0); ++i)
            w.key(Qt::Key_Right);
        QCOMPARE(w.operationAtCursor(), QString("Название: +"));
        w.key(Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(w.savedSource(path), QString("    int a 1 ;\n    a = ( + a 1 ) ;\n    puts \"a\" a ;\n"));
        QVERIFY(w.run().contains("a 2 \n"));
    }

    // Every picture the form names is there, and the tool bar shows pictures.
    void toolBarIcons()
    {
        QStringList missing;
        for (QAction* a : w.window->findChildren<QAction*>())
            if (a->objectName().endsWith("_2") || a->objectName() == "action_reload")
                if (a->icon().pixmap(24, 24).isNull())
                    missing << a->objectName();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
        QVERIFY(!w.window->windowIcon().pixmap(24, 24).isNull());
        QCOMPARE(w.window->findChild<QToolBar*>()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    void cleanupTestCase() { w.stop(); }
};

QTEST_MAIN(EditWindowTest)
#include "tst_debugger_editwindow.moc"
