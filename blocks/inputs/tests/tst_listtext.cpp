// The list and text line modules, loaded from the application directory.

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "widgettest.h"

// Loads the list and text line modules as the host would and drives their widgets directly.
// Settings go in through exchange, user actions arrive as synthetic events or emitted widget
// signals, and program inputs are invoked by slot name. Each Receiver records the calls on its
// slots in order; take() returns and empties that record, and clear() drops what setup produced.
// Both modules are loaded with two instances. A request carrying an instance number is answered
// only by that instance, so request(1) reaches objects[1] and request(7) reaches none.
class ListAndText : public QObject {
    Q_OBJECT


    static void focusOut(QWidget *w)
    {
        // The event goes straight to the widget, so its focus-out handling runs whether or not it
        // ever held focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    static void key(QWidget *w, int key)
    {
        // Only the press is sent; the Return handling checked below acts on the press alone.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    static void call(QObject *obj, const char *slot, const QVariant &value)
    {
        // Inputs of these modules take a pin name and a value; the name is left empty. A failed
        // invoke, such as a misspelt slot, fails the current test with the slot name.
        QVERIFY2(QMetaObject::invokeMethod(obj, slot, Q_ARG(QString, QString()), Q_ARG(QVariant, value)), slot);
    }
    static QStringList items(QComboBox *box)
    {
        // Collects the shown texts in order, empty ones included, so rows with empty items compare
        // exactly.
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

private slots:
    void listItemsFromSettings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        // The text is split on "|" keeping empty pieces; in these rows a start index outside the
        // items selects the last one, e.g. 2 with a,b gives 1 and -1 with a,b,c gives 2.
        QTest::newRow("trailing empty") << "a|b|" << 0 << QStringList{"a", "b", ""} << 0;
        QTest::newRow("empty middle") << "a||b" << 1 << QStringList{"a", "", "b"} << 1;
        QTest::newRow("one item") << "abc" << 0 << QStringList{"abc"} << 0;
        QTest::newRow("start at count") << "a|b" << 2 << QStringList{"a", "b"} << 1;
        QTest::newRow("start below zero") << "a|b|c" << -1 << QStringList{"a", "b", "c"} << 2;
    }
    void listItemsFromSettings()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        LoadedBlock block("panelcombo");
        QVERIFY(block.load());
        auto *box = qobject_cast<QComboBox *>(block.objects[0]);
        SettingsList stored;
        setStored(stored, "text", text);
        setStored(stored, "startindex", start);
        const SettingsList list = exchange(box, stored);
        QCOMPARE(ListAndText::items(box), items);
        QCOMPARE(box->currentIndex(), current);
        // Items built from settings carry string data; the "c" answered as data further down comes
        // from it.
        QCOMPARE(box->itemData(0).typeId(), int(QMetaType::QString));
        const Setting &startRecord = list.at(list.indexOfKey("startindex"));
        // The upper bound of the startindex range is the item count, not count-1, e.g. [0, 2] for
        // a|b.
        QCOMPARE(startRecord.extradata1.toList(), (QVariantList{0, uint(items.size())}));
    }

    void listDefaultsAndRefusal()
    {
        LoadedBlock block("panelcombo");
        QVERIFY(block.load());
        QObject *obj = block.objects[0];
        // An empty stored list makes the module report every setting with its default, in exactly
        // this order.
        const SettingsList list = exchange(obj, {});
        QCOMPARE(keysOf(list), (QStringList{"fontstyle", "fontsize", "tooltip", "Geometry", "enabled", "visible",
                                            "parentID", "width", "height", "text", "startindex", "saveindex",
                                            "foreground", "background"}));
        QCOMPARE(valueOf(list, "text").toString(), "Задайте содержимое пунктов");
        QCOMPARE(valueOf(list, "width").toInt(), 150);

        // Copying the defaults and blanking only "text" confines the refusal to that one key.
        SettingsList stored = list;
        setStored(stored, "text", QString());
        QString message;
        QString key;
        // The refusal comes back as a message and a key, the returned list keeps the empty value
        // as given, and the widget keeps its previous items.
        const SettingsList refused = exchange(obj, stored, &message, &key);
        QCOMPARE(message, "Содержимое пунктов не может быть пустым");
        QCOMPARE(key, "text");
        QCOMPARE(valueOf(refused, "text").toString(), QString());
        QCOMPARE(qobject_cast<QComboBox *>(obj)->itemText(0), "Задайте содержимое пунктов");
    }

    void listChoiceAndRequests()
    {
        LoadedBlock block("panelcombo");
        // objects[0] is the first instance and objects[1], the one driven below, comes from
        // newInstance.
        QVERIFY(block.load() && block.newInstance());
        Receiver r;
        QObject *obj = block.objects[1];
        auto *box = qobject_cast<QComboBox *>(obj);
        // Every instance gets the same items and connections, so an output from the wrong instance
        // would show up in the receiver.
        for (QObject *o : block.objects) {
            SettingsList stored;
            setStored(stored, "text", "a|b|c");
            setStored(stored, "saveindex", true);
            exchange(o, stored);
            QVERIFY(joinRow(o, "currentIdx(QString,QVariant)", &r, SLOT(universalInput(QString,QVariant))));
            QVERIFY(joinRow(o, "currentData(QString,QVariant)", &r, SLOT(universalInput(QString,QVariant))));
            QVERIFY(joinRow(o, "currentTxt(QString,QVariant)", &r, SLOT(universalInput(QString,QVariant))));
            for (const char *request : {"requestForIdx(unsigned int)", "requestForTxt(unsigned int)",
                                        "requestForType(unsigned int)", "requestForStr(unsigned int)",
                                        "requestForData(unsigned int)"})
                QVERIFY(joinRow(o, request, &r, SIGNAL(request(unsigned int))));
            QVERIFY(joinRow(o, "answeredNewIdx(int)", &r, SLOT(answerInt(int))));
            QVERIFY(joinRow(o, "answeredNewTxt(QString)", &r, SLOT(answerText(QString))));
            QVERIFY(joinRow(o, "answeredNewType(int)", &r, SLOT(answerInt(int))));
            QVERIFY(joinRow(o, "answeredNewStr(QString)", &r, SLOT(answerText(QString))));
            QVERIFY(joinRow(o, "answeredNewData(QVariant)", &r, SLOT(answerData(QVariant))));
            QObject::connect(o, SIGNAL(changeVariant(QString,QVariant,bool,bool)), &r,
                             SLOT(changeVariant(QString,QVariant,bool,bool)));
        }
        // Drops what the exchanges and connections above produced, so the counts below start at
        // zero.
        r.clear();

        // The user's choice: stored index, then index, data and text on the drawn rows.
        box->activated(2);
        // Both widget signals are emitted, as a real click emits both; with saveindex on, the
        // choice is also offered to the host as "currentindex".
        box->textActivated(box->itemText(2));
        // The object name is the pin name each output carries as its first argument.
        const QString pin = obj->objectName();
        auto calls = r.take();
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls[0].args, (QVariantList{"currentindex", 2, false, true}));
        QCOMPARE(calls[1].args, (QVariantList{pin, 2}));
        QCOMPARE(calls[2].args, (QVariantList{pin, "c"}));
        QCOMPARE(calls[3].args, (QVariantList{pin, "c"}));

        // Program calls change items silently.
        call(obj, "addText", 5);
        // After addText 5 the items are a,b,c,5, so index 3 is valid while 4 and -1 fall outside
        // and leave the choice at 3.
        call(obj, "setCurrentIdx", 3);
        call(obj, "setCurrentIdx", 4); // out of range: ignored
        call(obj, "setCurrentIdx", -1);
        QCOMPARE(box->currentIndex(), 3);
        QCOMPARE(box->currentText(), "5");
        // A double is added under its text form, "2.5".
        call(obj, "addText", 2.5);
        QCOMPARE(box->itemText(4), "2.5");
        // _setText renames the current item from "5" to "five" while its data stays the number 5.
        call(obj, "_setText", "five");
        QCOMPARE(box->currentText(), "five");
        // None of these program calls produced an output or a settings change.
        QVERIFY(r.take().isEmpty());

        // Only the addressed instance answers.
        const QVariantList answersFor5{3, "five", 3, "5", 5};
        // The answers arrive in the order the request rows were joined: index 3, shown text
        // "five", kind code 3, data as string "5" and data 5, which shows text and data parting
        // after _setText.
        emit r.request(1);
        calls = r.take();
        QCOMPARE(calls.size(), 5);
        QVariantList got;
        for (const auto &c : calls)
            got << c.args[0];
        QCOMPARE(got, answersFor5);
        emit r.request(7);
        QVERIFY(r.take().isEmpty());

        // addItemData replaces the current item's data with 1.5, changing the kind answer and
        // turning the string answer into "1.5".
        call(obj, "addItemData", 1.5);
        emit r.request(1);
        calls = r.take();
        QCOMPARE(calls[2].args[0], QVariant(5)); // double kind
        QCOMPARE(calls[3].args[0], QVariant("1.5"));

        call(obj, "clearAll", 0);
        call(obj, "addItemData", 1); // no current item: ignored
        emit r.request(1);
        got.clear();
        for (const auto &c : r.take())
            got << c.args[0];
        // With no items left the answers fall back to index -1, empty text, kind code 6, empty
        // string and false.
        QCOMPARE(got, (QVariantList{-1, QString(), 6, QString(), false}));
        QString text = "x";
        // text starts as "x", so an empty result proves getSomeText wrote it.
        QVERIFY(QMetaObject::invokeMethod(obj, "getSomeText", Q_RETURN_ARG(QString, text)));
        QVERIFY(text.isEmpty());

        // A stored choice wins over "startindex" at the next exchange.
        SettingsList stored;
        setStored(stored, "text", "a|b|c");
        setStored(stored, "saveindex", true);
        // The stored index is a string, as read back from a settings file, and still applies.
        setStored(stored, "currentindex", "2");
        setStored(stored, "startindex", 0);
        exchange(obj, stored);
        QCOMPARE(box->currentIndex(), 2);
    }

