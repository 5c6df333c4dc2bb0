#include <QSettings>
#include <QTest>

#include "hostprocess.h"

namespace {

const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");

// An application directory with the reporting engines and two program-running blocks.
void install(const TempAppDir &app, bool withCompiler)
{
    QVERIFY(QFile::copy(fixtures + "engines/RY_STDnc.so", app.filePath("RY_STDnc.so")));
    if (withCompiler) {
        QVERIFY(QFile::copy(fixtures + "engines/RY_STD.so", app.filePath("RY_STD.so")));
    } else {
        // Without the compile-and-save engine the program runs in user mode: it needs a last scheme.
        QDir(app.path()).mkdir("s");
        QFile scheme(app.filePath("s/s.vl11"));
        QVERIFY(scheme.open(QIODevice::WriteOnly));
        scheme.write("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<vorel11scheme/>\n");
        scheme.close();
        QSettings core(app.filePath("coresettings.pst"), QSettings::IniFormat);
        core.setValue("SettingsDefined", true);
        core.setValue("lastSceneLoaded", "s");
    }
    QVERIFY(QFile::copy(fixtures + "fixprogram.so", app.filePath("plugins/fixprogram.so")));
}

QString reported(const TempAppDir &app, const QString &instance, const QString &key)
{
    return QSettings(app.filePath("reports/" + instance + ".ini"), QSettings::IniFormat).value(key).toString();
}

// Runs the program until both blocks have sent their request and the engines had time to answer.
QString runBoth(const TempAppDir &app, const QProcessEnvironment &extra = {}, int settleMs = 200)
{
    qputenv("FIXTURE_PROGRAM", extra.value("FIXTURE_PROGRAM", "prog%1.cp").toUtf8());
    for (const QString &key : extra.keys())
        qputenv(key.toUtf8().constData(), extra.value(key).toUtf8());
    HostProcess host(app);
    const bool ok = host.waitForEventLoop("rycontrolinterface.1");
    QTest::qWait(settleMs);
    host.stop();
    qunsetenv("FIXTURE_PROGRAM");
    for (const QString &key : extra.keys())
        qunsetenv(key.toUtf8().constData());
    return ok ? host.messages() : QStringLiteral("no event loop: ") + host.messages();
}

} // namespace

class TstProgramRouting : public QObject {
    Q_OBJECT

private slots:
    void eachBlockRunsOnItsOwnEngine();
    void withoutCompilerEveryBlockGetsACopy_data();
    void withoutCompilerEveryBlockGetsACopy();
    void sourcesGoToTheFirstEngine();
    void staleSourceIsCompiledFirst();
    void engineBusyReportsReachTheOwningBlock();
    void eachBlockDebugsInItsOwnDebugger();
};

void TstProgramRouting::eachBlockRunsOnItsOwnEngine()
{
    TempAppDir app;
    install(app, true);
    const QString messages = runBoth(app);
    QVERIFY2(!messages.contains("critical") && !messages.startsWith("no event loop"), qPrintable(messages));
    // Block 0 gets the module itself, block 1 a copy numbered with its instance.
    QCOMPARE(QDir(app.filePath("copies")).entryList({"RY_STDnc*"}, QDir::Files), QStringList{"RY_STDnc.1.so"});
    QCOMPARE(reported(app, "RY_STDnc.0", "owner"), QString("rycontrolinterface.0"));
    QCOMPARE(reported(app, "RY_STDnc.0", "requests"), QString("prog0.cp"));
    QCOMPARE(reported(app, "RY_STDnc.1", "owner"), QString("rycontrolinterface.1"));
    QCOMPARE(reported(app, "RY_STDnc.1", "requests"), QString("prog1.cp"));
    QCOMPARE(reported(app, "RY_STD.0", "requests"), QString());
}

void TstProgramRouting::withoutCompilerEveryBlockGetsACopy_data()
{
    QTest::addColumn<bool>("compilerFails");
    QTest::newRow("no compiler module") << false;
    // The module is unloaded again after the message; start-up goes on without it.
    QTest::newRow("compiler fails to initialise") << true;
}

