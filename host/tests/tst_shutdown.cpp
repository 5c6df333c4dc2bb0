// The real program headless: the last scheme opened and run at start, and the
// ways the program ends.

#include <QSettings>
#include <QTest>

#include "apprun.h"

namespace {

// Fixture engines and plug-ins come from the test build's fixtures directory; VOREL_TEST_BIN_DIR
// is a build-time macro joined to the literal.
const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");

// A scheme of two fixscheme blocks: instance 0 at (100,100), whose sendValue signal feeds
// receiveValue on instance 1 at (400,300). savedSchemeIsReopenedAfterARestart looks for this
// receiver line in the file the program saves.
const QByteArray twoBlocks =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n"
    " <grid step=\"1\"/>\n"
    " <interfaces segname=\"fixscheme\" instance=\"0\" xpos=\"100\" ypos=\"100\">\n"
    "  <signal name=\"2sendValue(QString,QVariant)\">\n"
    "   <receiver recname=\"fixscheme\" instance=\"1\" slot=\"receiveValue(QString,QVariant)\" xpos=\"400\" "
    "ypos=\"300\"/>\n"
    "  </signal>\n"
    " </interfaces>\n"
    "</vorel11scheme>\n";

// An application directory with the run-only engine (so the program runs in
// user mode), the scheme fixture block, and, when named, a last scheme.
void install(const TempAppDir &app, const QString &lastScheme)
{
    QVERIFY(QFile::copy(fixtures + "RY_STDnc.so", app.filePath("RY_STDnc.so")));
    QVERIFY(QFile::copy(fixtures + "fixscheme.so", app.filePath("plugins/fixscheme.so")));
    QDir(app.path()).mkpath("programs/s1");
    QFile scheme(app.filePath("programs/s1/s1.vl11"));
    QVERIFY(scheme.open(QIODevice::WriteOnly));
    scheme.write(twoBlocks);
    scheme.close();
    // These keys are what the program reads at start: programsDir holds the programs/s1 directory
    // made above, SceneAutoRun has the opened scheme run, and lastSceneLoaded names it. The
    // QSettings object writes when install returns, before any run.
    QSettings core(app.filePath("coresettings.pst"), QSettings::IniFormat);
    core.setValue("SettingsDefined", true);
    core.setValue("programsDir", app.filePath("programs"));
    core.setValue("SceneAutoRun", true);
    // An empty name leaves lastSceneLoaded unset, which is the case userModeNeedsALastScheme
    // checks.
    if (!lastScheme.isEmpty())
        core.setValue("lastSceneLoaded", lastScheme);
}

// Reads one key from the report of the fixscheme block with that instance; instance 1 reads
// reports/fixscheme.1.ini. A missing file or key gives an invalid QVariant, which toInt() turns
// into 0 and toBool() into false.
QVariant reported(const TempAppDir &app, int instance, const QString &key)
{
    return QSettings(app.filePath(QString("reports/fixscheme.%1.ini").arg(instance)), QSettings::IniFormat)
        .value(key);
}

// Builds an environment from "NAME=value" strings. section splits at the first '=' only, so
// "A=1=2" gives name A and value "1=2". The environment starts empty rather than from the test's
// own.
QProcessEnvironment environment(const QStringList &pairs)
{
    QProcessEnvironment env;
    for (const QString &p : pairs)
        env.insert(p.section('=', 0, 0), p.section('=', 1));
    return env;
}

} // namespace

class TstShutdown : public QObject {
    Q_OBJECT

private slots:
    void lastSchemeRunsAndLateStopEndsCleanly();
    void silentPlugInEndsAfterTheTimeLimit();
    void questionWhileStoppingIsWaitedFor();
    void userModeNeedsALastScheme();
    void savedSchemeIsReopenedAfterARestart();
};

// The blocks quit the program once on, and each takes 300 ms to stop. Each block must report one
// start, at least one stop request and a finished stop. The run must end with code 0 and no
// critical or warning message.
void TstShutdown::lastSchemeRunsAndLateStopEndsCleanly()
{
    TempAppDir app;
    install(app, "s1");
    const AppRun r = app.run(environment({"FIXSCHEME_QUIT_WHEN_ON=1", "FIXSCHEME_STOP_DELAY_MS=300"}));
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(!r.messages.contains("critical") && !r.messages.contains("warning"), qPrintable(r.messages));
    for (int i : {0, 1}) {
        QCOMPARE(reported(app, i, "on").toInt(), 1);
        QVERIFY(reported(app, i, "off").toInt() >= 1);
        QCOMPARE(reported(app, i, "stopped").toBool(), true);
    }
    // The second close request came while the host waited for the plug-ins.
    QCOMPARE(reported(app, 0, "canExitCalls").toInt(), 1);
    // A normal shut-down keeps the scheme that was run as the last one loaded.
    QCOMPARE(QSettings(app.filePath("coresettings.pst"), QSettings::IniFormat).value("lastSceneLoaded").toString(),
             QString("s1"));
    // The blocks kept their settings in the scheme's directory.
    QVERIFY(QFile::exists(app.filePath("programs/s1/fixscheme.0.pst")));
}

