// The real program with the real engines: a block that asks to run a program
// whose source is newer gets it compiled by RY_STD first and then run by its
// own run-only engine.

#include <QSettings>
#include <QTest>

#include "hostprocess.h"

namespace {

void writeFile(const QString &path, const QByteArray &content, const QDateTime &modified = {})
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.flush();
    if (modified.isValid())
        f.setFileTime(modified, QFileDevice::FileModificationTime);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstEngineProgram : public QObject {
    Q_OBJECT

private slots:
    void staleProgramIsCompiledThenRunByTheBlocksEngine();
    void shutdownStopsARunningProgram();
};

namespace {

void installEngines(const TempAppDir &app, const QStringList &blocks)
{
    for (const char *engine : {"RY_STD.so", "RY_STDnc.so"})
        QVERIFY(QFile::copy(QStringLiteral(VOREL_APP_DIR "/") + engine, app.filePath(engine)));
    for (const QString &block : blocks)
        QVERIFY(QFile::copy(QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/") + block + ".so",
                            app.filePath("plugins/" + block + ".so")));
}

} // namespace

void TstEngineProgram::staleProgramIsCompiledThenRunByTheBlocksEngine()
{
    TempAppDir app;
    installEngines(app, {"fixprogram"});
    // Block n asks for progn.cp. Program 0 is a damaged leftover older than its
    // source; program 1 does not exist at all.
    const QDateTime now = QDateTime::currentDateTime();
    writeFile(app.filePath("prog0.cp"), "not a program", now.addSecs(-100));
    writeFile(app.filePath("prog0.ry"), "fileputs \"ran0.txt\" \"zero\";\n", now.addSecs(-50));

    HostProcess host(app);
    QVERIFY2(host.waitForEventLoop("rycontrolinterface.1"), qPrintable(host.messages()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(app.filePath("ran0.txt")), 30000);
    QCOMPARE(readFile(app.filePath("ran0.txt")), QByteArray("zero "));
    QVERIFY(QFileInfo(app.filePath("prog0.cp")).lastModified() >= QFileInfo(app.filePath("prog0.ry")).lastModified());
    // Each block heard its own engine report the run and its end (block 1's
    // engine fails to load the missing program).
    for (const char *block : {"rycontrolinterface.0", "rycontrolinterface.1"}) {
        const QString report = app.filePath(QStringLiteral("reports/") + block + ".ini");
        QTRY_COMPARE_WITH_TIMEOUT(QSettings(report, QSettings::IniFormat).value("busy").toString(), QString("4 0"),
                                  30000);
    }
    QVERIFY2(!host.messages().contains("Critical"), qPrintable(host.messages()));
}

void TstEngineProgram::shutdownStopsARunningProgram()
{
    // Block 0 runs an endless program while fixquit closes the window: the
    // engines answer the shutdown, the busy one when its program has stopped.
    TempAppDir app;
    installEngines(app, {"fixprogram", "fixquit"});
    writeFile(app.filePath("prog0.ry"), "int n;\nloop { n = (n + 1); };\n");
    QProcess compiler;
    compiler.setWorkingDirectory(app.path());
    compiler.start(QStringLiteral(VOREL_APP_DIR "/ry"), {"-save", "prog0.ry"});
    QVERIFY(compiler.waitForFinished(30000));
    QVERIFY(QFile::exists(app.filePath("prog0.cp")));
    const AppRun r = app.run({}, 30000);
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(!r.messages.contains("Critical"), qPrintable(r.messages));
}

QTEST_GUILESS_MAIN(TstEngineProgram)
#include "tst_engineprogram.moc"
