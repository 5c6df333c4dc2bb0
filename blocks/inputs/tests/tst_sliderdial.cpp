// The slider and dial modules, loaded from the application directory.

#include <QDial>
#include <QSlider>

#include "widgettest.h"

// Both modules run through one data-driven test, followed by one defaults test per module; each
// test loads its own LoadedBlock, so no instance carries over from one test to the next.
class SliderAndDial : public QObject {
    Q_OBJECT

    struct Setup {
        // Owns every instance loaded for the test and deletes them when the Setup goes away.
        LoadedBlock block;
        // Records, in order, every output, change and answer the joined instances send.
        Receiver r;
        explicit Setup(const QString &module) : block(module) {}
    };

    // Returns null if the load or any row join fails, so the caller's QVERIFY(s) stops the test
    // instead of running on a half-joined block.
    static std::unique_ptr<Setup> setup(const QString &module, const char *request, const char *answer)
    {
        auto s = std::make_unique<Setup>(module);
        // The root is named instance 0, and the two newInstance calls name instances 1 and 2;
        // objects[1] is therefore instance 1, which request(1) in the test addresses.
        if (!s->block.load() || !s->block.newInstance() || !s->block.newInstance())
            return nullptr;
        for (QObject *o : s->block.objects) {
            // The empty exchange gives each instance its defaults before anything is connected, so
            // any value it sends here is not recorded.
            exchange(o, {});
            // joinRow follows the row's direction: sendValue and the answer row are outputs wired
            // to slots of r, while the request row is an input wired from r's request signal.
            if (!joinRow(o, "sendValue(QString,QVariant)", &s->r, SLOT(universalInput(QString,QVariant)))
                || !joinRow(o, request, &s->r, SIGNAL(request(unsigned int)))
                || !joinRow(o, answer, &s->r, SLOT(answerInt(int))))
                return nullptr;
            // changeVariant is not looked up as a row, so it is connected directly by its
            // signature.
            QObject::connect(o, SIGNAL(changeVariant(QString,QVariant,bool,bool)), &s->r,
                             SLOT(changeVariant(QString,QVariant,bool,bool)));
        }
        // The test starts with an empty record.
        s->r.clear();
        return s;
    }
    // The pin name is left empty. A failed invoke fails the test through QVERIFY2 but only returns
    // from this helper, so the caller keeps going.
    static void call(QObject *obj, const char *slot, const QVariant &value)
    {
        QVERIFY2(QMetaObject::invokeMethod(obj, slot, Q_ARG(QString, QString()), Q_ARG(QVariant, value)), slot);
    }
    // Each output value appears as args[1], and any other call appears as its slot name, so a
    // stray change or answer makes the comparison fail visibly.
    static QVariantList sent(Receiver &r)
    {
        QVariantList values;
        for (const auto &c : r.take())
            values << (c.slot == "input" ? c.args[1] : QVariant(c.slot));
        return values;
    }

private slots:
    // Each row names a module together with the signatures of its request input and answer output
    // rows.
    void modules_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("answer");
        QTest::newRow("slider") << "panelslider" << "requestForSlider(unsigned int)" << "answeredNewSlider(int)";
        QTest::newRow("dial") << "paneldial" << "requestForDial(unsigned int)" << "answeredNewDial(int)";
    }
    void modules()
    {
        QFETCH(QString, module);
        QFETCH(QString, request);
        QFETCH(QString, answer);
        // qPrintable's buffers live until the end of this statement, and setup uses them only
        // during the call.
        auto s = setup(module, qPrintable(request), qPrintable(answer));
        QVERIFY(s);
        QObject *obj = s->block.objects[1];
        auto *slider = qobject_cast<QAbstractSlider *>(obj);
        const QString pin = obj->objectName();

        // One value per real change, from a pin or from the range.
        call(obj, "setVal", 3);
        // A second 3 is no change, so nothing is sent. setMin 10 lifts the value from 3 to 10 and
        // sends 10; setMax 50 leaves 10 in range. The expected list is therefore {3, 10}.
        call(obj, "setVal", 3);
        call(obj, "setMin", 10); // moves the value into the new range
        call(obj, "setMax", 50);
        QCOMPARE(sent(s->r), (QVariantList{3, 10}));

        // An exchange sends only a changed value, once.
        SettingsList stored;
        // The value is already 10, so this exchange sends nothing.
        setStored(stored, "startvalue", 10);
        exchange(obj, stored);
        QVERIFY(sent(s->r).isEmpty());
        setStored(stored, "min", 20);
        // With min 20, a start value of 5 is clamped up to 20; that is the one change, so 20 is
        // sent once.
        setStored(stored, "startvalue", 5); // clamped into the range
        exchange(obj, stored);
        QCOMPARE(sent(s->r), (QVariantList{20}));
        QCOMPARE(slider->value(), 20);

        // Saved value: each change is stored and restored by the next exchange.
        setStored(stored, "savevalue", true);
        exchange(obj, stored);
        s->r.clear();
        call(obj, "setVal", 24);
        const auto calls = s->r.take();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].args, (QVariantList{"value", 24, false, true}));
        QCOMPARE(calls[1].args, (QVariantList{pin, 24}));
        // The stored text "24" wins over the later setVal 30 when the next exchange restores it.
        setStored(stored, "value", "24");
        call(obj, "setVal", 30);
        s->r.clear();
        exchange(obj, stored);
        QCOMPARE(slider->value(), 24);

        // Only the addressed instance answers.
        emit s->r.request(1);
        QVariantList answers;
        for (const auto &c : s->r.take())
            if (c.slot == "answer")
                answers << c.args[0];
        QCOMPARE(answers, (QVariantList{24}));
        // No instance carries number 9, so nothing at all is recorded.
        emit s->r.request(9);
        QVERIFY(s->r.take().isEmpty());

        // With min 20, setVal 0 is clamped to 20, so the text is compared with the actual value
        // rather than with 0.
        call(obj, "setVal", 0);
        QString text;
        QVERIFY(QMetaObject::invokeMethod(obj, "getSomeText", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, QString::number(slider->value()));
    }

    // Only the root is loaded here. The block starts vertical at 40x30, and the empty exchange
    // applies the horizontal default, swapping the size to 30x40.
    void sliderDefaultsAndOrientation()
    {
        LoadedBlock block("panelslider");
        QVERIFY(block.load());
        auto *slider = qobject_cast<QSlider *>(block.objects[0]);
        QVERIFY(QMetaObject::invokeMethod(slider, "offDialog"));
        slider->setOrientation(Qt::Vertical);
        slider->resize(40, 30);
        const SettingsList list = exchange(slider, {});
        QCOMPARE(keysOf(list), (QStringList{"orientaion", "min", "max", "step", "pagestep", "startvalue", "interval",
                                            "tickpos", "tracking", "tooltip", "Geometry", "enabled", "visible",
                                            "parentID", "width", "height", "savevalue"}));
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->size(), QSize(30, 40));
        QCOMPARE(slider->minimum(), INT_MIN);
        QCOMPARE(slider->maximum(), INT_MAX);
        QCOMPARE(slider->pageStep(), 10);
        QCOMPARE(slider->tickInterval(), 5);
        QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
        QVERIFY(slider->hasTracking());

        // setOrient true turns the horizontal 200x20 slider vertical and swaps its size to 20x200.
        // A second call with the same orientation leaves the size alone, so the swap happens only
        // on a real change.
        slider->resize(200, 20);
        call(slider, "setOrient", true);
        QCOMPARE(slider->size(), QSize(20, 200));
        call(slider, "setOrient", true);
        QCOMPARE(slider->size(), QSize(20, 200));
        QCOMPARE(slider->orientation(), Qt::Vertical);
        // A value of 3 maps to TicksBothSides.
        call(slider, "setTicks", 3);
        QCOMPARE(slider->tickPosition(), QSlider::TicksBothSides);
    }

    // The defaults are a range of 0..100 and a notch target of 10. setInterval rounds 12.6 to 13,
    // and a stored start value of 150 is clamped to the maximum 100.
    void dialDefaultsAndPins()
    {
        LoadedBlock block("paneldial");
        QVERIFY(block.load());
        auto *dial = qobject_cast<QDial *>(block.objects[0]);
        const SettingsList list = exchange(dial, {});
        QCOMPARE(keysOf(list), (QStringList{"min", "max", "step", "pagestep", "startvalue", "notchesnumber",
                                            "notchesvisible", "tracking", "tooltip", "Geometry", "enabled",
                                            "visible", "parentID", "width", "height", "savevalue"}));
        QCOMPARE(dial->minimum(), 0);
        QCOMPARE(dial->maximum(), 100);
        QCOMPARE(dial->notchTarget(), 10.0);
        QVERIFY(dial->notchesVisible());
        call(dial, "setInterval", 25);
        QCOMPARE(dial->notchTarget(), 25.0);
        call(dial, "setInterval", 12.6); // taken as a whole number of pixels
        QCOMPARE(dial->notchTarget(), 13.0);
        call(dial, "setTicks", false);
        QVERIFY(!dial->notchesVisible());
        SettingsList stored;
        setStored(stored, "startvalue", 150);
        exchange(dial, stored);
        QCOMPARE(dial->value(), 100);
    }
};

QTEST_MAIN(SliderAndDial)
#include "tst_sliderdial.moc"
