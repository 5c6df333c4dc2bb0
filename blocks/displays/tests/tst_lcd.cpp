// The two LCD blocks: their range against the shown number, and the blink
// cycle while it lies outside the range or does not fit.

#include <QElapsedTimer>
#include <QLCDNumber>
#include <cmath>

#include "displaytest.h"

// Each test loads one module through ThreeInstances and keeps its first widget in lcd; cleanup
// drops the instances, so lcd is only valid between a load and the end of that test.
class Lcd : public QObject {
    Q_OBJECT

    std::unique_ptr<ThreeInstances> three;
    // Points into a widget owned by three, not owned here; blinkFromSettings points it at a widget
    // it owns itself and sets it back to null before that widget is freed.
    QLCDNumber *lcd = nullptr;

    void load(const QString &module)
    {
        three = std::make_unique<ThreeInstances>(module);
        QVERIFY(three->load());
        lcd = three->widget<QLCDNumber>(0);
    }
    // Every number in these tests reaches the display through the block's setValue input, so the
    // range check and blinking run as they would for a real input.
    void setValue(const QVariant &v) { QVERIFY(input(lcd, "setValue", v)); }
    bool hidden() const
    {
        // The blink is seen through the palette: the digits count as hidden when their text colour
        // equals the background colour, which autoFillBackground paints.
        return lcd->palette().color(QPalette::WindowText) == lcd->palette().color(QPalette::Window);
    }
    // The digits' states over the next ms milliseconds, each change once ("H" hidden, "S" shown).
    QString timeline(int ms)
    {
        // The first state is recorded before any wait, and later samples are added only when the
        // state changes. A cycle of hidden, shown, hidden, shown gives "HSHS" however many 10 ms
        // samples fall in each half.
        QString states(hidden() ? "H" : "S");
        QElapsedTimer clock;
        clock.start();
        // The loop can overrun ms by up to one 10 ms wait, so a change right at the end may still
        // be recorded.
        while (clock.elapsed() < ms) {
            QTest::qWait(10);
            const QChar now = hidden() ? 'H' : 'S';
            if (states.back() != now)
                states += now;
        }
        return states;
    }

private slots:
    void cleanup() { three.reset(); }

