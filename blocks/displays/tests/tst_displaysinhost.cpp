// The ten display, button and container blocks in the real program: loaded
// with their instances, each instance named in its own settings, the line's
// thickness stored apart from its width, and on a scheme a kept state written
// when the program ends.

#include <QDir>
#include <QTest>

#include "widgetsinhost.h"

namespace {

// Module and caption.
const QList<QPair<QString, QString>> modules{
    {"paneltextlabel", "Надпись"}, {"panellcdint", "LCD-целое"},     {"panelprogress", "Прогресс"},
    {"panellcdflt", "LCD-вещественное"}, {"panelbutton", "Кнопка"},  {"panelcheckbox", "Флажок"},
    {"panelradiobtn", "Радио"},    {"panelconsole", "Мини-консоль"}, {"panelline", "Линия"},
    {"pgroupbox", "Рамка"}};

// The scheme block 0 sets check box 1; line 1 stands beside them.
const QByteArray checkBoxScheme =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n"
    " <grid step=\"1\"/>\n"
    " <interfaces segname=\"fixscheme\" instance=\"0\" xpos=\"100\" ypos=\"100\">\n"
    "  <signal name=\"2sendValue(QString,QVariant)\">\n"
    "   <receiver recname=\"panelcheckbox\" instance=\"1\" slot=\"_setChecked(QString,QVariant)\" xpos=\"400\" "
    "ypos=\"300\"/>\n"
    "  </signal>\n"
    " </interfaces>\n"
    " <interfaces segname=\"panelline\" instance=\"1\" xpos=\"100\" ypos=\"400\"/>\n"
    "</vorel11scheme>\n";

} // namespace

class DisplaysInHost : public QObject {
    Q_OBJECT

private slots:
    void loadNameAndKeep()
    {
        TempAppDir app;
        QStringList names;
        for (const auto &m : modules)
            names << m.first;
        QVERIFY(prepareBlockApp(app, names));

        QString messages;
        QVERIFY2(start(app, &messages), qPrintable(messages));
        QVERIFY2(!messages.contains("critical", Qt::CaseInsensitive), qPrintable(messages));
        for (const auto &m : modules)
            for (int i = 0; i < 3; ++i) {
                const QString instance = m.first + "." + QString::number(i);
                QVERIFY2(stored(app, instance, "SettingsDefined").toBool(), qPrintable(instance));
                QCOMPARE(stored(app, instance, "tooltip").toString(), m.second + "." + QString::number(i));
            }
        QCOMPARE(stored(app, "panelline.1", "linewidth").toInt(), 0);
        QCOMPARE(stored(app, "panelline.1", "width").toInt(), 50);
        QVERIFY(!stored(app, "panelcheckbox.1", "isChecked").isValid());

        // Then on a scheme that sets the check box and ends as a user ends the
        // program: the check box's state and the line's thickness are what the
        // program wrote into the scheme's copies of their settings.
        store(app, "panelline.1", "linewidth", 7);
        store(app, "panelcheckbox.1", "savestate", true);
        QVERIFY(QFile::copy(QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/fixscheme.so"),
                            app.filePath("plugins/fixscheme.so")));
        QVERIFY(QDir(app.path()).mkpath("programs/s1"));
        QFile scheme(app.filePath("programs/s1/s1.vl11"));
        QVERIFY(scheme.open(QIODevice::WriteOnly));
        scheme.write(checkBoxScheme);
        scheme.close();
        {
            QSettings core(app.filePath("coresettings.pst"), QSettings::IniFormat);
            core.setValue("programsDir", app.filePath("programs"));
            core.setValue("lastSceneLoaded", "s1");
            core.setValue("SceneAutoRun", true);
        }
        QProcessEnvironment env;
        env.insert("FIXSCHEME_SEND_WHEN_ON", "2");
        env.insert("FIXSCHEME_QUIT_WHEN_ON", "1");
        const AppRun r = app.run(env);
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.messages));
        QVERIFY2(!r.messages.contains("critical", Qt::CaseInsensitive), qPrintable(r.messages));
        const auto onScheme = [&](const QString &instance, const QString &key) {
            return QSettings(app.filePath("programs/s1/" + instance + ".pst"), QSettings::IniFormat).value(key);
        };
        QCOMPARE(onScheme("panelcheckbox.1", "isChecked").toInt(), 2);
        QCOMPARE(onScheme("panelline.1", "linewidth").toInt(), 7);
        QCOMPARE(onScheme("panelline.1", "width").toInt(), 50);
    }
};

QTEST_MAIN(DisplaysInHost)
#include "tst_displaysinhost.moc"