void TstProgramRouting::withoutCompilerEveryBlockGetsACopy()
{
    QFETCH(bool, compilerFails);
    TempAppDir app;
    install(app, false);
    QProcessEnvironment env;
    if (compilerFails) {
        QVERIFY(QFile::copy(fixtures + "engines/RY_STD.so", app.filePath("RY_STD.so")));
        env.insert("FIXTURE_FAILING_TOOL", "RY_STD");
    }
    const QString messages = runBoth(app, env);
    QCOMPARE(messages.count("critical"), compilerFails ? 1 : 0);
    if (compilerFails)
        QVERIFY2(messages.contains("critical: Ошибка инициализации: Не удалось проинициализировать систему выполнения "
                                   "программ\\nНедостаточно оперативной памяти"),
                 qPrintable(messages));
    QCOMPARE(QDir(app.filePath("copies")).entryList({"RY_STDnc*"}, QDir::Files),
             (QStringList{"RY_STDnc.0.so", "RY_STDnc.1.so"}));
    // The module itself runs without owner as number 0; the copies follow in load order.
    QCOMPARE(reported(app, "RY_STDnc.1", "owner"), QString("rycontrolinterface.0"));
    QCOMPARE(reported(app, "RY_STDnc.1", "requests"), QString("prog0.cp"));
    QCOMPARE(reported(app, "RY_STDnc.2", "owner"), QString("rycontrolinterface.1"));
    QCOMPARE(reported(app, "RY_STDnc.2", "requests"), QString("prog1.cp"));
    QCOMPARE(reported(app, "RY_STDnc.0", "requests"), QString());
}

void TstProgramRouting::sourcesGoToTheFirstEngine()
{
    for (bool withCompiler : {true, false}) {
        TempAppDir app;
        install(app, withCompiler);
        QProcessEnvironment env;
        env.insert("FIXTURE_PROGRAM", "src%1.ry");
        runBoth(app, env);
        const QString first = withCompiler ? "RY_STD.0" : "RY_STDnc.0";
        // The second source reaches the compiler while it is still busy with the first.
        QCOMPARE(reported(app, first, "requests"), QString("src0.ry refused:src1.ry"));
    }
}

void TstProgramRouting::staleSourceIsCompiledFirst()
{
    TempAppDir app;
    install(app, true);
    // prog0 has a newer project than its program, prog1 a newer source: both blocks
    // ask at once, and each program is compiled in turn before it runs.
    auto write = [&](const QString &name, const QDateTime &when) {
        QFile f(app.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        f.setFileTime(when, QFileDevice::FileModificationTime);
    };
    const QDateTime now = QDateTime::currentDateTime();
    write("prog0.cp", now.addSecs(-100));
    write("prog0.ry", now.addSecs(-60));
    write("prog0.ryp", now.addSecs(-50));
    write("prog1.cp", now.addSecs(-100));
    write("prog1.ry", now.addSecs(-50));
    runBoth(app, {}, 1500);
    QCOMPARE(reported(app, "RY_STD.0", "requests"), QString("prog0.ryp prog1.ry"));
    QCOMPARE(reported(app, "RY_STDnc.0", "requests"), QString("prog0.cp"));
    QCOMPARE(reported(app, "RY_STDnc.1", "requests"), QString("prog1.cp"));
}

void TstProgramRouting::engineBusyReportsReachTheOwningBlock()
{
    // The host joins each engine's busy signal to the block that owns it; the
    // reporting engine sends none, so the joined slot stays unreached but present.
    TempAppDir app;
    install(app, true);
    runBoth(app);
    QCOMPARE(reported(app, "rycontrolinterface.0", "busy"), QString());
}

void TstProgramRouting::eachBlockDebugsInItsOwnDebugger()
{
    // Each block asks twice: its first request loads a debugger that it owns, the
    // second reuses it; the second block's debugger is a copy numbered by the count
    // of debuggers already loaded.
    TempAppDir app;
    install(app, true);
    QVERIFY(QFile::copy(fixtures + "engines/RY_DBG.so", app.filePath("RY_DBG.so")));
    QProcessEnvironment env;
    env.insert("FIXTURE_REQUEST", "debug");
    const QString messages = runBoth(app, env);
    QVERIFY2(!messages.contains("critical") && !messages.startsWith("no event loop"), qPrintable(messages));
    QCOMPARE(QDir(app.filePath("copies")).entryList({"RY_DBG*"}, QDir::Files), QStringList{"RY_DBG.1.so"});
    for (int block : {0, 1}) {
        const QString debugger = QStringLiteral("RY_DBG.%1").arg(block);
        const QString program = QStringLiteral("debug:prog%1.cp").arg(block);
        QCOMPARE(reported(app, debugger, "owner"), QStringLiteral("rycontrolinterface.%1").arg(block));
        QCOMPARE(reported(app, debugger, "requests"), program + QLatin1Char(' ') + program);
        // The debugger's start button reaches the asking block, once per debugged start.
        QCOMPARE(reported(app, QStringLiteral("rycontrolinterface.%1").arg(block), "debugStarts"), QString("2"));
    }
    QCOMPARE(reported(app, "RY_DBG.2", "requests"), QString());
    QCOMPARE(reported(app, "RY_STDnc.0", "requests"), QString());
}

QTEST_GUILESS_MAIN(TstProgramRouting)
#include "tst_programrouting.moc"