// The host's stop limit is 300 ms. The run must still end with code 0, with the message checked
// below in the output.
void TstShutdown::silentPlugInEndsAfterTheTimeLimit()
{
    TempAppDir app;
    install(app, "s1");
    const AppRun r = app.run(environment(
        {"FIXSCHEME_QUIT_WHEN_ON=1", "FIXSCHEME_STOP_DELAY_MS=-1", "VOREL15_STOP_TIMEOUT_MS=300"}));
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.messages.contains(QString::fromUtf8("Не все модули завершили работу")), qPrintable(r.messages));
}

// A plug-in that asks the user before it stops gets its answer, however long
// the user takes, and then the whole time limit to stop.
void TstShutdown::questionWhileStoppingIsWaitedFor()
{
    TempAppDir app;
    install(app, "s1");
    // The question stays open 1500 ms, five times the 300 ms limit, and the stop takes 250 ms,
    // under it. So the message is absent only if the limit counts from the answer, not from the
    // stop request.
    const AppRun r = app.run(environment({"FIXSCHEME_QUIT_WHEN_ON=1", "FIXSCHEME_STOP_ASKS_MS=1500",
                                          "FIXSCHEME_STOP_DELAY_MS=250", "VOREL15_STOP_TIMEOUT_MS=300"}));
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(!r.messages.contains(QString::fromUtf8("Не все модули завершили работу")), qPrintable(r.messages));
    for (int i : {0, 1})
        QCOMPARE(reported(app, i, "answered").toBool(), true);
}

// Without lastSceneLoaded, user mode cannot go on. The program must still exit with code 0 after
// its message, and block 0 must report a finished stop.
void TstShutdown::userModeNeedsALastScheme()
{
    TempAppDir app;
    install(app, QString());
    const AppRun r = app.run();
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.messages.contains(QString::fromUtf8("Без последней загруженной схемы работа невозможна.")),
             qPrintable(r.messages));
    QCOMPARE(reported(app, 0, "stopped").toBool(), true);
}

void TstShutdown::savedSchemeIsReopenedAfterARestart()
{
    TempAppDir app;
    install(app, "s1");
    // The first run saves the scheme while the blocks are on. Afterwards the test expects the
    // connection still in the file, a .geo file beside it, and level 9 in the scheme's copy of
    // block 0's settings, while the file under settings/ keeps 1.
    const AppRun first = app.run(environment({"FIXSCHEME_QUIT_WHEN_ON=1", "FIXSCHEME_SAVE_WHEN_ON=1"}));
    QVERIFY2(first.finished && first.exitCode == 0, qPrintable(first.messages));
    QVERIFY2(!first.messages.contains("critical") && !first.messages.contains("warning"), qPrintable(first.messages));
    QFile scheme(app.filePath("programs/s1/s1.vl11"));
    QVERIFY(scheme.open(QIODevice::ReadOnly));
    const QByteArray saved = scheme.readAll();
    scheme.close();
    QVERIFY2(saved.contains("<receiver recname=\"fixscheme\" instance=\"1\""), saved.constData());
    QVERIFY(QFile::exists(app.filePath("programs/s1/s1.geo")));
    // The changed setting went to the scheme's copy, not to the block's own file.
    QCOMPARE(QSettings(app.filePath("programs/s1/fixscheme.0.pst"), QSettings::IniFormat).value("level").toInt(), 9);
    QCOMPARE(QSettings(app.filePath("settings/fixscheme.0.pst"), QSettings::IniFormat).value("level").toInt(), 1);

    // The old report is deleted, so the levelWhenOn read after the second run can only come from
    // that run.
    QVERIFY(QFile::remove(app.filePath("reports/fixscheme.0.ini")));
    const AppRun second = app.run(environment({"FIXSCHEME_QUIT_WHEN_ON=1"}));
    QVERIFY2(second.finished && second.exitCode == 0, qPrintable(second.messages));
    QVERIFY2(!second.messages.contains("critical"), qPrintable(second.messages));
    QCOMPARE(reported(app, 0, "levelWhenOn").toInt(), 9);
    // The second run does not ask for a save, so the scheme file must stay byte for byte as the
    // first run wrote it. The QFile was closed above and is opened again.
    QVERIFY(scheme.open(QIODevice::ReadOnly));
    QCOMPARE(scheme.readAll(), saved);
}

QTEST_MAIN(TstShutdown)
#include "tst_shutdown.moc"
