// The choice dock: a program typed into an empty tree runs and prints; the
// filter, the escapes of a string constant and the dock's keys; what each
// choice mode offers and what a typed text binds to.
#include <QGraphicsItem>
#include <QGraphicsScene>

#include "debuggerwindow.h"

class ChoiceWindowTest : public QObject {
    Q_OBJECT

    DebuggerWindow w;

    void newProgram()
    {
        w.call("slCreateFile");
        w.focusView();
    }

    // Keys by script: "<Esc>", "<Bs>", "<Down>", "<Ret>" name keys, anything else is typed.
    void play(const QString& script)
    {
        for (const QString& token : script.split('|', Qt::SkipEmptyParts)) {
            if (token == "<Esc>")
                w.key(Qt::Key_Escape);
            else if (token == "<Bs>")
                w.key(Qt::Key_Backspace);
            else if (token == "<Down>")
                w.key(Qt::Key_Down);
            else if (token == "<Ret>")
                w.key(Qt::Key_Return);
            else
                w.type(token);
        }
    }

    QTableWidget* parameters() { return w.dock("Dock4")->findChild<QTableWidget*>(); }

    // The cursor on parameter j of statement k of the opened fixture.
    bool toParameter(int k, int j)
    {
        w.focusView();
        w.key(Qt::Key_Home);
        for (int i = 0; i < k; ++i)
            w.key(Qt::Key_Down);
        for (int i = 0; i < 12; ++i) {
            if (parameters()->currentRow() == j)
                return true;
            w.key(Qt::Key_Right);
        }
        return false;
    }

private slots:
    void initTestCase() { QVERIFY(w.start()); }

    // "int n 7; puts "n" n;" typed key by key from the empty program.
    void typedProgramRunsAndPrints()
    {
        newProgram();
        QCOMPARE(w.operationAtCursor(), QString("Фантом"));
        w.type("int");
        QCOMPARE(w.window->focusWidget(), static_cast<QWidget*>(w.choiceLine()));
        QCOMPARE(w.choices().value(0), QString("int"));
        // a space applies the first candidate (or the text) and moves on;
        // Return in the line applies and stays; Return in the view goes to the next statement
        w.type(" n 7");
        w.key(Qt::Key_Return);
        w.key(Qt::Key_Return);
        QCOMPARE(w.operationAtCursor(), QString("Фантом"));
        // the closing quote applies the string and moves on to the next place
        w.type("puts \"n\"n ");
        QVERIFY(w.action("action_start_debug")->isEnabled());
        QVERIFY2(w.run().contains("n 7 \n"), qPrintable(w.messages()));
    }

