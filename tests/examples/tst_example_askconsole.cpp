// The bundled example "askconsole" in the real program: its program asks the
// user through a message box and logs to the system console. The user runs
// the scheme with the Run/Hold button, answers Yes the first time and No the
// second (the scheme holds by itself when the program ends); then opens the
// program from the block's menu in the source editor and compiles it there,
// and runs it under the debugger to a breakpoint and on to its end.

#include "exampleapp.h"

namespace {

const QString question = QStringLiteral("Вывести в консоль квадраты чисел от 1 до 5?");
const QString finished = QStringLiteral("Опрос окончен");
const QString yesLog = QStringLiteral("Опрос начат\n1 * 1 = 1\n2 * 2 = 4\n3 * 3 = 9\n4 * 4 = 16\n5 * 5 = 25\nОпрос окончен\n");
const QString noLog = QStringLiteral("Опрос начат\nПользователь отказался\nОпрос окончен\n");

} // namespace

class TstExampleAskConsole : public QObject {
    Q_OBJECT

private slots:
    void askAndLog()
    {
        ExampleApp app({{"askconsole"},
                        {"rycontrolinterface", "askvalue", "ryhostconsole", "hostconsole", "rysrceditor"},
                        {"ry_controlinterface", "ry_askvalue", "ry_hostconsole"},
                        true});
        QVERIFY2(app.start(), qPrintable(app.messages()));

        // Yes: the squares; the closing box is answered OK.
        app.command("answer|" + question + "|16384");
        app.command("answer|" + finished + "|1024");
        app.command("click|schemeRunHold");
        QTRY_VERIFY2_WITH_TIMEOUT(app.report("systemconsole").contains(yesLog),
                                  qPrintable(app.report("systemconsole") + " / " + app.messages()), 30000);
        QCOMPARE(app.report("boxes"), question + "|" + finished);

        // The scheme holds by itself once the program has ended; run again and answer No.
        QTRY_COMPARE_WITH_TIMEOUT(app.widget("schemeRunHold"), QStringLiteral("off"), 10000);
        app.command("answer|" + question + "|65536");
        app.command("click|schemeRunHold");
        QTRY_VERIFY2_WITH_TIMEOUT(app.report("systemconsole").contains(noLog),
                                  qPrintable(app.report("systemconsole")), 30000);
        QCOMPARE(app.report("boxes"), QStringList({question, finished, question, finished}).join('|'));

        // The block's menu opens its program in the source editor, which compiles it.
        QTRY_COMPARE_WITH_TIMEOUT(app.widget("schemeRunHold"), QStringLiteral("off"), 10000);
        app.compileInEditor(32570, 32570);
        QVERIFY(QFile::exists(app.programs("askconsole.0.cp")));

        // Under the debugger from the block's menu: a breakpoint on the first
        // statement, where the cursor stands; the run pauses there and goes on
        // to its end when continued, asking and logging as before.
        app.command("answer|" + question + "|16384");
        app.debugToBreakpoint(32570, 32570, "trigger|action_start_debug");
        const int logged = app.report("systemconsole").size();
        app.continueDebugging();
        QTRY_VERIFY2_WITH_TIMEOUT(app.debugEnded(), qPrintable(app.report("debugger") + " / " + app.messages()), 20000);
        QVERIFY2(app.report("systemconsole").mid(logged).contains(yesLog), qPrintable(app.report("systemconsole")));
        QVERIFY2(app.messageBoxes().isEmpty(), qPrintable(app.messageBoxes().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TstExampleAskConsole)
#include "tst_example_askconsole.moc"
