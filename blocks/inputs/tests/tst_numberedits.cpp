// The float and integer edit modules, loaded from the application directory.

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <cmath>

#include "widgettest.h"

// Checks the float and integer edit modules against their shared behaviour, running most tests
// once per module through data rows. Setup loads one module with three instances, gives each its
// default settings and joins its output, request, answer and changeVariant rows to one Receiver,
// so each test reads what an action produced with take(). The tests cover the descriptor and its
// rows, default settings and widget limits, rounding of float limits, when values are sent, how a
// kept value returns across exchanges, requests by instance number and the text read back by
// getSomeText.
class NumberEdits : public QObject {
    Q_OBJECT

private:
    // One loaded module with three instances, each joined to a receiver.
    struct Setup {
        LoadedBlock block;
        Receiver receiver;
        explicit Setup(const QString &module) : block(module) {}
        // Returns false at the first failure, be it loading, either extra instance or any join.
        // request and answerSignature are the module's own row names; answerSlot is a SLOT()
        // string for the receiver.
        bool prepare(const char *request, const char *answerSignature, const char *answerSlot)
        {
            // load() makes the first instance and each newInstance() one more, giving objects 0 to
            // 2.
            if (!block.load() || !block.newInstance() || !block.newInstance())
                return false;
            for (QObject *obj : block.objects) {
                // Exchanging an empty list applies every default before anything is joined.
                exchange(obj, {});
                if (!joinRow(obj, "outValue(QString,QVariant)", &receiver, SLOT(universalInput(QString,QVariant)))
                    || !joinRow(obj, request, &receiver, SIGNAL(request(unsigned int)))
                    || !joinRow(obj, answerSignature, &receiver, answerSlot))
                    return false;
                QObject::connect(obj, SIGNAL(changeVariant(QString,QVariant,bool,bool)), &receiver,
                                 SLOT(changeVariant(QString,QVariant,bool,bool)));
            }
            return true;
        }
        // QAbstractSpinBox is the common base of both widgets, so one pointer serves either
        // module.
        QAbstractSpinBox *spin(int i) { return qobject_cast<QAbstractSpinBox *>(block.objects.at(i)); }
    };

    static bool isFloat(const QString &module) { return module == QLatin1String("panelfltedit"); }
    static QVariant number(const QString &module, double v)
    {
        // Expected values must have the type the module sends, a double for the float edit and an
        // int otherwise; e.g. 3 becomes an int QVariant 3 for panelintedit.
        return isFloat(module) ? QVariant(v) : QVariant(int(v));
    }
    static std::unique_ptr<Setup> setup(const QString &module)
    {
        // Setup stays on the heap and is handed out by pointer because its receiver is a QObject,
        // which cannot be copied or moved, and every connection points at its address.
        auto s = std::make_unique<Setup>(module);
        const bool ok = isFloat(module)
                            ? s->prepare("requestForDouble(unsigned int)", "answeredNewDouble(double)",
                                         SLOT(answerDouble(double)))
                            : s->prepare("requestForInt(unsigned int)", "answeredNewInt(int)", SLOT(answerInt(int)));
        // nullptr tells the caller that setup failed; each test checks it with QVERIFY.
        return ok ? std::move(s) : nullptr;
    }

