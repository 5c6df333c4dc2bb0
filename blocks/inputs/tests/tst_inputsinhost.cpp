// The six input blocks in the real program: loaded with their instances, their
// settings files written and kept across a restart, a refused value reported.

#include <QDir>
#include <QTest>

#include "widgetsinhost.h"

namespace {

// Runs the host program three times over one temporary application directory that holds the six
// input modules, reading its settings files between runs. The first run must start without a
// critical message, define settings for instances .0 to .2 of every module and leave
// copies/plugins with no files. Values written into the files before the second run must come back
// unchanged after it. An empty combo text written before the third run must be refused with a
// message and replaced by the placeholder text.
const QStringList modules{"panelcombo", "paneldial", "panelfltedit", "panelintedit", "panelslider", "paneltextedit"};
} // namespace

class InputsInHost : public QObject {
    Q_OBJECT

private slots:
    void loadKeepAndRefuse()
    {
        TempAppDir app;
        QVERIFY(prepareBlockApp(app, modules));

        QString messages;
        QVERIFY2(start(app, &messages), qPrintable(messages));
        // Every start's messages are scanned for "critical" in any case, so a fault that does not
        // stop start-up still fails the test.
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
