// The progress block: values against its range, the text it reports, and its
// look and range from the settings.

#include <QProgressBar>

#include "displaytest.h"

// init loads fresh "panelprogress" instances before every test; bar is the widget of instance 0.
class Progress : public QObject {
    Q_OBJECT

    std::unique_ptr<ThreeInstances> three;
    QProgressBar *bar = nullptr;


private slots:
    void init()
    {
        three = std::make_unique<ThreeInstances>("panelprogress");
        QVERIFY(three->load());
        bar = three->widget<QProgressBar>(0);
    }
    void cleanup() { three.reset(); }

    void defaultsAndOrder()
    {
        const SettingsList list = exchangeWith(bar, {});
        QCOMPARE(keysOf(list), (QStringList{"fontstyle", "fontsize", "tooltip", "Geometry", "enabled", "visible",
                                            "parentID", "width", "height", "format", "orientation", "invertion",
                                            "direction", "halign", "valign", "min", "max"}));
        // "%p%" shows the value as a percentage of the range.
        QCOMPARE(bar->format(), QStringLiteral("%p%"));
        QCOMPARE(bar->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        const Setting &format = list.at(list.indexOfKey("format"));
        QCOMPARE(format.displayName, QStringLiteral(".Формат"));
        QVERIFY(format.tooltip.startsWith(QStringLiteral("Формат вывода значения:\n%p")));
        const Setting &halign = list.at(list.indexOfKey("halign"));
        QCOMPARE(halign.type, int(Setting::Choice));
        QCOMPARE(halign.extradata1.toStringList(),
                 (QStringList{"Влево", "Вправо", "По центру", "Рястянуть"}));
        // The minimum setting accepts the whole int range.
        QCOMPARE(list.at(list.indexOfKey("min")).extradata1.toList(), (QVariantList{INT_MIN, INT_MAX}));
    }

    // Each value input is answered with the text of the value the bar shows.
    void valuesAgainstTheRange_data()
    {
        QTest::addColumn<QVariantList>("inputs");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("shown");
        QTest::newRow("in range") << QVariantList{50} << QStringList{"50"} << 50;
        // 150 is above the maximum of 100 and is refused. The bar is left at -1, QProgressBar's
        // reset value one below the minimum, and that value is what is reported.
        QTest::newRow("above refused, reset value reported") << QVariantList{150} << QStringList{"-1"} << -1;
        // -5 is refused after 30 is taken, so 30 is reported a second time and stays shown.
        QTest::newRow("below refused after a value") << QVariantList{30, -5} << QStringList{"30", "30"} << 30;
        QTest::newRow("bounds") << QVariantList{0, 100} << QStringList{"0", "100"} << 100;
        // Text that is not a number converts to 0, which lies inside the range.
        QTest::newRow("text that is no number counts as 0") << QVariantList{"abc"} << QStringList{"0"} << 0;
        QTest::newRow("text number") << QVariantList{"42"} << QStringList{"42"} << 42;
    }
    void valuesAgainstTheRange()
    {
        QFETCH(QVariantList, inputs);
        QFETCH(QStringList, texts);
        QFETCH(int, shown);
        QSignalSpy spy(bar, SIGNAL(sendText(QString,QVariant)));
        for (const QVariant &v : inputs)
            QVERIFY(input(bar, "setVal", v));
        QStringList sent;
        for (const QList<QVariant> &e : spy) {
            // Every report from instance 0 carries the same name as its first argument.
            QCOMPARE(e.at(0).toString(), QStringLiteral("Прогресс.0"));
            // The value is sent as a string, not a number.
            QCOMPARE(e.at(1).typeId(), int(QMetaType::QString));
            sent << e.at(1).toString();
        }
        QCOMPARE(sent, texts);
        QCOMPARE(bar->value(), shown);
        QString text;
        QVERIFY(QMetaObject::invokeMethod(bar, "getSomeText", Q_RETURN_ARG(QString, text)));
        // getSomeText returns the same text as the last value shown.
        QCOMPARE(text, QString::number(shown));
    }

    void settingsApplied_data()
    {
        QTest::addColumn<int>("halign");
        QTest::addColumn<int>("valign");
        QTest::addColumn<int>("alignment");
        // Index 3 of halign is justify and index 1 of valign is bottom. In the last row, 9 clamps
        // to 3 (justify) and -4 clamps to 0 (top).
        QTest::newRow("justify bottom") << 3 << 1 << int(Qt::AlignJustify | Qt::AlignBottom);
        QTest::newRow("left top") << 0 << 0 << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("out of range clamps") << 9 << -4 << int(Qt::AlignJustify | Qt::AlignTop);
    }
    void settingsApplied()
    {
        QFETCH(int, halign);
        QFETCH(int, valign);
        QFETCH(int, alignment);
        exchangeWith(bar, {{"halign", halign}, {"valign", valign}, {"orientation", true}, {"invertion", true},
                      {"direction", true}, {"format", "%v из %m"}});
        QCOMPARE(int(bar->alignment()), alignment);
        QCOMPARE(bar->orientation(), Qt::Vertical);
        QVERIFY(bar->invertedAppearance());
        QCOMPARE(bar->textDirection(), QProgressBar::TopToBottom);
        QCOMPARE(bar->format(), QStringLiteral("%v из %m"));
    }

    // Inputs move the range until the next exchange restores the stored one.
    void rangeInputsAndStoredRange()
    {
        // The inputs run before any exchange and change the range at once.
        QVERIFY(input(bar, "setMin", 10));
        QVERIFY(input(bar, "setMax", 20));
        QCOMPARE(bar->minimum(), 10);
        QCOMPARE(bar->maximum(), 20);
        // The exchange brings back the stored 0 to 100 and reports min as 0.
        SettingsList list = exchangeWith(bar, {});
        QCOMPARE(valueOf(list, "min").toInt(), 0);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        // With min 50 above max 10, the bar gets 10 for both bounds, unlike the LCD, which uses
        // the minimum.
        exchangeWith(bar, {{"min", 50}, {"max", 10}});
        QCOMPARE(bar->minimum(), 10);
        QCOMPARE(bar->maximum(), 10);
    }

    // A value or an answered request marks the widget hovered until the item
    // is left: on the panel being edited it shows the hover frame.
    void hoverMarkAfterValueAndRequest()
    {
        RealPanel panel;
        QVERIFY(panel.load());
        QVERIFY(joinPanel(bar, panel));
        // The hover frame is checked on a panel in edit mode.
        panel.setEditMode(true);
        DisplayReceiver receiver;
        // Routes the block's answeredNewProgress signal to the receiver, so the answer to a
        // request can be read back.
        QVERIFY(joinRow(bar, "answeredNewProgress(QString)", &receiver, SLOT(answerText(QString))));
        QVERIFY(!showsHoverFrame(bar));
        QVERIFY(input(bar, "setVal", 7));
        QVERIFY(showsHoverFrame(bar));
        QVERIFY(QMetaObject::invokeMethod(bar, "schemeItemLeaved"));
        QVERIFY(!showsHoverFrame(bar));
        QVERIFY(QMetaObject::invokeMethod(bar, "requestForProgress", Q_ARG(uint, 0)));
        // The request is answered with the text of the last value, 7.
        QCOMPARE(receiver.take().first().args.first().toString(), QStringLiteral("7"));
        QVERIFY(showsHoverFrame(bar));
        QVERIFY(QMetaObject::invokeMethod(bar, "schemeItemLeaved"));
        QVERIFY(QMetaObject::invokeMethod(bar, "offDialog"));
    }
};

QTEST_MAIN(Progress)
#include "tst_progress.moc"
