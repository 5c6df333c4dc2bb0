// The system console, logic gate, UDP link and sample serialiser in the real
// program: every instance is made and its settings file written.

#include <QSettings>
#include <QTest>

#include "hostprocess.h"

class UtilityInHost : public QObject {
    Q_OBJECT

private slots:
    void loadAllInstances()
    {
        TempAppDir app;
        const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");
        QVERIFY(QFile::copy(fixtures + "engines/RY_STD.so", app.filePath("RY_STD.so")));
        QVERIFY(QFile::copy(fixtures + "engines/RY_STDnc.so", app.filePath("RY_STDnc.so")));
        QVERIFY(QFile::copy(fixtures + "fixinvokable.so", app.filePath("plugins/fixinvokable.so")));
        for (const char *m : {"hostconsole", "logicgate", "udplink", "soundserial"})
            QVERIFY(QFile::copy(QStringLiteral(VOREL_APP_DIR "/plugins/") + m + ".so",
                                app.filePath(QStringLiteral("plugins/") + m + ".so")));

        HostProcess host(app);
        QVERIFY2(host.waitForEventLoop("fixinvokable.2"), qPrintable(host.messages()));
        host.stop();
        QVERIFY2(!host.messages().contains("critical", Qt::CaseInsensitive), qPrintable(host.messages()));

        const auto stored = [&app](const QString &instance, const QString &key) {
            return QSettings(app.filePath("settings/" + instance + ".pst"), QSettings::IniFormat).value(key);
        };
        const struct {
            const char *segname;
            int instances;
            const char *key;
            QVariant value;
        } blocks[] = {{"hostconsole", 1, "maxLines", 100},
                      {"logicgate", 32, "mode", 0},
                      {"udplink", 2, "myIPport", 50000},
                      {"soundserial", 4, "skipsamples", 100}};
        for (const auto &b : blocks) {
            for (int i = 0; i < b.instances; ++i) {
                const QString instance = QString(b.segname) + "." + QString::number(i);
                QVERIFY2(stored(instance, "SettingsDefined").toBool(), qPrintable(instance));
                QCOMPARE(stored(instance, b.key).toInt(), b.value.toInt());
            }
            QVERIFY(!QFile::exists(app.filePath(QString("settings/%1.%2.pst").arg(b.segname).arg(b.instances))));
        }
    }
};

QTEST_MAIN(UtilityInHost)
#include "tst_utilityinhost.moc"
