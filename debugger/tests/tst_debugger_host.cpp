// The real program with the real engines and RY_DBG: a program-running block
// that asks to debug its program gets a debugger of its own, which loads the
// program and reports loading to that block.
#include <QSettings>
#include <QTest>

#include "hostprocess.h"

namespace {

const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");

QString reported(const TempAppDir& app, const QString& instance, const QString& key)
{
    return QSettings(app.filePath("reports/" + instance + ".ini"), QSettings::IniFormat).value(key).toString();
}

} // namespace

class TstDebuggerHost : public QObject {
    Q_OBJECT

private slots:
    void eachBlockDebugsInTheRealDebugger()
    {
        TempAppDir app;
        for (const char* tool : {"RY_STD.so", "RY_STDnc.so", "RY_DBG.so"})
            QVERIFY(QFile::copy(QStringLiteral(VOREL_APP_DIR "/") + tool, app.filePath(tool)));
        QVERIFY(QFile::copy(fixtures + "fixprogram.so", app.filePath("plugins/fixprogram.so")));
        QVERIFY(QFile::copy(QStringLiteral(DEBUGGER_FIXTURES "/roundtrip.ry"), app.filePath("prog.ry")));
        QProcess compile;
        compile.setWorkingDirectory(app.path());
        compile.start(QStringLiteral(VOREL_APP_DIR "/ry"), {"-save", "-varnams", "prog.ry"});
        QVERIFY(compile.waitForFinished(20000));
        for (const char* copy : {"prog0.cp", "prog1.cp"})
            QVERIFY(QFile::copy(app.filePath("prog.cp"), app.filePath(copy)));

        qputenv("FIXTURE_REQUEST", "debug");
        HostProcess host(app);
        const bool started = host.waitForEventLoop("rycontrolinterface.1");
        QTest::qWait(1500);
        host.stop();
        qunsetenv("FIXTURE_REQUEST");
        const QString messages = host.messages();
        QVERIFY2(started, qPrintable(messages));
        QVERIFY2(!messages.contains("critical", Qt::CaseInsensitive), qPrintable(messages));
        QCOMPARE(QDir(app.filePath("copies")).entryList({"RY_DBG*"}, QDir::Files), QStringList{"RY_DBG.1.so"});
        // each debugger reports to its own block: loading (1), then free (0), for both requests
        for (int block : {0, 1})
            QCOMPARE(reported(app, QStringLiteral("rycontrolinterface.%1").arg(block), "busy"), QString("1 0 1 0"));
        // both debuggers keep their preferences in the one settings file
        QVERIFY(QFile::exists(app.filePath("settings/RY_DBG.pst")));
    }
};

QTEST_GUILESS_MAIN(TstDebuggerHost)
#include "tst_debugger_host.moc"
