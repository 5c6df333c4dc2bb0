// Program-running blocks in the real program with the real engines: two
// blocks run echo programs at once, each fed by its own stand; values come
// back on output 1 with their types and in their order, never crossing over;
// the console library's texts and colours reach the console rows; the host
// counts each running block once and none after Hold.

#include <QSettings>
#include <QTest>

#include "appinstall.h"
#include "hostprocess.h"
#include "nationalcodecs.h"

namespace {

// Each input has its own handler with a variable of its type; pins are
// numbered through uint variables.
QByteArray echoProgram(bool console)
{
    QByteArray text = "int i;\nfloat f;\nstr s;\nbool b;\nuint k0 0;\nuint k1 1;\nuint k2 2;\nuint k3 3;\n";
    if (console)
        text += "color 16711680;\noutwin \"a\" \"b\" \"c\";\nclearwin;\ncolor 255;\noutwin \"done\";\n";
    text += "oninput k0 { getinput i; send k0 i; };\n"
            "oninput k1 { getinput f; send k0 f; };\n"
            "oninput k2 { getinput s; send k0 s; };\n"
            "oninput k3 { getinput b; send k0 b; };\n"
            "loop { delay 2; };\n";
    return text;
}

QByteArray connection(const char *signal, const char *receiver, int instance, const char *slot)
{
    return QByteArray("  <signal name=\"2") + signal + "(QString,QVariant)\">\n   <receiver recname=\"" + receiver +
           "\" instance=\"" + QByteArray::number(instance) + "\" xpos=\"" + (QByteArray(receiver) == "rycontrolinterface" ? "500" : "100") + "\" ypos=\"" +
           QByteArray::number(100 + 300 * instance) + "\" slot=\"" + slot + "(QString,QVariant)\"/>\n  </signal>\n";
}

// Stand n feeds block n's four inputs and collects its output 1.
QByteArray scheme()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n";
    for (int n = 0; n < 2; ++n) {
        const QByteArray y = QByteArray::number(100 + 300 * n);
        text += " <interfaces segname=\"fixprogramio\" instance=\"" + QByteArray::number(n) + "\" xpos=\"100\" ypos=\"" + y + "\">\n";
        text += connection("sendInt", "rycontrolinterface", n, "universalIn01");
        text += connection("sendFloat", "rycontrolinterface", n, "universalIn02");
        text += connection("sendText", "rycontrolinterface", n, "universalIn03");
        text += connection("sendBool", "rycontrolinterface", n, "universalIn04");
        text += " </interfaces>\n";
        text += " <interfaces segname=\"rycontrolinterface\" instance=\"" + QByteArray::number(n) + "\" xpos=\"500\" ypos=\"" + y + "\">\n";
        text += connection("universalOut01", "fixprogramio", n, "collect");
        text += " </interfaces>\n";
    }
    return text + "</vorel11scheme>\n";
}

// The core setting's index of windows-1251 in the host's codec list.
int windows1251Index() { return int(nationalCodecNames().indexOf(QStringLiteral("windows-1251"))); }

QStringList expectedRounds(int stand, int from)
{
    QStringList values;
    for (int round = from; round <= 12; ++round)
        values << QStringLiteral("int:%1").arg(1000 * stand + round)
               << QStringLiteral("double:%1").arg(stand + round + 0.125)
               << QStringLiteral("QString:Привет-%1-%2").arg(stand).arg(round)
               << QStringLiteral("bool:%1").arg(round % 2 == 0 ? "true" : "false");
    return values;
}

QString report(const TempAppDir &app, const QString &name, const QString &key)
{
    return QSettings(app.filePath("reports/" + name + ".ini"), QSettings::IniFormat).value(key).toString();
}

} // namespace

class TstProgramBlocks : public QObject {
    Q_OBJECT

private slots:
    void twoEchoProgramsOnAScheme();
    void closingWhileProgramsRun();
};

