// The system console, logic gate, UDP link and sample serialiser in the real
// program: every instance is made and its settings file written.

#include <QTest>

#include "widgetsinhost.h"

class UtilityInHost : public QObject {
    Q_OBJECT

private slots:
    // Starts the real program with four blocks and checks that each expected instance wrote its
    // settings file with a known default.
    void loadAllInstances()
    {
        TempAppDir app;
        QVERIFY(prepareBlockApp(app, {"hostconsole", "logicgate", "udplink", "soundserial"}));
        QString messages;
        QVERIFY2(start(app, &messages), qPrintable(messages));
        QVERIFY2(!messages.contains("critical", Qt::CaseInsensitive), qPrintable(messages));

        // Per block: its segment name, the number of instances expected, and one setting key with
        // its default value.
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
                QVERIFY2(stored(app, instance, "SettingsDefined").toBool(), qPrintable(instance));
                QCOMPARE(stored(app, instance, b.key).toInt(), b.value.toInt());
            }
            // No instance exists past the last one. For example, with one hostconsole instance
            // there must be no hostconsole.1 file.
            QVERIFY(!QFile::exists(app.filePath(QString("settings/%1.%2.pst").arg(b.segname).arg(b.instances))));
        }
    }
};

QTEST_MAIN(UtilityInHost)
#include "tst_utilityinhost.moc"
