// The default tool tip of a widget block is the name the host gives the
// instance, although the host runs the first exchange before renaming it.

#include "widgettest.h"

class TooltipDefault : public QObject {
    Q_OBJECT

private slots:
    void defaultIsTheInstanceName_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("caption");
        QTest::newRow("float edit") << "panelfltedit" << "Вещественное";
        QTest::newRow("slider") << "panelslider" << "Движок";
    }
    void defaultIsTheInstanceName()
    {
        QFETCH(QString, module);
        QFETCH(QString, caption);
        LoadedBlock block(module);
        QObject *root = block.loader.instance();
        QVERIFY2(root, qPrintable(block.loader.errorString()));
        block.objects.append(root);
        block.objects.append(root->metaObject()->newInstance());
        block.objects.append(root->metaObject()->newInstance());
        // As the host loads: numbered, exchanged, and only then renamed.
        for (uint n = 0; n < 3; ++n) {
            QObject *obj = block.objects[int(n)];
            LoadedBlock::descriptor(obj)->instance = n;
            const SettingsList list = exchange(obj, SettingsList());
            QCOMPARE(valueOf(list, "tooltip").toString(), caption + "." + QString::number(n));
            QCOMPARE(qobject_cast<QWidget *>(obj)->toolTip(), caption + "." + QString::number(n));
        }
        // A stored tool tip stays.
        SettingsList stored;
        setStored(stored, "tooltip", QStringLiteral("Мой"));
        QCOMPARE(valueOf(exchange(block.objects[1], stored), "tooltip").toString(), QStringLiteral("Мой"));
    }
};

QTEST_MAIN(TooltipDefault)
#include "tst_tooltipdefault.moc"
