// The ten display, button and container blocks in the real program: loaded
// with their instances, each instance named in its own settings, the line's
// thickness stored apart from its width, a kept state carried across a restart.

#include <QTest>

#include "widgetsinhost.h"

namespace {

// Module and caption.
const QList<QPair<QString, QString>> modules{
    {"paneltextlabel", "Надпись"}, {"panellcdint", "LCD-целое"},     {"panelprogress", "Прогресс"},
    {"panellcdflt", "LCD-вещественное"}, {"panelbutton", "Кнопка"},  {"panelcheckbox", "Флажок"},
    {"panelradiobtn", "Радио"},    {"panelconsole", "Мини-консоль"}, {"panelline", "Линия"},
    {"pgroupbox", "Рамка"}};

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

        store(app, "panelline.1", "linewidth", 7);
        store(app, "panelcheckbox.1", "savestate", true);
        store(app, "panelcheckbox.1", "isChecked", 2);
        QVERIFY2(start(app, &messages), qPrintable(messages));
        QCOMPARE(stored(app, "panelline.1", "linewidth").toInt(), 7);
        QCOMPARE(stored(app, "panelline.1", "width").toInt(), 50);
        QCOMPARE(stored(app, "panelcheckbox.1", "isChecked").toInt(), 2);
    }
};

QTEST_MAIN(DisplaysInHost)
#include "tst_displaysinhost.moc"
