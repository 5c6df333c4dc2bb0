/*
 * Starts the host as a separate process on a temporary application directory filled with fixture
 * modules, then checks what happened through the report files the fixture blocks write, the
 * settings files the host stores, the module copies it makes and the critical messages it prints.
 * Each test makes its own TempAppDir, installs modules with install, and seeds any settings files
 * before the host starts. Waiting for an instance's event loop is how a test knows loading has
 * reached that block. Checks go through the reported and stored helpers, which read INI files per
 * instance name.
 */
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTest>
#include <sys/stat.h>

#include "hostprocess.h"

namespace {

// Fixture modules come from the build tree; the prefix is a build-time definition.
const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");

// An application directory with the run-only engine and the given test plug-ins.
void install(const TempAppDir &app, const QStringList &modules)
{
    // Engines go into the application directory itself, while test plug-ins go under plugins/.
    QFile::copy(fixtures + "RY_STDnc.so", app.filePath("RY_STDnc.so"));
    // The compile-and-save engine ends user mode, so no last scheme is needed.
    QFile::copy(fixtures + "engines/RY_STD.so", app.filePath("RY_STD.so"));
    // QVERIFY in a helper only returns from the helper, so a failed copy marks the test failed but
    // the calling test carries on.
    for (const QString &m : modules)
        QVERIFY(QFile::copy(fixtures + m + ".so", app.filePath("plugins/" + m + ".so")));
}

// Reads one key a fixture block wrote to reports/<instance>.ini; a missing file or key yields an
// invalid QVariant, which compares as 0 or an empty string.
QVariant reported(const TempAppDir &app, const QString &instance, const QString &key)
{
    return QSettings(app.filePath("reports/" + instance + ".ini"), QSettings::IniFormat).value(key);
}

// Same lookup in the host's settings file for the instance; the .pst file is read as INI.
QVariant stored(const TempAppDir &app, const QString &instance, const QString &key)
{
    return QSettings(app.filePath("settings/" + instance + ".pst"), QSettings::IniFormat).value(key);
}

// Gives the file's inode, or 0 when stat fails; a changed inode means the file was replaced by a
// new one rather than left in place.
ino_t inode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Decodes UTF-8 literals so the Cyrillic expectations match the QString the host prints.
QString message(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

// Qt Test runs these slots in declaration order, and each *_data slot feeds the test of the same
// name row by row.
class TstBlockLoading : public QObject {
    Q_OBJECT

private slots:
    void instancesComeFromOneModuleOrFromCopies();
    void storedInstancesNumberLowersTheCount();
    void systemRowsAreJoinedByKeyAtStartUp();
    void failingModulesAreReportedAndLoadingGoesOn();
    void refusedSettingsFallBackToDefaults_data();
    void refusedSettingsFallBackToDefaults();
    void shutdownWaitsOnlyForBlocksThatCanStop();
    void modulesAreNeverCopiedBesideThemselves();
    void standardButtonsReadInRussian_data();
    void standardButtonsReadInRussian();
};

// fixinvokable makes all its instances from one loaded module, whereas fixcopied needs a separate
// module file per extra instance.
void TstBlockLoading::instancesComeFromOneModuleOrFromCopies()
{
    TempAppDir app;
    install(app, {"fixinvokable", "fixcopied"});
    {
        HostProcess host(app);
        QVERIFY(host.waitForEventLoop("fixinvokable.2"));
        QVERIFY2(!host.messages().contains("critical"), qPrintable(host.messages()));
    }
    // Instance 0 uses the module in plugins itself, so copies exist only for instances 1 and 2,
    // named segname.instance.so.
    QCOMPARE(QDir(app.filePath("copies/plugins")).entryList(QDir::Files),
             (QStringList{"fixcopied.1.so", "fixcopied.2.so"}));
    for (int n = 0; n < 3; ++n) {
        const QString i = QString::number(n);
        // Each copy counts its objects in its own module data; one module makes all three.
        QCOMPARE(reported(app, "fixcopied." + i, "objectNumber").toInt(), 1);
        // With one shared module the object counter runs on: instances 0, 1 and 2 report 1, 2 and
        // 3, that is n + 1.
        QCOMPARE(reported(app, "fixinvokable." + i, "objectNumber").toInt(), n + 1);
        // The object name is a fixed text followed by the instance number, so instance 2 ends in
        // "2".
        QCOMPARE(reported(app, "fixcopied." + i, "objectName").toString(), message("Счётчик.") + i);
        for (const QString segname : {"fixcopied", "fixinvokable"}) {
            // Every instance's stored settings record the total of three instances.
            QCOMPARE(stored(app, segname + "." + i, "instancesNumber").toUInt(), 3u);
            // The block's changed value reached its own settings file.
            QCOMPARE(stored(app, segname + "." + i, "colour").toString(), QString("green"));
        }
    }

    // A copy that matches its module is used again; a newer module refreshes it.
    const QString copy = app.filePath("copies/plugins/fixcopied.1.so");
    // Inode of instance 1's copy after the first run; an unchanged value after the next run shows
    // the copy was reused, not rewritten.
    const ino_t first = inode(copy);
    {
        HostProcess host(app);
        QVERIFY(host.waitForEventLoop("fixinvokable.2"));
    }
    QCOMPARE(inode(copy), first);
    QFile module(app.filePath("plugins/fixcopied.so"));
    QVERIFY(module.open(QIODevice::ReadWrite));
    // Moving the module's modification time an hour ahead makes it newer than its copy, which the
    // next start must replace.
    QVERIFY(module.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    module.close();
    {
        HostProcess host(app);
        QVERIFY(host.waitForEventLoop("fixinvokable.2"));
    }
    QVERIFY(inode(copy) != first);
    // The replacement copy takes over the module's modification time.
    QCOMPARE(QFileInfo(copy).lastModified(), QFileInfo(module.fileName()).lastModified());
    // The refreshed copy still counts its objects from 1, so it does not share module data with
    // the others.
    QCOMPARE(reported(app, "fixcopied.1", "objectNumber").toInt(), 1);
}

// A stored instancesNumber for instance 0 that is lower than the built-in three replaces the
// count, while 0 leaves the count at three.
void TstBlockLoading::storedInstancesNumberLowersTheCount()
{
    TempAppDir app;
    install(app, {"fixinvokable", "fixcopied"});
    {
        HostProcess host(app);
        QVERIFY(host.waitForEventLoop("fixinvokable.2"));
    }
    // 1 lowers the count; 0 changes nothing.
    QSettings(app.filePath("settings/fixcopied.0.pst"), QSettings::IniFormat).setValue("instancesNumber", 1);
    QSettings(app.filePath("settings/fixinvokable.0.pst"), QSettings::IniFormat).setValue("instancesNumber", 0);
    // This host stays running until the test ends, so the reports below are read while it runs.
    HostProcess host(app);
    QVERIFY(host.waitForEventLoop("fixinvokable.2"));
    QVERIFY(host.waitForEventLoop("fixcopied.0"));
    // fixcopied.1's report is left over from the first run; a different eventLoop value shows that
    // instance 1 did not start this time.
    const QVariant pid = reported(app, "fixcopied.0", "eventLoop");
    QVERIFY(reported(app, "fixcopied.1", "eventLoop") != pid);
    // instanceCount is the count the host used: 1 for fixcopied, still 3 for fixinvokable.
    QCOMPARE(reported(app, "fixcopied.0", "instanceCount").toUInt(), 1u);
    QCOMPARE(reported(app, "fixinvokable.0", "instanceCount").toUInt(), 3u);
    // The lowered count stays in the stored settings for later starts.
    QCOMPARE(stored(app, "fixcopied.0", "instancesNumber").toUInt(), 1u);
}

// Each fixrows instance reports how many receivers each of its signals got once the host's
// start-up passes have joined rows by key.
void TstBlockLoading::systemRowsAreJoinedByKeyAtStartUp()
{
    TempAppDir app;
    install(app, {"fixrows"});
    HostProcess host(app);
    QVERIFY(host.waitForEventLoop("fixrows.1"));
    for (const QString instance : {"fixrows.0", "fixrows.1"}) {
        // receivers of each signal after the passes by key
        QCOMPARE(reported(app, instance, "schemeChanged").toInt(), 1); // the host's slot row
        QCOMPARE(reported(app, instance, "echo").toInt(), 1);          // the other instance only
        QCOMPARE(reported(app, instance, "request").toInt(), 1);
        QCOMPARE(reported(app, instance, "answer").toInt(), 1);        // answer of the paired row
        QCOMPARE(reported(app, instance, "broadcast").toInt(), 1);     // the other's drawn slot
        QCOMPARE(reported(app, instance, "sendValue").toInt(), 0);     // drawn signals wait for the user
        QCOMPARE(reported(app, instance, "IamBusy").toInt(), 0);       // no slot row carries that key
        // the host's announcements arrive once each, the host first, the blocks in load order
        const QStringList announced = reported(app, instance, "announced").toString().split(' ');
        // The first three announcements must be the host and then both instances in load order.
        QCOMPARE(announced.mid(0, 3), (QStringList{"vorel11core.0", "fixrows.0", "fixrows.1"}));
        // A set as large as the list means no name was announced twice.
        QCOMPARE(QSet<QString>(announced.begin(), announced.end()).size(), announced.size());
    }
    // echoesFrom names the instances that sent echo: instance 1 hears from 0, while 0 hears from
    // none.
    QCOMPARE(reported(app, "fixrows.1", "echoesFrom").toString(), QString("0"));
    QCOMPARE(reported(app, "fixrows.0", "echoesFrom").toString(), QString());
    QCOMPARE(reported(app, "fixrows.0", "answersFrom").toString(), QString("1"));
    // valuesFrom holds the sender's object name, not a bare number.
    QCOMPARE(reported(app, "fixrows.1", "valuesFrom").toString(), message("Ряды.0"));
    // a block that declares no settings keeps no settings file
    QVERIFY(!QFile::exists(app.filePath("settings/fixrows.0.pst")));
}

// Three fixture plug-ins fail in different ways, next to a junk module and a text file; each
// failure must print one critical message while fixrows still loads.
void TstBlockLoading::failingModulesAreReportedAndLoadingGoesOn()
{
    TempAppDir app;
    install(app, {"fixbadctor", "fixnotblock", "fixrefusing", "fixrows"});
    // broken.so has the module extension but junk content, so it reaches the loader and fails
    // there; readme.txt lacks the extension and must pass without a word.
    QFile junk(app.filePath("plugins/broken.so"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a module");
    junk.close();
    QFile text(app.filePath("plugins/readme.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("text");
    text.close();

    HostProcess host(app);
    QVERIFY(host.waitForEventLoop("fixrows.1"));
    const QString messages = host.messages();
    // Messages print the canonical path of plugins, so the expectation is built from it rather
    // than from app.filePath, which may go through a symbolic link.
    const QString plugins = QFileInfo(app.filePath("plugins")).canonicalFilePath() + "/";
    // The doubled backslashes are a literal backslash followed by n in the printed text; only the
    // final real newline ends a message line.
    const QStringList expected{
        message("critical: ОШИБКА ПРИ ЗАГРУЗКЕ!: "),
        message("critical: Ошибка инициализации модуля расширения:: ") + plugins + "fixnotblock.so\n",
        message("critical: Ошибка инициализации: Модуль\\n") + plugins +
            message("fixbadctor.so\\nНе имеет метку Q_INVOKABLE у конструктора класса плагина\n"),
        message("critical: Ошибка в плагине: Плагин Отказник не имеет заявленного слота stop(),\\nпоэтому "
                "возможно аварийное завершение\n"),
        message("critical: Ошибка в плагине: Плагин Отказник не имеет сигнала pluginDead\n"),
    };
    for (const QString &line : expected)
        QVERIFY2(messages.contains(line), qPrintable(line + "\n--- got:\n" + messages));
    // The load-error line gives the file after its fixed heading, so the text from the heading to
    // the line end must name broken.so.
    QVERIFY(messages.section(message("ОШИБКА ПРИ ЗАГРУЗКЕ!"), 1).section('\n', 0, 0).contains("broken.so"));
    // The count must equal the expectations, so any extra critical line fails the test.
    QCOMPARE(messages.count("critical:"), expected.size());
    QVERIFY(!messages.contains("readme"));
    // the first instance of the module without an invokable constructor stays
    QVERIFY(host.waitForEventLoop("fixrows.0"));
}

// level and mode are seeded into fixrefusing.0's settings before start; refusals holds each
// refusal text expected, once per entry; modeAfter is the mode stored after start-up.
void TstBlockLoading::refusedSettingsFallBackToDefaults_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<QString>("modeAfter");

    // The refused record alone takes its default.
    QTest::newRow("bad value") << 42 << "normal" << QStringList{message("Уровень вне пределов")} << "normal";
    // A key the block did not return: every setting takes its default once.
    QTest::newRow("unknown key") << 7 << "ghost" << QStringList{message("Неизвестный режим")} << "normal";
    // Refusing its own default ends in all defaults, too.
    QTest::newRow("refuses default") << 7 << "stubborn"
                                     << QStringList{message("Уровень не годится"), message("Уровень не годится")}
                                     << "normal";
}

void TstBlockLoading::refusedSettingsFallBackToDefaults()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QStringList, refusals);
    QFETCH(QString, modeAfter);

    TempAppDir app;
    install(app, {"fixrefusing", "fixrows"});
    {
        QSettings pst(app.filePath("settings/fixrefusing.0.pst"), QSettings::IniFormat);
        pst.setValue("SettingsDefined", true);
        pst.setValue("level", level);
        pst.setValue("mode", mode);
    }
    HostProcess host(app);
    QVERIFY(host.waitForEventLoop("fixrows.1"));
    const QString messages = host.messages();
    // Every refusal message starts with this prefix, so counting it fixes how many refusals
    // occurred: two in the refuses-default row, one in the others.
    const QString prefix = message("critical: ВНИМАНИЕ!: Настройки Отказник.0 содержат недопустимое значение\\n\\n");
    QCOMPARE(messages.count(prefix), refusals.size());
    for (const QString &refusal : refusals)
        QVERIFY2(messages.contains(prefix + refusal + message("\\n\\nВместо него задано значение по-умолчанию\n")),
                 qPrintable(messages));
    // Level ends at 5 in every row, both from 42 and from 7, so 5 is the value the block falls
    // back to.
    QCOMPARE(stored(app, "fixrefusing.0", "level").toInt(), 5);
    QCOMPARE(stored(app, "fixrefusing.0", "mode").toString(), modeAfter);
}

void TstBlockLoading::shutdownWaitsOnlyForBlocksThatCanStop()
{
    // fixquit closes the window through the host's "exitRequested" row; fixinvokable
    // answers stop() with pluginDead; fixrefusing names a stop slot it lacks.
    TempAppDir app;
    install(app, {"fixinvokable", "fixquit", "fixrefusing"});
    // The run must end by itself within the limit passed; a block that names a stop slot it lacks
    // must not keep shutdown waiting.
    const AppRun r = app.run({}, 15000);
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    // fixinvokable.2's changed colour was saved, so settings are still written during this
    // shutdown.
    QCOMPARE(stored(app, "fixinvokable.2", "colour").toString(), QString("green"));
}

void TstBlockLoading::modulesAreNeverCopiedBesideThemselves()
{
    // A module-copy directory that cannot exist (its parent is a file) is refused
    // by the core settings; the blocks still load, and no copy lands in "plugins".
    TempAppDir app;
    install(app, {"fixcopied", "fixquit"});
    QFile blocker(app.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Placing pluginsCopiesDir beneath an ordinary file makes creating that directory impossible.
    QSettings(app.filePath("coresettings.pst"), QSettings::IniFormat)
        .setValue("pluginsCopiesDir", app.filePath("blocker/copies"));
    const AppRun r = app.run({}, 15000);
    QVERIFY2(r.finished, qPrintable(r.messages));
    // plugins holds only the installed modules, so no segname.instance.so copy landed beside them.
    QCOMPARE(QDir(app.filePath("plugins")).entryList(QDir::Files), (QStringList{"fixcopied.so", "fixquit.so"}));
    // Loading reports no error although copies cannot be made.
    QVERIFY(!r.messages.contains(message("ОШИБКА ПРИ ЗАГРУЗКЕ!")));
    // fixcopied.0 loads from the module itself and counts its first object.
    QCOMPARE(reported(app, "fixcopied.0", "objectNumber").toInt(), 1);
}

void TstBlockLoading::standardButtonsReadInRussian_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("localTranslation");
    QTest::addColumn<QStringList>("texts"); // Yes, No, OK, Cancel, Apply, Restore Defaults
    const QStringList russian{message("&Да"), message("&Нет"), "OK", message("Отмена"), message("Применить"),
                              message("По умолчанию")};
    // The system locale and German both expect Russian texts, so without a local translation the
    // host's language wins over the locale.
    QTest::newRow("system locale") << QLocale::system().name() << QString() << russian;
    QTest::newRow("German locale") << QStringLiteral("de_DE") << QString() << russian;
    // A translation for the locale in the current directory goes first.
    QTest::newRow("own translation") << QStringLiteral("de_DE") << QStringLiteral("qtbase_de.qm")
                                     << QStringList{"&Ja", "&Nein", "OK", "Abbrechen", "Anwenden", "Voreinstellungen"};
}

void TstBlockLoading::standardButtonsReadInRussian()
{
    QFETCH(QString, locale);
    QFETCH(QString, localTranslation);
    QFETCH(QStringList, texts);
    TempAppDir app;
    install(app, {"fixquit"});
    // A Qt translation copied into the application directory as qt_<locale>.qm is found first and
    // so overrides the Russian texts.
    if (!localTranslation.isEmpty())
        QVERIFY(QFile::copy(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/" + localTranslation,
                            app.filePath("qt_" + locale + ".qm")));
    QProcessEnvironment env;
    // Setting both LC_ALL and LANG makes the child's system locale the row's locale.
    env.insert("LC_ALL", locale + ".UTF-8");
    env.insert("LANG", locale + ".UTF-8");
    const AppRun r = app.run(env, 15000);
    QVERIFY2(r.finished, qPrintable(r.messages));
    // fixquit reports each button's text under its QMessageBox::StandardButton value in hex: 4000
    // Yes, 10000 No, 400 Ok, 400000 Cancel, 2000000 Apply, 8000000 RestoreDefaults, matching the
    // order of texts.
    const QStringList buttons{"4000", "10000", "400", "400000", "2000000", "8000000"};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(reported(app, "fixquit.0", buttons[i]).toString(), texts[i]);
}

// No QApplication is needed here, as the GUI runs only in the child process.
QTEST_GUILESS_MAIN(TstBlockLoading)
#include "tst_blockloading.moc"