    void textLine()
    {
        LoadedBlock block("paneltextedit");
        // Two instances, objects[0] and objects[1]; the second is driven.
        QVERIFY(block.load() && block.newInstance());
        Receiver r;
        QObject *obj = block.objects[1];
        auto *line = qobject_cast<QLineEdit *>(obj);
        for (QObject *o : block.objects) {
            // Defaults only, which leave Return sending, as the first step shows.
            exchange(o, {});
            QVERIFY(joinRow(o, "outText(QString,QVariant)", &r, SLOT(universalInput(QString,QVariant))));
            QVERIFY(joinRow(o, "requestForText(unsigned int)", &r, SIGNAL(request(unsigned int))));
            QVERIFY(joinRow(o, "answeredNewText(QString)", &r, SLOT(answerText(QString))));
            QObject::connect(o, SIGNAL(changeVariant(QString,QVariant,bool,bool)), &r,
                             SLOT(changeVariant(QString,QVariant,bool,bool)));
        }
        // 100 by 20 is the default size set by the exchange.
        QCOMPARE(line->size(), QSize(100, 20));
        const QString pin = obj->objectName();
        r.clear();

        // Return sends; leaving sends again, changed or not.
        QTest::keyClicks(line, "abc");
        key(line, Qt::Key_Return);
        focusOut(line);
        auto calls = r.take();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].args, (QVariantList{pin, "abc"}));
        QCOMPARE(calls[1].args, (QVariantList{pin, "abc"}));

        // Program calls: set silently, send on command.
        call(obj, "_setText", "xyz");
        QString text;
        QVERIFY(QMetaObject::invokeMethod(obj, "getSomeText", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, "xyz");
        // _outText takes a flag: false sends nothing, true sends the current text once.
        call(obj, "_outText", false);
        QVERIFY(r.take().isEmpty());
        call(obj, "_outText", true);
        QCOMPARE(r.take().size(), 1);

        // Hidden text is never sent or stored, yet a program can read it.
        SettingsList stored;
        setStored(stored, "savevalue", true);
        // The returned full list replaces stored, so later steps build on the module's settings
        // with savevalue on.
        stored = exchange(obj, stored);
        // Echo code 2 gives Password mode, in which Return and _outText send nothing while a
        // request still answers "xyz".
        call(obj, "_setEcho", 2);
        QCOMPARE(line->echoMode(), QLineEdit::Password);
        r.clear();
        key(line, Qt::Key_Return);
        call(obj, "_outText", true);
        QVERIFY(r.take().isEmpty());
        emit r.request(1);
        calls = r.take();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].args, (QVariantList{"xyz"}));
        call(obj, "_setEcho", 9); // out of range: no echo, no output
        QCOMPARE(line->echoMode(), QLineEdit::NoEcho);
        call(obj, "_outText", true);
        QVERIFY(r.take().isEmpty());
        // Nor does it become the stored default when "savevalue" is switched on later.
        SettingsList hiddenStored;
        // A separate list with echomode 2 and savevalue off, so "secret" is set while hidden and
        // saving is switched on only afterwards.
        setStored(hiddenStored, "echomode", 2);
        exchange(obj, hiddenStored);
        call(obj, "_setText", "secret");
        setStored(hiddenStored, "savevalue", true);
        // The text key is reported but empty: the hidden "secret" lives only in the widget.
        const SettingsList hiddenList = exchange(obj, hiddenStored);
        QVERIFY(hiddenList.indexOfKey("text") >= 0);
        QVERIFY(valueOf(hiddenList, "text").toString().isEmpty());
        QCOMPARE(line->text(), "secret");
        call(obj, "_setText", "xyz");
        call(obj, "_setEcho", 0);
        // With echo 0 and savevalue still on from the last exchange, Return both offers "xyz" to
        // the host as the stored "text" and sends it on the pin.
        key(line, Qt::Key_Return);
        calls = r.take();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].args, (QVariantList{"text", "xyz", false, true}));
        QCOMPARE(calls[1].args, (QVariantList{pin, "xyz"}));

        // The stored text comes back at the next exchange instead of "starttext".
        setStored(stored, "text", "xyz");
        setStored(stored, "starttext", "start");
        // Clearing first proves the text really comes from the exchange.
        call(obj, "_setText", "");
        exchange(obj, stored);
        QCOMPARE(line->text(), "xyz");
        // With savevalue off the stored "xyz" is ignored and "starttext" applies.
        setStored(stored, "savevalue", false);
        exchange(obj, stored);
        QCOMPARE(line->text(), "start");

        // "entersends" off: Return sends nothing.
        setStored(stored, "entersends", false);
        exchange(obj, stored);
        r.clear();
        key(line, Qt::Key_Return);
        QVERIFY(r.take().isEmpty());

        // Input mask.
        call(obj, "_setMask", "000.000.000.000;_");
        QCOMPARE(line->inputMask(), "000.000.000.000;_");
        // An empty string removes the mask rather than being kept as one.
        call(obj, "_setMask", "");
        QVERIFY(line->inputMask().isEmpty());
    }
};

QTEST_MAIN(ListAndText)
#include "tst_listtext.moc"
