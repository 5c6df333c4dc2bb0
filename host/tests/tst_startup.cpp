/*
 * Runs the real program headless in a fresh application directory and checks what start-up does.
 * It covers the exit code and message for a missing plug-ins directory or run-only engine, and the
 * core settings written at a first start. It also covers a core settings location taken from
 * VOREL11CORESETTINGSPATH, and what becomes of a directory setting that is refused. Each test
 * builds its own TempAppDir, so no run sees another's files. Results are read back with QSettings
 * from coresettings.pst and from the messages each run collected.
 */
#include <QSettings>
#include <QTest>

#include "apprun.h"

class TstStartup : public QObject {
    Q_OBJECT

private slots:
    void missingPluginsDirectoryEndsWithCodeZero();
    void missingRunOnlyEngineIsCritical();
    void firstStartWritesCompleteCoreSettings();
    void coreSettingsPathFromEnvironment();
    void refusedDirectoryLeftUnfixedTakesItsDefault();
};

void TstStartup::missingPluginsDirectoryEndsWithCodeZero()
{
    // Only this test passes false to TempAppDir. The run must report the missing plug-ins
    // directory and still exit with code 0.
    TempAppDir app(false);
    const AppRun r = app.run();
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.messages.contains(QString::fromUtf8(
                 "critical: Ошибка инициализации: Отсутствует каталог плагинов, требуется переустановка приложения")),
             qPrintable(r.messages));
}

void TstStartup::missingRunOnlyEngineIsCritical()
{
    TempAppDir app;
    // No engine is copied into the directory, so the run must end with a nonzero code. The
    // expected text holds a literal backslash and n, written as \\n, as the message appears in the
    // collected output.
    const AppRun r = app.run();
    QVERIFY(r.finished);
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.messages.contains(QString::fromUtf8("critical: Ошибка инициализации: Отсутствует процессор системы "
                                                   "выполнения программ\\nРекомендуется переустановить приложение")),
             qPrintable(r.messages));
}

void TstStartup::firstStartWritesCompleteCoreSettings()
{
    TempAppDir app;
    // The test needs no exit code here, only the file left behind after one run in an empty
    // directory.
    app.run();
    QSettings core(app.filePath("coresettings.pst"), QSettings::IniFormat);
    QVERIFY(core.value("SettingsDefined").toBool());
    const QStringList keys{"doubleprecision", "lastSceneLoaded", "programsDir", "pluginSettingsDir",
                           "pluginsCopiesDir", "MainSceneZoomByWheel", "SceneAutoRun", "national8bit",
                           "ScenesSplitter", "animateexec"};
    for (const QString &k : keys)
        QVERIFY2(core.contains(k), qPrintable(k));
    // besides the ten: SettingsDefined and the main window's Geometry and WidgetWindowStates
    QCOMPARE(core.allKeys().size(), keys.size() + 3);
    QVERIFY(core.contains("Geometry"));
    QCOMPARE(core.value("doubleprecision").toInt(), 2);
    // programsDir defaults to the application directory itself, while plug-in settings and copies
    // default to its settings and copies subdirectories.
    QCOMPARE(core.value("programsDir").toString(), app.path());
    QCOMPARE(core.value("pluginSettingsDir").toString(), app.filePath("settings"));
    QCOMPARE(core.value("pluginsCopiesDir").toString(), app.filePath("copies"));
    QCOMPARE(core.value("MainSceneZoomByWheel").toBool(), true);
    QCOMPARE(core.value("SceneAutoRun").toBool(), false);
    QCOMPARE(core.value("animateexec").toBool(), true);
}

void TstStartup::coreSettingsPathFromEnvironment()
{
    TempAppDir app;
    QTemporaryDir elsewhere;
    // The test never creates this core subdirectory, so the file found there afterwards was made
    // by the program. The application directory must stay without a core settings file.
    const QString coreDir = QDir(elsewhere.path()).filePath("core");
    QProcessEnvironment env;
    env.insert("VOREL11CORESETTINGSPATH", coreDir);
    app.run(env);
    QVERIFY(QFile::exists(QDir(coreDir).filePath("coresettings.pst")));
    QVERIFY(!QFile::exists(app.filePath("coresettings.pst")));

    // A missing programs directory is refused at start-up with its message.
    QSettings(QDir(coreDir).filePath("coresettings.pst"), QSettings::IniFormat)
        .setValue("programsDir", app.filePath("nowhere"));
    // The same environment is passed again, so this run reads the file just edited and meets the
    // missing programs directory.
    const AppRun r = app.run(env);
    QVERIFY2(r.messages.contains(QString::fromUtf8("critical: Ошибка настройки")), qPrintable(r.messages));
    QVERIFY(r.messages.contains(QString::fromUtf8("не существует")));
}

void TstStartup::refusedDirectoryLeftUnfixedTakesItsDefault()
{
    TempAppDir app;
    const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");
    // Both engines are copied, so the program is not in user mode. fixcopied is the one block
    // plug-in present.
    QVERIFY(QFile::copy(fixtures + "RY_STDnc.so", app.filePath("RY_STDnc.so")));
    QVERIFY(QFile::copy(fixtures + "engines/RY_STD.so", app.filePath("RY_STD.so")));
    QVERIFY(QFile::copy(fixtures + "fixcopied.so", app.filePath("plugins/fixcopied.so")));
    const QString custom = app.filePath("mysettings");
    QVERIFY(QDir().mkdir(custom));
    {
        QSettings core(app.filePath("coresettings.pst"), QSettings::IniFormat);
        core.setValue("SettingsDefined", true);
        core.setValue("programsDir", app.filePath("nowhere"));
        core.setValue("pluginSettingsDir", custom);
        core.setValue("pluginsCopiesDir", app.filePath("gone"));
    }
    QProcessEnvironment env;
    // Makes the program leave its event loop by itself, so the refused setting is never fixed by
    // hand.
    env.insert("VOREL15_FIXTURE_EXIT_IN_LOOP", "1");
    const AppRun r = app.run(env);
    QVERIFY(r.finished);
    QVERIFY2(r.messages.contains(QString::fromUtf8("critical: Ошибка настройки")), qPrintable(r.messages));
    // Closed without a fix, the refused directory takes its default; the valid ones stay.
    QVERIFY2(!r.messages.contains(QString::fromUtf8("Ошибка!")), qPrintable(r.messages));
    QSettings core(app.filePath("coresettings.pst"), QSettings::IniFormat);
    // programsDir and pluginsCopiesDir pointed at missing places and fall back to the application
    // directory and copies/. The existing custom directory is kept.
    QCOMPARE(core.value("programsDir").toString(), app.path());
    QCOMPARE(core.value("pluginSettingsDir").toString(), custom);
    QCOMPARE(core.value("pluginsCopiesDir").toString(), app.filePath("copies"));
    // The plug-in's settings file, instance 0, lands in the custom directory, and a copy appears
    // as instance 1 under copies/plugins.
    QVERIFY(QFile::exists(QDir(custom).filePath("fixcopied.0.pst")));
    QVERIFY(QFile::exists(app.filePath("copies/plugins/fixcopied.1.so")));
    // No block settings file lands in the application directory; coresettings.pst is the only .pst
    // file there.
    QVERIFY(QDir(app.path()).entryList({"*.pst"}, QDir::Files) == QStringList{"coresettings.pst"});
}

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