namespace {

// Two program blocks with echo programs, fed by two stands, on the scheme
// "pair", which opens and runs at start.
void install(const TempAppDir &app)
{
    installEngines(app, {"ry_controlinterface.so", "ry_hostconsole.so", "ry_beep.so"},
                   {"rycontrolinterface.so", "ryhostconsole.so"});
    for (const char *fixture : {"fixprogramio.so", "fixprogramwatch.so"})
        copyInto(app, fixtures + fixture, QStringLiteral("plugins/") + fixture);
    writeFile(app.filePath(QStringLiteral("Ry-интерфейс.0.ry")), echoProgram(true));
    writeFile(app.filePath(QStringLiteral("Ry-интерфейс.1.ry")), echoProgram(false));
    installAutoRunScheme(app, "pair", scheme());
    QSettings core(app.filePath("coresettings.pst"), QSettings::IniFormat);
    // Texts cross a program's edge with the national codec when it is a
    // single-byte one, as windows-1251 is: an echo keeps Cyrillic texts.
    core.setValue("national8bit", windows1251Index());
}

} // namespace

void TstProgramBlocks::twoEchoProgramsOnAScheme()
{
    TempAppDir app;
    install(app);

    HostProcess host(app);
    // Stand 0 holds the scheme after its last round: both programs stop.
    for (int stand = 0; stand < 2; ++stand)
        QTRY_VERIFY2_WITH_TIMEOUT(report(app, QStringLiteral("fixprogramio.%1").arg(stand), "got")
                                      .endsWith(QLatin1String("bool:true")),
                                  qPrintable(report(app, QStringLiteral("fixprogramio.%1").arg(stand), "got") +
                                             " / " + report(app, "fixprogramwatch.0", "running") + " / " +
                                             host.messages()),
                                  40000);
    QTRY_VERIFY_WITH_TIMEOUT(report(app, "fixprogramwatch.0", "running").endsWith(QLatin1String("|0")), 10000);
    QTest::qWait(200);
    const QString messages = host.messages();
    QVERIFY2(!messages.contains("Critical") && !messages.contains("Warning"), qPrintable(messages));

    for (int stand = 0; stand < 2; ++stand) {
        const QString name = QStringLiteral("fixprogramio.%1").arg(stand);
        const QStringList got = report(app, name, "got").split(QLatin1Char('|'));
        QVERIFY2(got.size() >= 8, qPrintable(name + ": " + got.join(' ')));
        // Values before the program started are dropped; every one after arrives.
        const int first = got.first().section(QLatin1Char(':'), 1).toInt() - 1000 * stand;
        QCOMPARE(got, expectedRounds(stand, first));
        QCOMPARE(report(app, name, "pin"), QStringLiteral("Ry-интерфейс.%1").arg(stand));
    }

    QCOMPARE(report(app, "fixprogramwatch.0", "console"),
             QString("color:ff0000|text:a|text:b|text:c|clear|color:ff|text:done"));
    // Each running block counts once: up to two, and none once both have stopped.
    const QStringList running = report(app, "fixprogramwatch.0", "running").split(QLatin1Char('|'));
    QVERIFY2(running.contains("2") && !running.contains("3") && !running.contains("4"), qPrintable(running.join(' ')));
}

// The window closes while both programs run: the blocks and their engines
// answer the shutdown and the program ends normally.
void TstProgramBlocks::closingWhileProgramsRun()
{
    TempAppDir app;
    install(app);
    QProcessEnvironment quit;
    quit.insert("FIXPROGRAMIO_QUIT", "1");
    const AppRun r = app.run(quit, 40000);
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(!r.messages.contains("Critical"), qPrintable(r.messages));
    QVERIFY(report(app, "fixprogramio.0", "got").endsWith(QLatin1String("bool:true")));
}

QTEST_GUILESS_MAIN(TstProgramBlocks)
#include "tst_programblocks.moc"