    static void key(QWidget *w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    static void focusOut(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    static void type(QAbstractSpinBox *spin, const QString &text)
    {
        // Selecting all first makes the typed text replace the current value instead of being
        // inserted into it.
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }

private slots:
    void descriptorAndRows_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("request");
        // The float edit has one more row than the integer edit, 17 against 16.
        QTest::newRow("float") << "panelfltedit" << "Вещественное" << 17 << "requestForDouble(unsigned int)";
        QTest::newRow("integer") << "panelintedit" << "Целое" << 16 << "requestForInt(unsigned int)";
    }
    void descriptorAndRows()
    {
        QFETCH(QString, module);
        QFETCH(QString, caption);
        QFETCH(int, rows);
        QFETCH(QString, request);
        LoadedBlock block(module);
        QVERIFY2(block.load(), qPrintable(block.loader.errorString()));
        // A second instance lets the check below compare the two descriptors' row arrays.
        QObject *second = block.newInstance();
        QVERIFY(second);
        QObject *root = block.objects.first();
        // Both modules report their widget under the class name WControl.
        QCOMPARE(root->metaObject()->className(), "WControl");
        QVERIFY(root->qt_metacast("isWidget"));
        // The PluginInterface cast must land on the same object that LoadedBlock::plugin returns.
        QCOMPARE(root->qt_metacast("PluginInterface"), static_cast<void *>(LoadedBlock::plugin(root)));

        const SEGINTERFACES *d = LoadedBlock::descriptor(root);
        QCOMPARE(QString::fromUtf8(d->caption), caption);
        QCOMPARE(QString::fromLatin1(d->segname), module);
        QCOMPARE(QString::fromLatin1(d->iconPath), ":/" + module + "/w.png");
        QCOMPARE(QString::fromUtf8(d->group), QStringLiteral("Элементы интерфейса"));
        QCOMPARE(int(d->socketCount), rows);
        QCOMPARE(d->instanceCount, 3u);
        QCOMPARE(d->flags, 9u);
        QCOMPARE(d->onSceneMethod, "onDialog");
        QCOMPARE(d->offSceneMethod, "offDialog");
        // The icon path is a resource path and must load as an 80 by 32 image.
        QCOMPARE(QPixmap(QString::fromLatin1(d->iconPath)).size(), QSize(80, 32));

        // Each instance owns its rows; every row names a method of the object.
        QVERIFY(LoadedBlock::descriptor(second)->sockets != d->sockets);
        // Qt's SIGNAL and SLOT strings start with a code, '2' for a signal; the code is stripped,
        // the rest normalized and looked up as a signal or otherwise as a slot.
        for (uint i = 0; i < d->socketCount; ++i) {
            const SOCKETINFO &row = d->sockets[i];
            const QByteArray sig = QMetaObject::normalizedSignature(row.signature + 1);
            const int index = row.signature[0] == '2' ? root->metaObject()->indexOfSignal(sig)
                                                      : root->metaObject()->indexOfSlot(sig);
            QVERIFY2(index >= 0, row.signature);
        }
        // Rows 0 and 3 carry keys and are paired, row 3 being the module's request row; row 4 has
        // no key.
        QCOMPARE(d->sockets[0].key, "WidgetPointerForIntegrator");
        QCOMPARE(d->sockets[0].paired, uint8_t(1));
        QCOMPARE(QString::fromLatin1(d->sockets[3].key), request);
        QCOMPARE(d->sockets[3].paired, uint8_t(1));
        QCOMPARE(d->sockets[4].key, nullptr);
        QCOMPARE(QString::fromUtf8(d->sockets[rows - 1].caption), QStringLiteral("Показать-скрыть"));
        // The first instance is named after the caption with suffix .0, e.g. "Целое.0".
        QCOMPARE(root->objectName(), caption + ".0");
    }

    void defaultSettings_data()
    {
        QTest::addColumn<QString>("module");
        QTest::newRow("float") << "panelfltedit";
        QTest::newRow("integer") << "panelintedit";
    }
    void defaultSettings()
    {
        QFETCH(QString, module);
        LoadedBlock block(module);
        QVERIFY(block.load());
        QObject *obj = block.objects.first();
        const SettingsList list = exchange(obj, {});
        // "precision" sits between "height" and "min" only for the float edit.
        QStringList expected{"fontstyle", "fontsize", "tooltip", "Geometry", "enabled", "visible", "parentID",
                             "width",     "height"};
        if (isFloat(module))
            expected << "precision";
        expected << "min" << "max" << "step" << "startvalue" << "prefix" << "suffix" << "entersends" << "exitsends"
                 << "savevalue" << "foreground" << "background";
        QCOMPARE(keysOf(list), expected);
        QCOMPARE(valueOf(list, "width").toInt(), 50);
        QCOMPARE(valueOf(list, "height").toInt(), 20);
        QCOMPARE(list.at(list.indexOfKey("fontstyle")).type, int(Setting::Choice));
        QCOMPARE(list.at(list.indexOfKey("Geometry")).type, 19);
        QCOMPARE(list.at(list.indexOfKey("foreground")).type, int(Setting::Color));
        // Width may range from 10 to 2000.
        QCOMPARE(list.at(list.indexOfKey("width")).extradata1.toList(), (QVariantList{10, 2000}));
        QVERIFY(list.at(list.indexOfKey("parentID")).displayName.isNull());
        // The float widget starts with two decimals, unbounded limits both ways, step 1 and value
        // 0; the integer widget spans the whole int range.
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(obj)) {
            QCOMPARE(spin->decimals(), 2);
            QVERIFY(std::isinf(spin->minimum()) && spin->minimum() < 0);
            QVERIFY(std::isinf(spin->maximum()) && spin->maximum() > 0);
            QCOMPARE(spin->singleStep(), 1.0);
            QCOMPARE(spin->value(), 0.0);
        } else {
            auto *ispin = qobject_cast<QSpinBox *>(obj);
            QVERIFY(ispin);
            QCOMPARE(ispin->minimum(), INT_MIN);
            QCOMPARE(ispin->maximum(), INT_MAX);
            QCOMPARE(ispin->value(), 0);
        }
    }

