// The line block: thickness, direction and style from inputs and settings; the
// thickness is kept apart from the widget width.

#include <QFrame>

#include "displaytest.h"

// init loads fresh "panelline" instances before every test, so no test sees settings or inputs
// left over from another.
class Line : public QObject {
    Q_OBJECT

    std::unique_ptr<ThreeInstances> three;
    QFrame *line = nullptr;


private slots:
    void init()
    {
        three = std::make_unique<ThreeInstances>("panelline");
        QVERIFY(three->load());
        line = three->widget<QFrame>(0);
    }
    void cleanup() { three.reset(); }

    void settingsKeysAndDefaults()
    {
        const SettingsList list = exchangeWith(line, {});
        QCOMPARE(keysOf(list), (QStringList{"linewidth", "direction", "style", "tooltip", "Geometry", "enabled",
                                            "visible", "parentID", "width", "height"}));
        const Setting &thickness = list.at(list.indexOfKey("linewidth"));
        // The display name is compared literally, including its leading dot.
        QCOMPARE(thickness.displayName, QStringLiteral(".Ширина"));
        // The range 0 to 15 covers exactly the four bits that thickness splits into line and
        // mid-line widths.
        QCOMPARE(thickness.extradata1.toList(), (QVariantList{0, 15}));
        QVERIFY(thickness.tooltip.startsWith(QStringLiteral("Значения больше 3")));
        const Setting &width = list.at(list.indexOfKey("width"));
        QCOMPARE(width.extradata1.toList(), (QVariantList{10, 2000}));
        QCOMPARE(width.value.toInt(), 50);
        QCOMPARE(list.at(list.indexOfKey("style")).extradata1.toStringList(),
                 (QStringList{"Ровный", "Выдавленный", "Вдавленный"}));
        // By default the line is horizontal and 50 by 10: the width setting is the long side.
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->size(), QSize(50, 10));
    }

    // Bits 0-1 are the line width, bits 2-3 the mid-line width.
    void thickness_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("midLineWidth");
        // 7 is binary 0111, giving line width 3 and mid-line width 1. 12 is 1100, giving 0 and 3.
        // 16 is 10000, whose low four bits are all zero, giving 0 and 0.
        QTest::newRow("7") << 7u << 3 << 1;
        QTest::newRow("12") << 12u << 0 << 3;
        QTest::newRow("16") << 16u << 0 << 0;
        QTest::newRow("15") << 15u << 3 << 3;
    }
    void thickness()
    {
        QFETCH(uint, value);
        QFETCH(int, lineWidth);
        QFETCH(int, midLineWidth);
        exchangeWith(line, {});
        QVERIFY(input(line, "_setWidth", value));
        QCOMPARE(line->lineWidth(), lineWidth);
        QCOMPARE(line->midLineWidth(), midLineWidth);
        // Through the setting, the same value gives the same widths, while the width setting of
        // 100 still sets the widget's width on its own.
        exchangeWith(line, {{"linewidth", value}, {"width", 100}});
        QCOMPARE(line->lineWidth(), lineWidth);
        QCOMPARE(line->midLineWidth(), midLineWidth);
        QCOMPARE(line->width(), 100);
    }

    // Turning swaps the sides at the same place; the same direction changes nothing.
    void direction()
    {
        exchangeWith(line, {{"Geometry", QRect(20, 30, 50, 10)}});
        QVERIFY(input(line, "_setDirection", true));
        QCOMPARE(line->frameShape(), QFrame::VLine);
        // Turning to vertical keeps the top-left corner at (20, 30) and swaps 50 by 10 into 10 by
        // 50.
        QCOMPARE(line->geometry(), QRect(20, 30, 10, 50));
        // A second turn to the same direction must not swap the sides back.
        QVERIFY(input(line, "_setDirection", true));
        QCOMPARE(line->geometry(), QRect(20, 30, 10, 50));
        QVERIFY(input(line, "_setDirection", false));
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->geometry(), QRect(20, 30, 50, 10));
    }

    void directionOnAFrameWithoutShape()
    {
        // The instance is never exchanged, so it starts with no frame shape.
        std::unique_ptr<QObject> fresh(line->metaObject()->newInstance());
        auto *f = qobject_cast<QFrame *>(fresh.get());
        QCOMPARE(f->frameShape(), QFrame::NoFrame);
        QVERIFY(input(f, "_setDirection", true));
        QCOMPARE(f->frameShape(), QFrame::VLine);
        // Turning from no shape gives a vertical line, and the size comes out as 50 by 10.
        QCOMPARE(f->size(), QSize(50, 10));
    }

    void style_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("shadow");
        QTest::newRow("flat") << 0u << int(QFrame::Plain);
        QTest::newRow("raised") << 1u << int(QFrame::Raised);
        QTest::newRow("sunken") << 2u << int(QFrame::Sunken);
        QTest::newRow("outside clamps to sunken") << 7u << int(QFrame::Sunken);
    }
    void style()
    {
        QFETCH(uint, value);
        QFETCH(int, shadow);
        exchangeWith(line, {});
        // Each row starts from Raised, so a value that left the shadow untouched would pass only
        // the raised row.
        QVERIFY(input(line, "_setStyle", 1u));
        QVERIFY(input(line, "_setStyle", value));
        QCOMPARE(int(line->frameShadow()), shadow);
    }

    // Inputs change no setting: the next exchange brings back the stored line,
    // and an exchange that turns it keeps the stored geometry.
    void storedStyleOutsideTheChoicesClamps()
    {
        // Stored styles clamp at both ends: -3 gives Plain and 5 gives Sunken.
        exchangeWith(line, {{"style", -3}});
        QCOMPARE(line->frameShadow(), QFrame::Plain);
        exchangeWith(line, {{"style", 5}});
        QCOMPARE(line->frameShadow(), QFrame::Sunken);
    }

    void exchangeRestoresTheStoredLine()
    {
        SettingsList list = exchangeWith(line, {{"Geometry", QRect(0, 0, 60, 10)}, {"width", 60}});
        QVERIFY(input(line, "_setDirection", true));
        QVERIFY(input(line, "_setWidth", 5u));
        QVERIFY(input(line, "_setStyle", 2u));
        // The exchange undoes all three inputs: horizontal again, width 0, Plain, and the stored
        // 60 by 10.
        list = exchange(line, list);
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->lineWidth(), 0);
        QCOMPARE(line->frameShadow(), QFrame::Plain);
        QCOMPARE(line->size(), QSize(60, 10));
        setStored(list, "direction", true);
        exchange(line, list);
        QCOMPARE(line->frameShape(), QFrame::VLine);
        // A stored vertical direction changes the shape but keeps the stored 60 by 10 size; the
        // sides are not swapped.
        QCOMPARE(line->size(), QSize(60, 10));
    }

    void someTextAndToolTipSlot()
    {
        exchangeWith(line, {{"Geometry", QRect(40, 50, 50, 10)}});
        QString text;
        QVERIFY(QMetaObject::invokeMethod(line, "getSomeText", Q_RETURN_ARG(QString, text)));
        // Compared exactly, including the trailing space.
        QCOMPARE(text, QStringLiteral("Линия "));
        // rowOf reports no row for the tooltip slot, yet the slot still takes input.
        QVERIFY(!rowOf(line, "_setToolTip(QString,QVariant)"));
        QVERIFY(input(line, "_setToolTip", "подсказка"));
        QCOMPARE(line->toolTip(), QStringLiteral("подсказка"));
    }
};

QTEST_MAIN(Line)
#include "tst_line.moc"
