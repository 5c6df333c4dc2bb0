// A program written in Russian through every window of the real program: its
// strings, variable names, block name, pin names and comments are Cyrillic.
// The user writes it in the source editor, which saves it in windows-1251 and
// compiles it; runs it in a program block on a scheme, where its texts reach
// the system console (outwin and puts) and a console widget (through the
// widget's control block), and a text it receives through a pin comes back
// unchanged; then runs it under the debugger, whose output shows the same text.
// (The drawing, the watches and a constant edited and saved in the debugger are
// tested on the debugger's window itself, in tst_debugger_textwindow.)

#include <QTextCodec>

#include "exampleapp.h"

namespace {

const QString greeting = QStringLiteral("Её ё № «»");

// One line a statement; the editor saves LF between lines and none after the last.
const QStringList program = {
    QStringLiteral("`` Пульт «Её»: тексты, имена и блоки по-русски, №1"),
    QStringLiteral("str приветствие \"Её ё № «»\";"),
    QStringLiteral("str ответ;"),
    QStringLiteral("int принято 0;"),
    QStringLiteral("int шаг;"),
    QStringLiteral("uint вход 0;"),
    QStringLiteral("block показ { outwin приветствие \"Сё\"; puts \"Её\"; puts приветствие; "
                   "miniconsoleAddText 0 приветствие; };"),
    QStringLiteral("oninput вход { getinput ответ; send \"Эхо\" ответ; принято = 1; };"),
    QStringLiteral("call показ;"),
    QStringLiteral("send \"Петля\" приветствие;"),
    QStringLiteral("for шаг 1 1000 1 { breakif (принято != 0); delay 10; };"),
};

QByteArray scheme()
{
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n"
           " <grid step=\"1\"/>\n"
           " <interfaces segname=\"rycontrolinterface\" instance=\"0\" xpos=\"32560\" ypos=\"32560\">\n"
           "  <signal name=\"2universalOut01(QString,QVariant)\">\n"
           "   <receiver recname=\"rycontrolinterface\" instance=\"0\" slot=\"universalIn01(QString,QVariant)\""
           " xpos=\"32560\" ypos=\"32560\"/>\n"
           "  </signal>\n"
           "  <signal name=\"2universalOut02(QString,QVariant)\">\n"
           "   <receiver recname=\"hostconsole\" instance=\"0\" slot=\"universalInput(QString,QVariant)\""
           " xpos=\"32860\" ypos=\"32560\"/>\n"
           "  </signal>\n"
           " </interfaces>\n"
           " <interfaces segname=\"hostconsole\" instance=\"0\" xpos=\"32860\" ypos=\"32560\"/>\n"
           " <interfaces segname=\"panelconsole\" instance=\"0\" xpos=\"32860\" ypos=\"32760\"/>\n"
           "</vorel11scheme>\n";
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstExampleCyrillic : public QObject {
    Q_OBJECT

private slots:
    void cyrillicProgramThroughEveryWindow()
    {
        ExampleApp app({{"cyrillic"},
                        {"rycontrolinterface", "ryhostconsole", "hostconsole", "rysrceditor", "panelconsole",
                         "rypanelconsole"},
                        {"ry_controlinterface", "ry_hostconsole", "ry_panelconsole"},
                        true});
        QFile schemeFile(app.programs("cyrillic/cyrillic.vl11"));
        QVERIFY(schemeFile.open(QIODevice::WriteOnly));
        schemeFile.write(scheme());
        schemeFile.close();
        app.setBlockSetting("cyrillic/rycontrolinterface.0", "SettingsDefined", true);
        app.setBlockSetting("cyrillic/rycontrolinterface.0", "programName", QStringLiteral("Пульт"));
        app.setBlockSetting("cyrillic/rycontrolinterface.0", "KeySignal.0", QStringLiteral("Петля"));
        app.setBlockSetting("cyrillic/rycontrolinterface.0", "KeySignal.1", QStringLiteral("Эхо"));
        app.setBlockSetting("cyrillic/rycontrolinterface.0", "KeySlot.0", QStringLiteral("Вход"));
        // A program to replace, so that the block's menu offers it.
        QFile placeholder(app.programs(QStringLiteral("Пульт.0.ry")));
        QVERIFY(placeholder.open(QIODevice::WriteOnly));
        placeholder.write("int x;");
        placeholder.close();
        QVERIFY2(app.start(), qPrintable(app.messages()));

        // Written in the source editor and compiled there: saved in windows-1251.
        const QString source = program.join(QLatin1Char('\n'));
        app.command("menu|32570|32570");
        app.command("pick|Редактировать");
        app.command("paste|Пульт.0|" + program.join(QChar(0x23CE)));
        app.command("click|compileProgramButton");
        QTRY_VERIFY2_WITH_TIMEOUT(app.report("compiles") == QLatin1String("ok"),
                                  qPrintable(app.report("compiles") + " / " + app.messages()), 30000);
        QCOMPARE(fileBytes(app.programs(QStringLiteral("Пульт.0.ry"))),
                 QTextCodec::codecForName("windows-1251")->fromUnicode(source));
        QVERIFY(QFile::exists(app.programs(QStringLiteral("Пульт.0.cp"))));

        // Run on the scheme: outwin's and puts' texts, then the greeting sent
        // on "Петля", received on "Вход" and sent back on "Эхо" to the console.
        app.command("click|schemeRunHold");
        // "Сё" and "Её" in windows-1251 are also valid UTF-8: nothing may guess.
        const QString printed = greeting + "Сё" + "Её \n" + greeting + " \n";
        const QString expected = printed + greeting;
        QTRY_VERIFY2_WITH_TIMEOUT(app.report("systemconsole").contains(expected),
                                  qPrintable(app.report("systemconsole") + " / " + app.messages()), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(app.widget(QStringLiteral("Мини-консоль.0")).trimmed(), greeting, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.widget("schemeRunHold"), QStringLiteral("off"), 30000);

        // Under the debugger from the block's menu: the program's output, which
        // the debugger relays to the system console, shows the same text.
        const int logged = app.report("systemconsole").size();
        app.command("menu|32570|32570");
        app.command("pick|Отлаживать");
        app.command("trigger|action_start_debug");
        QTRY_VERIFY2_WITH_TIMEOUT(app.debugEnded(), qPrintable(app.report("debugger") + " / " + app.messages()),
                                  30000);
        QVERIFY2(app.report("systemconsole").mid(logged).contains(printed),
                 qPrintable(app.report("systemconsole")));
        QVERIFY2(app.messageBoxes().isEmpty(), qPrintable(app.messageBoxes().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TstExampleCyrillic)
#include "tst_example_cyrillic.moc"
