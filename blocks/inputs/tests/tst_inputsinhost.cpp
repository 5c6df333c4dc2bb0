// The six input blocks in the real program: loaded with their instances, their
// settings files written and kept across a restart, a refused value reported.

#include <QDir>
#include <QSettings>
#include <QTest>

#include "hostprocess.h"

namespace {

const QStringList modules{"panelcombo", "paneldial", "panelfltedit", "panelintedit", "panelslider", "paneltextedit"};

QVariant stored(const TempAppDir &app, const QString &instance, const QString &key)
{
    return QSettings(app.filePath("settings/" + instance + ".pst"), QSettings::IniFormat).value(key);
}

void store(const TempAppDir &app, const QString &instance, const QString &key, const QVariant &value)
{
    QSettings file(app.filePath("settings/" + instance + ".pst"), QSettings::IniFormat);
    file.setValue(key, value);
}

// One start, until the program's event loop runs; its messages.
bool start(const TempAppDir &app, QString *messages)
{
    HostProcess host(app);
    const bool running = host.waitForEventLoop("fixinvokable.2");
    host.stop();
    *messages = host.messages();
    return running;
}

} // namespace

class InputsInHost : public QObject {
    Q_OBJECT

private slots:
    void loadKeepAndRefuse()
    {
        TempAppDir app;
        const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");
        // With the compile-and-save engine the program is not in user mode and needs no scheme.
        QVERIFY(QFile::copy(fixtures + "engines/RY_STD.so", app.filePath("RY_STD.so")));
        QVERIFY(QFile::copy(fixtures + "engines/RY_STDnc.so", app.filePath("RY_STDnc.so")));
        QVERIFY(QFile::copy(fixtures + "fixinvokable.so", app.filePath("plugins/fixinvokable.so")));
        for (const QString &m : modules)
            QVERIFY(QFile::copy(QStringLiteral(VOREL_APP_DIR "/plugins/") + m + ".so",
                                app.filePath("plugins/" + m + ".so")));

        QString messages;
        QVERIFY2(start(app, &messages), qPrintable(messages));
        QVERIFY2(!messages.contains("critical", Qt::CaseInsensitive), qPrintable(messages));
        for (const QString &m : modules)
            for (int i = 0; i < 3; ++i)
                QVERIFY2(stored(app, m + "." + QString::number(i), "SettingsDefined").toBool(),
                         qPrintable(m + "." + QString::number(i)));
        QCOMPARE(stored(app, "panelfltedit.0", "precision").toInt(), 2);
        QVERIFY(QDir(app.filePath("copies/plugins")).entryList(QDir::Files).isEmpty()); // no module copies

        store(app, "panelcombo.2", "text", "a|b|c");
        store(app, "panelcombo.2", "startindex", 2);
        store(app, "panelfltedit.1", "savevalue", true);
        store(app, "panelfltedit.1", "value", 3.5);
        QVERIFY2(start(app, &messages), qPrintable(messages));
        QVERIFY2(!messages.contains("critical", Qt::CaseInsensitive), qPrintable(messages));
        QCOMPARE(stored(app, "panelcombo.2", "text").toString(), "a|b|c");
        QCOMPARE(stored(app, "panelcombo.2", "startindex").toInt(), 2);
        QCOMPARE(stored(app, "panelfltedit.1", "value").toDouble(), 3.5);

        store(app, "panelcombo.0", "text", "");
        QVERIFY2(start(app, &messages), qPrintable(messages));
        QVERIFY2(messages.contains(QString::fromUtf8("Содержимое пунктов не может быть пустым")), qPrintable(messages));
        QCOMPARE(stored(app, "panelcombo.0", "text").toString(), QString::fromUtf8("Задайте содержимое пунктов"));
    }
};

QTEST_MAIN(InputsInHost)
#include "tst_inputsinhost.moc"
