// The bundled example "testrig" in the real program: a push button on the
// instrument panel starts and holds the scheme; the program reads the panel's
// slider and list when it starts and takes their changes through its inputs,
// and shows level times factor on the LCD, the progress bar and the panel's
// console through their control blocks. Then its program is opened from the
// block's menu in the source editor and compiled there, and run under the
// debugger to a breakpoint, on, and to its end by the panel's button.

#include "exampleapp.h"

namespace {

const QString lcd = QStringLiteral("LCD-целое.0");
const QString progress = QStringLiteral("Прогресс.0");
const QString console = QStringLiteral("Мини-консоль.0");

// The example's blocks and libraries; with the source editor and the debugger
// when the program is also edited and debugged.
ExampleParts testrig(bool editAndDebug = false)
{
    ExampleParts parts{{"testrig"},
                       {"panelboard", "panelbutton", "panelslider", "panelcombo", "panellcdint", "panelprogress",
                        "panelconsole", "rycontrolinterface", "rypanelslider", "rypanelcombo", "rypanellcdint",
                        "rypanelprogress", "rypanelconsole"},
                       {"ry_controlinterface", "ry_panelslider", "ry_panelcombo", "ry_panellcdint", "ry_panelprogress",
                        "ry_panelconsole"},
                       editAndDebug};
    if (editAndDebug)
        parts.blocks << "rysrceditor";
    return parts;
}

} // namespace