    void floatLimits_data()
    {
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("expectedMin");
        QTest::addColumn<double>("expectedMax");
        // With precision 1, 0.25 rounds to 0.3 and -0.25 to -0.2, both upwards; a minimum above
        // the maximum lifts the maximum to it, giving 10 and 10; precision 400 leaves the limits
        // as given.
        QTest::newRow("halves up") << 1 << 0.25 << 5.0 << 0.3 << 5.0;
        QTest::newRow("negative half up") << 1 << -0.25 << 5.0 << -0.2 << 5.0;
        QTest::newRow("min above max") << 2 << 10.0 << 5.0 << 10.0 << 10.0;
        QTest::newRow("precision beyond range") << 400 << 0.25 << 5.0 << 0.25 << 5.0;
    }
    void floatLimits()
    {
        QFETCH(int, precision);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, expectedMin);
        QFETCH(double, expectedMax);
        LoadedBlock block("panelfltedit");
        QVERIFY(block.load());
        SettingsList stored;
        setStored(stored, "precision", precision);
        setStored(stored, "min", min);
        setStored(stored, "max", max);
        const SettingsList list = exchange(block.objects.first(), stored);
        auto *spin = qobject_cast<QDoubleSpinBox *>(block.objects.first());
        QCOMPARE(spin->minimum(), expectedMin);
        QCOMPARE(spin->maximum(), expectedMax);
        // The value must stay a number whatever limits were set.
        QVERIFY(!std::isnan(spin->value()));
        QCOMPARE(valueOf(list, "min").toDouble(), min); // the stored value stays as entered
    }

    void sending_data()
    {
        QTest::addColumn<QString>("module");
        QTest::newRow("float") << "panelfltedit";
        QTest::newRow("integer") << "panelintedit";
    }
    void sending()
    {
        QFETCH(QString, module);
        auto s = setup(module);
        QVERIFY(s);
        // The middle instance is used; its object name is the pin carried by each output.
        QAbstractSpinBox *spin = s->spin(1);
        QObject *obj = s->block.objects.at(1);
        const QString pin = obj->objectName();
        Receiver &r = s->receiver;
        r.clear();

        // Enter sends the typed value; editing goes on.
        type(spin, "3");
        key(spin, Qt::Key_Return);
        auto calls = r.take();
        QCOMPARE(calls.size(), 1);
        // The receiver records this send under the name "input".
        QCOMPARE(calls[0].slot, "input");
        QCOMPARE(calls[0].args, (QVariantList{pin, number(module, 3)}));

        // Every focus-out sends, changed or not.
        focusOut(spin);
        focusOut(spin);
        calls = r.take();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1].args, (QVariantList{pin, number(module, 3)}));

        // "Выдать значение" with true sends, with false not; inputs set without sending.
        QVERIFY(QMetaObject::invokeMethod(obj, "_outValue", Q_ARG(QString, "x"), Q_ARG(QVariant, false)));
        QVERIFY(QMetaObject::invokeMethod(obj, "setMax", Q_ARG(QString, "x"), Q_ARG(QVariant, 7)));
        // 9 is above the new maximum 7, so the widget holds 7.
        QVERIFY(QMetaObject::invokeMethod(obj, "setVal", Q_ARG(QString, "x"), Q_ARG(QVariant, 9)));
        QVERIFY(r.take().isEmpty());
        QVERIFY(QMetaObject::invokeMethod(obj, "_outValue", Q_ARG(QString, "x"), Q_ARG(QVariant, true)));
        calls = r.take();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].args, (QVariantList{pin, number(module, 7)})); // clamped to the new maximum

        // Enter with "entersends" off sends nothing; leaving the field still does.
        SettingsList stored;
        setStored(stored, "entersends", false);
        exchange(obj, stored);
        r.clear();
        // Key_Enter, the keypad key, is covered by "entersends" just like Return.
        key(spin, Qt::Key_Enter);
        QVERIFY(r.take().isEmpty());
        focusOut(spin);
        QCOMPARE(r.take().size(), 1);

        // "exitsends" off: leaving sends nothing.
        setStored(stored, "exitsends", false);
        // stored still has entersends off, so both sending paths are now off.
        exchange(obj, stored);
        r.clear();
        focusOut(spin);
        QVERIFY(r.take().isEmpty());
    }

    // Reuses the two module rows of sending.
    void savedValue_data() { sending_data(); }
    void savedValue()
    {
        QFETCH(QString, module);
        auto s = setup(module);
        QVERIFY(s);
        QObject *obj = s->block.objects.at(0);
        QAbstractSpinBox *spin = s->spin(0);
        SettingsList stored;
        setStored(stored, "savevalue", true);
        // With savevalue on, the returned list gains a "value" key for the kept value.
        stored = exchange(obj, stored);
        QVERIFY(stored.indexOfKey("value") >= 0);
        s->receiver.clear();

        // Typing replaces the default 0 with 3.5 or 35.
        type(spin, isFloat(module) ? "3.5" : "35");
        focusOut(spin);
        const auto calls = s->receiver.take();
        // The focus-out yields two calls: the "change" of the kept value first, then the send.
        QCOMPARE(calls.size(), 2);
        const QVariant typed = isFloat(module) ? QVariant(3.5) : QVariant(35);
        QCOMPARE(calls[0].slot, "change");
        QCOMPARE(calls[0].args, (QVariantList{"value", typed, false, true}));

        // The host keeps the change; the next exchange restores it, "startvalue" aside.
        setStored(stored, "value", typed.toString()); // as read back from the file
        setStored(stored, "startvalue", 1);
        // Setting 0 first proves the restored value comes from the exchange.
        QMetaObject::invokeMethod(obj, "setVal", Q_ARG(QString, ""), Q_ARG(QVariant, 0));
        exchange(obj, stored);
        // Read through the "value" property so one line serves both widget types; the string "3.5"
        // comes back as 3.5.
        QCOMPARE(spin->property("value").toDouble(), typed.toDouble());

        setStored(stored, "savevalue", false);
        const SettingsList list = exchange(obj, stored);
        // With savevalue off "startvalue" applies, giving 1.
        QCOMPARE(spin->property("value").toDouble(), 1.0);
        QCOMPARE(valueOf(list, "value"), QVariant(typed.toString())); // stays stored, no longer applied
    }

    void requests_data() { sending_data(); }
    void requests()
    {
        QFETCH(QString, module);
        auto s = setup(module);
        QVERIFY(s);
        // Instance 2, the third, holds 4, so its answer differs from the default 0 of the other
        // two.
        QMetaObject::invokeMethod(s->block.objects.at(2), "setVal", Q_ARG(QString, ""), Q_ARG(QVariant, 4));
        s->receiver.clear();
        emit s->receiver.request(2);
        auto calls = s->receiver.take();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].slot, "answer");
        QCOMPARE(calls[0].args.at(0).toDouble(), 4.0);
        // Only instances 0 to 2 exist here, so 7 gets no answer.
        emit s->receiver.request(7);
        QVERIFY(s->receiver.take().isEmpty());
    }

    void itemText()
    {
        LoadedBlock flt("panelfltedit");
        LoadedBlock in("panelintedit");
        QVERIFY(flt.load() && in.load());
        // Each widget gets its defaults before setVal acts on it.
        exchange(flt.objects[0], {});
        exchange(in.objects[0], {});
        QMetaObject::invokeMethod(flt.objects[0], "setVal", Q_ARG(QString, ""), Q_ARG(QVariant, 1234567.0));
        QMetaObject::invokeMethod(in.objects[0], "setVal", Q_ARG(QString, ""), Q_ARG(QVariant, -42));
        QString text;
        // The float edit's text keeps six significant digits, so 1234567 reads as "1.23457e+06",
        // while the integer prints in full as "-42".
        QVERIFY(QMetaObject::invokeMethod(flt.objects[0], "getSomeText", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, "1.23457e+06");
        QVERIFY(QMetaObject::invokeMethod(in.objects[0], "getSomeText", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, "-42");
    }
};

QTEST_MAIN(NumberEdits)
#include "tst_numberedits.moc"