    void filterAndEscapes_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("shown");  // the first entries shown; "*" alone: every candidate
        QTest::addColumn<bool>("lineFocused");
        const QString quote = "\"новая константная строка\"";
        const QStringList escapes{"`", "\"", "\\", ";", "(", ")", "/", "{", "}", "0", "n", "r", "t", "v", "b", "f"};
        QTest::newRow("entries beginning with the text") << "" << "par" << "par" << QStringList{"par@"} << true;
        QTest::newRow("empty filter shows all") << "" << "pa|<Bs>|<Bs>" << "" << QStringList{"*"} << true;
        QTest::newRow("point dropped at an operation") << "" << "p|." << "p" << QStringList{"par@", "puts"} << true;
        QTest::newRow("point kept in a value") << "puts " << "1|.|5" << "1.5" << QStringList{} << true;
        QTest::newRow("backslash offers the escapes") << "puts |\"" << "\\" << "\\" << escapes << true;
        QTest::newRow("Return on an escape inserts it")
            << "puts |\"" << "\\|<Down>|<Down>|<Down>|<Down>|<Down>|<Down>|<Down>|<Down>|<Down>|<Down>|<Down>|<Ret>"
            << "\\n" << QStringList{quote} << true;
        QTest::newRow("special character escaped") << "puts |\"" << "a;" << "a\\;" << QStringList{} << true;
        QTest::newRow("Backspace takes the pair") << "puts |\"" << "a;|<Bs>" << "a" << QStringList{} << true;
        QTest::newRow("Escape drops a trailing backslash")
            << "puts |\"" << "a\\|<Esc>" << "a" << QStringList{quote} << true;
        QTest::newRow("Escape closes the choice") << "puts |\"" << "a|<Esc>" << "" << QStringList{} << false;
    }

    void filterAndEscapes()
    {
        QFETCH(QString, setup);
        QFETCH(QString, keys);
        QFETCH(QString, line);
        QFETCH(QStringList, shown);
        QFETCH(bool, lineFocused);
        newProgram();
        w.fill(0);
        const int all = int(w.choices().size());
        play(setup);
        play(keys);
        QCOMPARE(w.choiceLine()->text(), line);
        if (shown == QStringList{"*"})
            QCOMPARE(int(w.choices().size()), all);
        else
            QCOMPARE(w.choices().mid(0, int(shown.size())), shown);
        QCOMPARE(w.window->focusWidget() == w.choiceLine(), lineFocused);
    }

    // What the candidate list offers at a place, by mode.
    void choiceModes_data()
    {
        QTest::addColumn<int>("statement");
        QTest::addColumn<int>("parameter");  // in mode 5 the operation's name before it
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("first");
        // variables nearest first, then literals, then value-returning operations
        QTest::newRow("value: variables, then literals") << 2 << 1 << 0 << QStringList{"v[] int", "a int", "FALSE bool"};
        QTest::newRow("block: a new block first") << 5 << 4 << 0 << QStringList{"{новый блок}"};
        QTest::newRow("string constant") << 4 << 0 << 3 << QStringList{"\"новая константная строка\""};
        QTest::newRow("typed value: nothing offered") << 2 << 1 << 2 << QStringList{};
        QTest::newRow("declared name: nothing before the variable") << 3 << 0 << 0 << QStringList{};
        QTest::newRow("replacement keeps the descriptors") << 4 << 0 << 5 << QStringList{"puts"};
    }

    void choiceModes()
    {
        QFETCH(int, statement);
        QFETCH(int, parameter);
        QFETCH(int, mode);
        QFETCH(QStringList, first);
        w.open("choice.ry");
        QVERIFY(toParameter(statement, parameter));
        if (mode == 5)
            w.key(Qt::Key_Left);
        w.fill(mode);
        const QStringList offered = w.choices();
        if (mode == 5) {
            QVERIFY(offered.contains("puts"));
            QVERIFY(!offered.contains("int") && !offered.contains("fileputs"));
            return;
        }
        QCOMPARE(offered.mid(0, int(first.size())), first);
        if (first.isEmpty())
            QVERIFY2(offered.isEmpty(), qPrintable(offered.join('|')));
    }

    // Only variables whose type fits the place are offered: none of the int
    // variables where a block must stand, both where an int may.
    void onlyFittingVariablesAreOffered()
    {
        w.open("choice.ry");
        QVERIFY(toParameter(5, 4));
        w.fill(0);
        QStringList offered = w.choices();
        QVERIFY2(!offered.isEmpty() && !offered.contains("a int") && !offered.contains("v[] int"),
                 qPrintable(offered.join('|')));
        QVERIFY(toParameter(4, 0));
        w.fill(0);
        offered = w.choices();
        QVERIFY2(offered.contains("a int") && offered.contains("v[] int"), qPrintable(offered.join('|')));
    }

    // A text applied at a place: whether it binds and what the program then reads.
    void bindingOutcomes_data()
    {
        QTest::addColumn<int>("statement");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("source");  // the statement's line afterwards
        QTest::addColumn<QString>("message");
        QTest::newRow("number at an int") << 2 << 1 << "12" << 2 << true << "    a = 12 ;" << "";
        QTest::newRow("variable by label") << 2 << 1 << "a int" << 0 << true << "    a = a ;" << "";
        QTest::newRow("array element") << 2 << 1 << "v[" << 2 << true << "    a = v[ ... ] ;" << "";
        QTest::newRow("unknown name") << 2 << 1 << "abc" << 2 << false << "    a = ... ;" << "Ошибка (";
        QTest::newRow("name declared") << 3 << 0 << "abc" << 1 << true << "    int abc ;" << "";
        QTest::newRow("long name cut to 33") << 3 << 0 << QString(40, 'q') << 1 << true
                                             << "    int " + QString(33, 'q') + " ;" << "";
        QTest::newRow("value before the variable") << 3 << 0 << "5" << 1 << false << "    int ... ;"
                                                   << "Тип параметра еще не определен, привязка невозможна.";
        QTest::newRow("literal") << 2 << 1 << "FALSE bool" << 0 << true << "    a = FALSE ;" << "";
        QTest::newRow("new block") << 5 << 4 << "{новый блок}" << 0 << true << "    for a 0 1 1 " << "";
    }

    void bindingOutcomes()
    {
        QFETCH(int, statement);
        QFETCH(int, parameter);
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, bound);
        QFETCH(QString, source);
        QFETCH(QString, message);
        const QString path = w.open("choice.ry");
        QVERIFY(toParameter(statement, parameter));
        const int before = int(w.messages().size());
        QCOMPARE(w.apply(text, true, mode), bound);
        const QStringList lines = w.savedSource(path).split('\n');
        QVERIFY2(lines.value(statement).startsWith(source), qPrintable(lines.join('\n')));
        if (!message.isEmpty())
            QVERIFY2(w.messages().mid(before).contains(message), qPrintable(w.messages().mid(before)));
    }

    // Ctrl+Return on a bound value offers its text for editing: a constant
    // takes a new value, a declared variable a new name (its uses follow).
    void editBoundValue_data()
    {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("source");
        QTest::newRow("constant") << 1 << "1" << "5" << "    int a 5 ;\n    int v[ 3 ] ;\n    a = ... ;";
        QTest::newRow("variable") << 0 << "a" << "b" << "    int b 1 ;\n    int v[ 3 ] ;\n    b = ... ;";
    }

    void editBoundValue()
    {
        QFETCH(int, parameter);
        QFETCH(QString, offered);
        QFETCH(QString, typed);
        QFETCH(QString, source);
        const QString path = w.open("choice.ry");
        QVERIFY(toParameter(0, parameter));
        w.key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(w.choiceLine()->text(), offered);
        w.choiceLine()->selectAll();
        w.type(typed);
        w.key(Qt::Key_Return);
        QVERIFY2(w.savedSource(path).startsWith(source), qPrintable(w.savedSource(path)));
    }

    // A replacement chosen for an operation inside an expression takes its place
    // and keeps its operands, as one chosen for a statement does.
    void nestedOperationIsReplaced()
    {
        const QString path = w.open("nested.ry");
        // A click on the inner operation's sign puts the cursor on it, as a user does.
        QGraphicsView* view = w.view();
        bool offered = false;
        for (QGraphicsItem* item : view->scene()->items()) {
            const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            if (w.operationAtCursor() != QString("Название: *") || parameters()->currentRow() != -1)
                continue;
            w.fill(5);
            if ((offered = w.choices().contains("+")))
                break;
        }
        QVERIFY(offered);
        QVERIFY(w.apply("+", false, 5));
        const QString saved = w.savedSource(path);
        QVERIFY2(saved.contains("a = ( a + b ) ;"), qPrintable(saved));
    }

    // "12" at a str parameter binds a float constant.
    void numberAtStrIsFloat()
    {
        w.open("choice.ry");
        QVERIFY(toParameter(4, 0));
        QVERIFY(w.apply("12", false, 2));
        QVERIFY(toParameter(4, 0));
        QCOMPARE(parameters()->item(0, 1)->text(), QString("float"));
        QCOMPARE(parameters()->item(0, 0)->text(), QString(".константа."));
    }

    void cleanupTestCase() { w.stop(); }
};

QTEST_MAIN(ChoiceWindowTest)
#include "tst_debugger_choicewindow.moc"