class TstExampleTestRig : public QObject {
    Q_OBJECT

private slots:
    void panelDrivesTheProgram()
    {
        ExampleApp app(testrig(true));
        QVERIFY2(app.start(), qPrintable(app.messages()));
        QCOMPARE(app.widget("Кнопка.0"), QStringLiteral("off"));
        QCOMPARE(app.widget("schemeRunHold"), QStringLiteral("off"));

        // The panel's button starts the scheme: the slider's 30 times the first factor.
        app.command("click|Кнопка.0");
        QTRY_VERIFY2_WITH_TIMEOUT(app.widget(console) == QLatin1String("30 x 1 = 30"),
                                  qPrintable(app.widget(console) + " / " + app.messages()), 20000);
        QCOMPARE(app.widget("schemeRunHold"), QStringLiteral("on"));
        QCOMPARE(app.widget(lcd), QStringLiteral("30"));
        QCOMPARE(app.widget(progress), QStringLiteral("30"));

        // The list's third factor, then the slider to 40.
        app.command("choose|Список.0|2");
        QTRY_COMPARE_WITH_TIMEOUT(app.widget(lcd), QStringLiteral("150"), 10000);
        app.command("set|Движок.0|value|40");
        QTRY_COMPARE_WITH_TIMEOUT(app.widget(lcd), QStringLiteral("200"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.widget(progress), QStringLiteral("200"), 10000);
        QCOMPARE(app.widget(console), QStringLiteral("30 x 1 = 30\n30 x 5 = 150\n40 x 5 = 200"));

        // The button again holds the scheme: the program stops and the slider moves nothing.
        app.command("click|Кнопка.0");
        QTRY_COMPARE_WITH_TIMEOUT(app.widget("schemeRunHold"), QStringLiteral("off"), 10000);
        app.command("set|Движок.0|value|50");
        QTRY_COMPARE_WITH_TIMEOUT(app.widget("Движок.0"), QStringLiteral("50"), 10000);
        QTest::qWait(300);
        QCOMPARE(app.widget(lcd), QStringLiteral("200"));

        // The block's menu opens its program in the source editor, which compiles it.
        app.compileInEditor(32570, 32570);

        // Under the debugger: with its window open the panel's button starts the
        // program there; it pauses at the breakpoint on the first statement, goes
        // on when continued, and the button's hold ends the run.
        app.debugToBreakpoint(32570, 32570, "click|Кнопка.0");
        // What the program reads at its start may be a reading the busy panel
        // left unanswered; the changes on its inputs always arrive.
        app.continueDebugging();
        QTRY_COMPARE_WITH_TIMEOUT(app.widget(console).count(QLatin1Char('\n')), 3, 20000);
        app.command("choose|Список.0|1");
        app.command("set|Движок.0|value|60");
        QTRY_VERIFY2_WITH_TIMEOUT(app.widget(console).endsWith(QLatin1String("\n60 x 2 = 120")),
                                  qPrintable(app.widget(console)), 20000);
        QCOMPARE(app.widget(lcd), QStringLiteral("120"));
        app.command("click|Кнопка.0");
        QTRY_VERIFY2_WITH_TIMEOUT(app.debugEnded(), qPrintable(app.report("debugger") + " / " + app.messages()), 20000);
        QVERIFY2(app.messageBoxes().isEmpty(), qPrintable(app.messageBoxes().join('\n')));
    }

    // The panel's button shows what the scheme does, whoever switched it: the
    // main window's Run and Hold turn it, and its next click does what it shows.
    void panelButtonFollowsTheScheme()
    {
        ExampleApp app(testrig());
        QVERIFY2(app.start(), qPrintable(app.messages()));
        app.command("click|schemeRunHold");
        QTRY_VERIFY2_WITH_TIMEOUT(app.widget(console) == QLatin1String("30 x 1 = 30"),
                                  qPrintable(app.widget(console) + " / " + app.messages()), 20000);
        QCOMPARE(app.widget("Кнопка.0"), QStringLiteral("on"));

        app.command("click|schemeRunHold");
        QTRY_COMPARE_WITH_TIMEOUT(app.widget("Кнопка.0"), QStringLiteral("off"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.widget("schemeRunHold"), QStringLiteral("off"), 10000);

        app.command("click|Кнопка.0");
        QTRY_VERIFY2_WITH_TIMEOUT(app.widget(console).count(QLatin1Char('\n')) == 1,
                                  qPrintable(app.widget(console) + " / " + app.messages()), 20000);
        QCOMPARE(app.widget("schemeRunHold"), QStringLiteral("on"));
        app.command("click|Кнопка.0");
        QTRY_COMPARE_WITH_TIMEOUT(app.widget("schemeRunHold"), QStringLiteral("off"), 10000);
        QCOMPARE(app.widget("Кнопка.0"), QStringLiteral("off"));
        QVERIFY2(app.messageBoxes().isEmpty(), qPrintable(app.messageBoxes().join('\n')));
    }

    // A second program block beside the example's, whose program does not
    // compile: its refused start keeps only that block off. The example's
    // program runs whether the panel's button or Run/Hold starts the scheme,
    // both buttons show what the user asked for, and Hold stops it again.
    void refusedStartKeepsOnlyItsBlockOff()
    {
        ExampleApp app(testrig(true));
        QFile scheme(app.programs("testrig/testrig.vl11"));
        QVERIFY(scheme.open(QIODevice::ReadOnly));
        const QByteArray example = scheme.readAll();
        scheme.close();
        const QByteArray exampleBlock = " <interfaces segname=\"rycontrolinterface\" instance=\"0\"";
        QVERIFY(example.contains(exampleBlock));
        QVERIFY(scheme.open(QIODevice::WriteOnly | QIODevice::Truncate));
        scheme.write(QByteArray(example).replace(
            exampleBlock,
            " <interfaces segname=\"rycontrolinterface\" instance=\"1\" xpos=\"32560\" ypos=\"32840\"/>\n" +
                exampleBlock));
        scheme.close();
        app.setBlockSetting("testrig/rycontrolinterface.1", "SettingsDefined", true);
        app.setBlockSetting("testrig/rycontrolinterface.1", "programName", "broken");
        QFile broken(app.programs("broken.1.ry"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("int x;\nx = nosuch;\n");
        broken.close();
        QVERIFY2(app.start(), qPrintable(app.messages()));

        const auto lines = [&app] {
            const QString text = app.widget(console);
            return text.isEmpty() ? 0 : int(text.count(QLatin1Char('\n'))) + 1;
        };
        int runs = 0;
        int level = 30;
        for (const QString &button : {QStringLiteral("Кнопка.0"), QStringLiteral("schemeRunHold")}) {
            const int before = lines();
            app.command("click|" + button);
            ++runs;
            // The example's program runs: it writes its line as it starts (what it
            // reads then may be a reading the busy panel left unanswered) and
            // follows the slider.
            QTRY_VERIFY2_WITH_TIMEOUT(lines() > before, qPrintable(app.widget(console) + " / " + app.messages()),
                                      20000);
            level += 11;
            app.command("set|Движок.0|value|" + QString::number(level));
            const QString shown = QStringLiteral("%1 x 1 = %1").arg(level);
            QTRY_VERIFY2_WITH_TIMEOUT(app.widget(console).endsWith(shown),
                                      qPrintable(app.widget(console) + " / " + app.messages()), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(app.report("compiles").count(QLatin1String("error")), runs, 10000);
            QCOMPARE(app.widget("Кнопка.0"), QStringLiteral("on"));
            QCOMPARE(app.widget("schemeRunHold"), QStringLiteral("on"));

            app.command("click|" + button);
            QTRY_COMPARE_WITH_TIMEOUT(app.widget("schemeRunHold"), QStringLiteral("off"), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(app.widget("Кнопка.0"), QStringLiteral("off"), 10000);
            app.command("set|Движок.0|value|" + QString::number(level + 5));
            QTRY_COMPARE_WITH_TIMEOUT(app.widget("Движок.0"), QString::number(level + 5), 10000);
            QTest::qWait(300);
            QCOMPARE(app.widget(lcd), QString::number(level));
        }
    }
};

QTEST_GUILESS_MAIN(TstExampleTestRig)
#include "tst_example_testrig.moc"
