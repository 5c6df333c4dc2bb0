// Pasted settings in the real program: the values a block takes from the
// clipboard reach its settings file and are there after a restart.

#include <QSettings>
#include <QTest>

#include "apprun.h"

class SettingsPaste : public QObject {
    Q_OBJECT

private slots:
    void pastedValueSurvivesRestart()
    {
        TempAppDir app;
        const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");
        // With the compile-and-save engine the program is not in user mode and needs no scheme.
        QVERIFY(QFile::copy(fixtures + "engines/RY_STD.so", app.filePath("RY_STD.so")));
        QVERIFY(QFile::copy(fixtures + "engines/RY_STDnc.so", app.filePath("RY_STDnc.so")));
        QVERIFY(QFile::copy(fixtures + "fixpaste.so", app.filePath("plugins/fixpaste.so")));
        QVERIFY(QFile::copy(QStringLiteral(VOREL_APP_DIR "/plugins/panelslider.so"),
                            app.filePath("plugins/panelslider.so")));
        const auto pageStep = [&app] {
            return QSettings(app.filePath("settings/panelslider.0.pst"), QSettings::IniFormat).value("pagestep");
        };
        const auto found = [&app] {
            return QSettings(app.filePath("reports/fixpaste.0.ini"), QSettings::IniFormat).value("found").toBool();
        };

        QProcessEnvironment paste;
        paste.insert("FIXPASTE_PAGESTEP", "42");
        AppRun run = app.run(paste);
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.messages));
        QVERIFY(found());
        QCOMPARE(pageStep().toInt(), 42);

        // Started again without a paste, the slider keeps the pasted value.
        run = app.run();
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.messages));
        QVERIFY(found());
        QCOMPARE(pageStep().toInt(), 42);
    }
};

QTEST_MAIN(SettingsPaste)
#include "tst_settingspaste.moc"
