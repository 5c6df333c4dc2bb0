// The text label block: the LED recolouring as a pure function, and the label
// with its LED, shapes, colours and alignment.

#include <QLabel>

#include "displaytest.h"
#include "ledcolour.h"

// init loads fresh "paneltextlabel" instances before every test; label starts as the widget of
// instance 0, and one test later points it at other instances.
class TextLabel : public QObject {
    Q_OBJECT

    std::unique_ptr<ThreeInstances> three;
    QLabel *label = nullptr;

    // Renders the label into an image and converts it to one pixel format, so pictures compare
    // pixel for pixel.
    QImage picture() { return label->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    // The largest green component inside the lamp (the middle of a 50 by 50 label).
    static int maxGreen(const QImage &image)
    {
        int most = 0;
        // Rows and columns 12 to 37 form the central 26 by 26 square of a 50 by 50 label.
        for (int y = 12; y < 38; ++y)
            for (int x = 12; x < 38; ++x)
                most = qMax(most, qGreen(image.pixel(x, y)));
        return most;
    }

private slots:
    void init()
    {
        three = std::make_unique<ThreeInstances>("paneltextlabel");
        QVERIFY(three->load());
        label = three->widget<QLabel>(0);
    }
    void cleanup() { three.reset(); }

    void recolouring_data()
    {
        QTest::addColumn<int>("grey");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<QColor>("expected");
        // Unlit, each channel is colour times grey over 255. For grey 51: 255 becomes 51 and 100
        // becomes 20. For grey 85: 100 becomes 33.
        QTest::newRow("flat black grey") << 0 << QColor(255, 0, 0) << false << QColor(0, 0, 0);
        QTest::newRow("flat white grey") << 255 << QColor(255, 100, 0) << false << QColor(255, 100, 0);
        QTest::newRow("flat a fifth") << 51 << QColor(255, 100, 0) << false << QColor(51, 20, 0);
        QTest::newRow("flat a third") << 85 << QColor(255, 100, 0) << false << QColor(85, 33, 0);
        // Lit below 170, each channel is colour times grey over 170. For grey 85: 255 gives 127
        // and 100 gives 50.
        QTest::newRow("lit below 170") << 85 << QColor(255, 100, 0) << true << QColor(127, 50, 0);
        QTest::newRow("lit at 170") << 170 << QColor(255, 100, 1) << true << QColor(254, 99, 0);
        // From 170 up, the lit colour rises towards white; a black channel stays at 0 here rather
        // than wrapping below zero.
        QTest::newRow("lit at 170 clamps instead of wrapping") << 170 << QColor(0, 0, 0) << true << QColor(0, 0, 0);
        QTest::newRow("lit highlight") << 213 << QColor(100, 0, 255) << true << QColor(176, 126, 254);
        QTest::newRow("lit white") << 255 << QColor(0, 0, 0) << true << QColor(251, 251, 251);
    }
    void recolouring()
    {
        QFETCH(int, grey);
        QFETCH(QColor, colour);
        QFETCH(bool, lit);
        QFETCH(QColor, expected);
        // Each case runs at three alpha values, checking that alpha passes through unchanged and
        // does not affect the colour.
        for (int alpha : {255, 128, 0}) {
            const QRgb out = ledPixel(qRgba(grey, grey, grey, alpha), colour, lit);
            QCOMPARE(QColor(qRed(out), qGreen(out), qBlue(out)), expected);
            QCOMPARE(qAlpha(out), alpha);
        }
    }

    void keysInOrder()
    {
        const SettingsList list = exchangeWith(label, {});
        QCOMPARE(keysOf(list), (QStringList{"fontstyle", "fontsize", "tooltip", "Geometry", "enabled", "visible",
                                            "parentID", "width", "height", "text", "onled", "halign", "valign",
                                            "coloron", "coloroff", "txtcoloron", "txtcoloroff", "ison", "plastic",
                                            "ledform"}));
        QCOMPARE(label->text(), QStringLiteral("Надпись"));
        QCOMPARE(list.at(list.indexOfKey("ison")).displayName, QStringLiteral(".Начальное состояние \"включен\""));
        QCOMPARE(list.at(list.indexOfKey("ledform")).extradata1.toStringList(),
                 (QStringList{"Круглый", "Квадратный", "Прямоугольный", "Округленный", "Треугольный"}));
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    }

    void alignment_data()
    {
        QTest::addColumn<int>("halign");
        QTest::addColumn<int>("valign");
        QTest::addColumn<int>("alignment");
        QTest::newRow("justify") << 3 << 0 << int(Qt::AlignJustify | Qt::AlignTop);
        QTest::newRow("right bottom") << 1 << 1 << int(Qt::AlignRight | Qt::AlignBottom);
        // halign 12 clamps to 3 (justify), and valign 5 clamps to vertical centre.
        QTest::newRow("clamped") << 12 << 5 << int(Qt::AlignJustify | Qt::AlignVCenter);
    }
    void alignment()
    {
        QFETCH(int, halign);
        QFETCH(int, valign);
        QFETCH(int, alignment);
        exchangeWith(label, {{"halign", halign}, {"valign", valign}});
        QCOMPARE(int(label->alignment()), alignment);
    }

    // A lit red lamp rises towards white in its highlights; the plastic and the
    // unlit lamp are the picture's greys on the colour alone.
    void looksOfTheLamp_data()
    {
        QTest::addColumn<bool>("ison");
        QTest::addColumn<bool>("plastic");
        QTest::addColumn<bool>("highlights");
        QTest::newRow("lit") << true << false << true;
        QTest::newRow("plastic") << true << true << false;
        QTest::newRow("off") << false << false << false;
    }
    void looksOfTheLamp()
    {
        QFETCH(bool, ison);
        QFETCH(bool, plastic);
        QFETCH(bool, highlights);
        // Empty text and a 50 by 50 size let the lamp fill the centre that maxGreen scans. On and
        // off colours are both red, so only the state and plastic change the picture.
        exchangeWith(label, {{"text", ""}, {"onled", true}, {"width", 50}, {"height", 50}, {"ison", ison},
                      {"plastic", plastic}, {"coloron", QColor(Qt::red)}, {"coloroff", QColor(Qt::red)}});
        const QImage image = picture();
        QVERIFY(qRed(image.pixel(25, 25)) > 100);
        // Pure red has no green, so any green in the lamp can only come from highlights lifted
        // towards white.
        QCOMPARE(maxGreen(image) > 0, highlights);
    }

    // A lit plastic lamp is drawn as the unlit lamp of the same colour, pixel for pixel.
    void plasticLampIsTheUnlitPicture()
    {
        // Each picture comes from its own instance, and label is pointed at that instance before
        // the exchange.
        const auto lamp = [this](int instance, bool ison, bool plastic) {
            label = three->widget<QLabel>(instance);
            exchangeWith(label, {{"text", ""}, {"onled", true}, {"width", 50}, {"height", 50}, {"ison", ison},
                          {"plastic", plastic}, {"coloron", QColor(Qt::red)}, {"coloroff", QColor(Qt::red)}});
            return picture();
        };
        const QImage plastic = lamp(0, true, true);
        // QImage equality compares size, format and every pixel.
        QCOMPARE(plastic, lamp(1, false, false));
        QVERIFY(plastic != lamp(2, true, false));
    }

    // Inputs: state and colours repaint the lamp but leave the text colour.
    void inputsRepaint()
    {
        // The lamp starts off, so the text takes the off text colour.
        exchangeWith(label, {{"text", ""}, {"onled", true}, {"width", 50}, {"height", 50}, {"ison", false},
                      {"txtcoloron", QColor(Qt::blue)}, {"txtcoloroff", QColor(Qt::darkGreen)}});
        const QColor text = label->palette().color(QPalette::WindowText);
        QCOMPARE(text, QColor(Qt::darkGreen));
        // The on colour becomes pure green, and the lamp is switched on through its input.
        QVERIFY(input(label, "setOnColor", 0x00FF00u));
        QVERIFY(input(label, "setOnOff", true));
        QImage image = picture();
        QVERIFY(qGreen(image.pixel(25, 25)) > 150 && qRed(image.pixel(25, 25)) < 150);
        // Switching the lamp on by input leaves the text in the off colour set by the exchange.
        QCOMPARE(label->palette().color(QPalette::WindowText), text);
        QVERIFY(input(label, "setOffColor", 0xFF0000FFu)); // an alpha byte is ignored
        QVERIFY(input(label, "setOnOff", false));
        image = picture();
        // The off colour shows as blue with no green, so only the low three bytes of the input
        // were used.
        QVERIFY(qBlue(image.pixel(25, 25)) > 100 && qGreen(image.pixel(25, 25)) == 0);
    }

    // Shapes past the table show the circle; a shape set while the LED is off is lost.
    void shapes()
    {
        exchangeWith(label, {{"text", ""}, {"onled", true}, {"width", 50}, {"height", 50}});
        const QImage circle = picture();
        // Form 4, the fifth entry of the ledform choices, must change the picture from the default
        // circle.
        QVERIFY(input(label, "setForm", 4u));
        const QImage triangle = picture();
        QVERIFY(triangle != circle);
        // Form 9 lies past the five choices and draws the circle again.
        QVERIFY(input(label, "setForm", 9u));
        QCOMPARE(picture(), circle);
        exchangeWith(label, {{"text", ""}, {"onled", false}, {"width", 50}, {"height", 50}});
        // This form arrives while the LED is off and is not kept.
        QVERIFY(input(label, "setForm", 4u));
        exchangeWith(label, {{"text", ""}, {"onled", true}, {"width", 50}, {"height", 50}});
        QTest::qWait(1); // a later exchange loads the shape after the current event
        QCOMPARE(picture(), circle);
        // The stored ledform 4 does give the triangle once the shape has loaded, so QTRY waits for
        // it.
        exchangeWith(label, {{"text", ""}, {"onled", true}, {"width", 50}, {"height", 50}, {"ledform", 4}});
        QTRY_COMPARE(picture(), triangle);
    }

    void textInputAndSomeText()
    {
        exchangeWith(label, {});
        // A number sent as text input is shown as its decimal string.
        QVERIFY(input(label, "_setText", 42));
        QString text;
        QVERIFY(QMetaObject::invokeMethod(label, "getSomeText", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, QStringLiteral("42"));
    }
};

QTEST_MAIN(TextLabel)
#include "tst_textlabel.moc"