    void keysInOrder_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("own");
        QTest::addColumn<int>("type");
        QTest::newRow("integer") << "panellcdint" << "base" << int(Setting::Int);
        QTest::newRow("float") << "panellcdflt" << "setpoint" << int(Setting::Double);
    }
    void keysInOrder()
    {
        QFETCH(QString, module);
        QFETCH(QString, own);
        QFETCH(int, type);
        load(module);
        // An empty stored list makes the block report its defaults; the order of keys is part of
        // what is checked.
        const SettingsList list = exchangeWith(lcd, {});
        QCOMPARE(keysOf(list), (QStringList{"tooltip", "Geometry", "enabled", "visible", "parentID", "width",
                                            "height", "min", "max", "value", "digits", "style", own, "blink",
                                            "foreground", "background"}));
        QCOMPARE(list.at(list.indexOfKey("min")).type, type);
        // Only the start of the maximum's tooltip is compared, so its wording after that prefix
        // can change freely.
        QVERIFY(list.at(list.indexOfKey("max")).tooltip.startsWith(QStringLiteral("Если будет установлено значение больше")));
        QCOMPARE(lcd->digitCount(), 5);
        QCOMPARE(lcd->segmentStyle(), QLCDNumber::Filled);
        // Yellow digits on a black, auto-filled background are the defaults that hidden() compares
        // against.
        QCOMPARE(lcd->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        QCOMPARE(lcd->palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(lcd->autoFillBackground());
    }

    // Which numbers raise overflow(): outside the range, or too long for the digits.
    void rangeCheck_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QVariant>("min");
        QTest::addColumn<QVariant>("max");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<bool>("overflow");
        // An invalid variant means the row stores no range, so only the digit count can cause an
        // overflow.
        const QVariant none;
        // 12345 fills the default five digits exactly; 123456 in the next row needs six and
        // overflows.
        QTest::newRow("int fits") << "panellcdint" << none << none << QVariant(12345) << false;
        QTest::newRow("int too long") << "panellcdint" << none << none << QVariant(123456) << true;
        QTest::newRow("int above") << "panellcdint" << QVariant(0) << QVariant(100) << QVariant(150) << true;
        QTest::newRow("int inside") << "panellcdint" << QVariant(0) << QVariant(100) << QVariant(50) << false;
        QTest::newRow("int below") << "panellcdint" << QVariant(0) << QVariant(100) << QVariant(-1) << true;
        // With min 50 above max 10, both bounds become 50, so 30 lies below them and overflows,
        // while 50 in the next row fits.
        QTest::newRow("int min above max: both min") << "panellcdint" << QVariant(50) << QVariant(10) << QVariant(30)
                                                    << true;
        QTest::newRow("int min above max: min fits") << "panellcdint" << QVariant(50) << QVariant(10)
                                                    << QVariant(50) << false;
        // "x" converts to 0, which lies below the minimum of 1.
        QTest::newRow("int text counts as 0") << "panellcdint" << QVariant(1) << QVariant(9) << QVariant("x") << true;
        QTest::newRow("flt above") << "panellcdflt" << QVariant(0.0) << QVariant(1.5) << QVariant(1.75) << true;
        QTest::newRow("flt inside") << "panellcdflt" << QVariant(0.0) << QVariant(1.5) << QVariant(1.25) << false;
        // Every comparison with NaN is false, so NaN is never found outside the range.
        QTest::newRow("flt NaN") << "panellcdflt" << QVariant(0.0) << QVariant(1.5) << QVariant(std::nan("")) << false;
        QTest::newRow("flt min above max") << "panellcdflt" << QVariant(2.0) << QVariant(1.0) << QVariant(1.5) << true;
    }
    void rangeCheck()
    {
        QFETCH(QString, module);
        QFETCH(QVariant, min);
        QFETCH(QVariant, max);
        QFETCH(QVariant, number);
        QFETCH(bool, overflow);
        load(module);
        // Blinking is switched off here; the range is added only for rows that have one.
        Stored stored{{"blink", false}};
        if (min.isValid())
            stored << qMakePair(QStringLiteral("min"), min) << qMakePair(QStringLiteral("max"), max);
        const SettingsList list = exchangeWith(lcd, stored);
        if (min.isValid()) {
            // Both bounds are the minimum when it lies above the maximum; the stored maximum stays.
            QCOMPARE(valueOf(list, "max"), max);
            // The value setting's extradata1 holds its limits, and index 1 is the upper one. For
            // min 50 and max 10 it is 50, the larger bound, while the stored max above stays 10.
            const QVariantList limitsOfValue = list.at(list.indexOfKey("value")).extradata1.toList();
            QCOMPARE(limitsOfValue.at(1).toDouble(), qMax(min.toDouble(), max.toDouble()));
        }
        // The spy is created after the exchange, so only the emission caused by setValue is
        // counted.
        QSignalSpy spy(lcd, SIGNAL(overflow()));
        setValue(number);
        QCOMPARE(!spy.isEmpty(), overflow);
    }

    void digitsAndStyleClamped()
    {
        load("panellcdint");
        // Values beyond each setting's choices: 300 digits, style 7 and base -3.
        SettingsList list = exchangeWith(lcd, {{"digits", 300}, {"style", 7}, {"base", -3}});
        // The widget shows 99 digits, while the setting keeps 300 and reports limits of 1 to 256.
        QCOMPARE(lcd->digitCount(), 99);
        QCOMPARE(valueOf(list, "digits").toInt(), 300);
        QCOMPARE(list.at(list.indexOfKey("digits")).extradata1.toList(), (QVariantList{1, 256}));
        QCOMPARE(lcd->segmentStyle(), QLCDNumber::Flat);
        QCOMPARE(lcd->mode(), QLCDNumber::Hex);
    }

    void baseInputAndText()
    {
        load("panellcdint");
        exchangeWith(lcd, {{"digits", 12}});
        setValue(5);
        // Base 3 switches the display to binary, and base 9 in the next input leaves it in binary.
        QVERIFY(input(lcd, "setBase", 3u));
        QCOMPARE(lcd->mode(), QLCDNumber::Bin);
        QVERIFY(input(lcd, "setBase", 9u));
        QCOMPARE(lcd->mode(), QLCDNumber::Bin);
        // An exchange applies the stored base again, which is decimal because no base was stored.
        exchangeWith(lcd, {{"digits", 12}});
        QCOMPARE(lcd->mode(), QLCDNumber::Dec);
        QString text;
        setValue(1234567);
        QVERIFY(QMetaObject::invokeMethod(lcd, "getSomeText", Q_RETURN_ARG(QString, text)));
        // A value that is too long is reported in exponent form with six significant digits.
        QCOMPARE(text, QStringLiteral("1.23457e+06"));
        setValue(42);
        QVERIFY(QMetaObject::invokeMethod(lcd, "getSomeText", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, QStringLiteral("42"));
    }

    // 300 ms hidden, 300 ms shown, while out of range; an in-range number ends
    // the cycle that runs. A stream of out-of-range numbers blinks the same.
    void blinkTimeline_data()
    {
        QTest::addColumn<int>("burst");
        QTest::newRow("one number") << 1;
        QTest::newRow("a stream of numbers") << 40;
    }
    void blinkTimeline()
    {
        QFETCH(int, burst);
        load("panellcdint");
        exchangeWith(lcd, {{"min", 0}, {"max", 100}});
        // The values 150, 151 and so on all lie above the maximum of 100. With burst 40, the
        // stream still yields one cycle.
        for (int i = 0; i < burst; ++i)
            setValue(150 + i);
        // With 300 ms halves, 1050 ms covers hidden from 0 to 300, shown to 600, hidden to 900 and
        // shown again.
        QCOMPARE(timeline(1050), QStringLiteral("HSHS"));
        setValue(50);
        const QString end = timeline(900);
        // An in-range value either shows the digits at once or lets the current hidden half run
        // out first, giving "S" or "HS".
        QVERIFY2(end == "S" || end == "HS", qPrintable(end));
    }

    // Out-of-range numbers arriving faster than the blink period still blink:
    // the digits come back between the hidden halves, they never stay blank.
    void blinkUnderAFastStream_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QVariant>("outside");
        QTest::newRow("integer") << "panellcdint" << QVariant(150);
        QTest::newRow("float") << "panellcdflt" << QVariant(150.5);
    }
    void blinkUnderAFastStream()
    {
        QFETCH(QString, module);
        QFETCH(QVariant, outside);
        load(module);
        exchangeWith(lcd, {{"min", 0}, {"max", 100}});
        QString states;
        // qWaitFor calls the lambda again and again, handling events in between, until it returns
        // true or 20 seconds pass. Each call sends the out-of-range number again.
        const bool blinked = QTest::qWaitFor(
            [&] {
                setValue(outside);
                const QChar now = hidden() ? 'H' : 'S';
                if (states.isEmpty() || states.back() != now)
                    states += now;
                // "HSH" proves the digits came back between two hidden halves instead of staying
                // blank.
                return states.contains(QStringLiteral("HSH"));
            },
            20000);
        QVERIFY2(blinked, qPrintable(states));
    }

    // A stored number outside the range does not blink after the first exchange,
    // only after a later one; "blink" off shows the digits at once.
    void blinkFromSettings()
    {
        load("panellcdflt");
        SettingsList list;
        setStored(list, "min", 0.0);
        setStored(list, "max", 1.0);
        setStored(list, "value", 5.0);
        // A new instance is made from the same meta-object and owned by fresh, so it has never
        // been exchanged before.
        std::unique_ptr<QObject> fresh(lcd->metaObject()->newInstance());
        lcd = qobject_cast<QLCDNumber *>(fresh.get());
        list = exchange(lcd, list);
        // After the first exchange, the out-of-range value 5.0 leaves the digits shown for the
        // whole 100 ms.
        QCOMPARE(timeline(100), QStringLiteral("S"));
        list = exchange(lcd, list);
        QVERIFY(timeline(700).contains('H'));
        // Waiting until a hidden half makes the next check show that turning blink off brings the
        // digits back even mid-blink.
        QTRY_VERIFY(hidden());
        setStored(list, "blink", false);
        exchange(lcd, list);
        QVERIFY(!hidden());
        QCOMPARE(timeline(800), QStringLiteral("S"));
        // fresh frees the widget when the test returns, so lcd is cleared first.
        lcd = nullptr;
    }
};

QTEST_MAIN(Lcd)
#include "tst_lcd.moc"
