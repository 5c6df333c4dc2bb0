// The push button, the check box and the radio button: their states from the
// settings, the signals of clicks and inputs, the kept state and the answers.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "displaytest.h"

namespace {

// Signals of a block in order, as "signal=value" ("change" for changeVariant with its key).
struct Recorder : QObject {
    // Each entry is either a sent value as text or "key:=value", with "!" appended unless the
    // change was unsynced and changed.
    QStringList events;
    // metaObject() is virtual, so when watch runs on a PinRecorder the pin slot is looked up in
    // the subclass that defines it.
    void watch(QObject *block)
    {
        const QMetaObject *mo = block->metaObject();
        // Starts at methodOffset so only signals declared by the block's own class are scanned,
        // not inherited widget signals.
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            const QByteArray name = m.name();
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            // All three names share one slot, so a button that sends both a bool and a text has
            // both recorded in emission order.
            if (name == "sendBool" || name == "sendText" || name == "sendState")
                connect(block, m, this, metaObject()->method(metaObject()->indexOfMethod("pin(QString,QVariant)")));
        }
        // String-based connect resolves at run time, again finding the change slot in the
        // subclass.
        QObject::connect(block, SIGNAL(changeVariant(QString,QVariant,bool,bool)), this,
                         SLOT(change(QString,QVariant,bool,bool)));
    }
    // Returns and clears, so each check sees only the events since the previous take.
    QStringList take()
    {
        const QStringList out = events;
        events.clear();
        return out;
    }
};

} // namespace

class PinRecorder : public Recorder {
    Q_OBJECT
public slots:
    // Records only the value; the pin name is dropped.
    void pin(QString, QVariant value) { events << value.toString(); }
    void change(QString key, QVariant value, bool sync, bool changed)
    {
        // E.g. changeVariant("isDown", true, false, true) records "isDown:=true"; any other flag
        // pair adds "!".
        events << QStringLiteral("%1:=%2%3").arg(key, value.toString(), !sync && changed ? "" : "!");
    }
};

class Buttons : public QObject {
    Q_OBJECT


private slots:
    // checkable × save state × stored state × start state, against the state,
    // the signals of the exchange and the keys it declares.
    void buttonExchange_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("storedDown"); // -1 none
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("saveDeclared");
        QTest::addColumn<bool>("downDeclared");
        const QStringList none;
        // Not checkable, so savestate is never stored or declared and the true start state leaves
        // the button unchecked.
        QTest::newRow("plain ignores the start") << false << true << 1 << true << false << none << false << false;
        QTest::newRow("latching, start off") << true << false << -1 << false << false << none << true << false;
        // Turning on sends the bool and then the on-caption text.
        QTest::newRow("latching, start on") << true << false << 1 << true << true
                                            << QStringList{"true", "Вкл"} << true << false;
        QTest::newRow("saved, nothing stored: current kept, start unused")
            << true << true << -1 << true << false << none << true << true;
        // The kept change comes first, then the bool and the on-caption.
        QTest::newRow("saved on restored") << true << true << 1 << false << true
                                           << QStringList{"isDown:=true", "true", "Вкл"} << true << true;
        // A stored off state wins over start true, so nothing changes and nothing is sent.
        QTest::newRow("saved off beats start") << true << true << 0 << true << false << none << true << true;
    }
    void buttonExchange()
    {
        QFETCH(bool, checkable);
        QFETCH(bool, save);
        QFETCH(int, storedDown);
        QFETCH(bool, start);
        QFETCH(bool, checked);
        QFETCH(QStringList, events);
        QFETCH(bool, saveDeclared);
        QFETCH(bool, downDeclared);
        // Loads three instances and uses only the first.
        ThreeInstances three("panelbutton");
        QVERIFY(three.load());
        auto *button = three.widget<QPushButton>(0);
        PinRecorder rec;
        rec.watch(button);
        SettingsList list = storedList({{"isCheckable", checkable}, {"startchecked", start}, {"texton", "Вкл"},
                                    {"text", "Выкл"}});
        // savestate is stored only for a checkable button, matching the plain row where it must
        // not be declared.
        if (checkable)
            setStored(list, "savestate", save);
        if (storedDown >= 0)
            setStored(list, "isDown", bool(storedDown));
        list = exchange(button, list);
        QCOMPARE(button->isChecked(), checked);
        QCOMPARE(rec.take(), events);
        QCOMPARE(keysOf(list).contains("savestate"), saveDeclared);
        // When the test stored isDown itself, its presence in the list would not show that the
        // exchange declared it, so this is checked only when nothing was stored.
        if (storedDown < 0)
            QCOMPARE(keysOf(list).contains("isDown"), downDeclared);
        // The caption follows the state: texton when checked, text otherwise.
        QCOMPARE(button->text(), checked ? QStringLiteral("Вкл") : QStringLiteral("Выкл"));
        // A freshly declared isDown defaults to false.
        if (downDeclared && storedDown < 0)
            QCOMPARE(valueOf(list, "isDown"), QVariant(false));
    }

    void buttonDefaults()
    {
        ThreeInstances three("panelbutton");
        QVERIFY(three.load());
        const SettingsList &list = three.settings[0];
        // The exact declared keys and their order for a default button.
        QCOMPARE(keysOf(list), (QStringList{"isCheckable", "startchecked", "fontstyle", "fontsize", "tooltip",
                                            "Geometry", "enabled", "visible", "parentID", "width", "height", "text",
                                            "texton"}));
        // Both captions default to the same text, so the button shows it whatever its state.
        QCOMPARE(valueOf(list, "texton").toString(), QStringLiteral("Кнопка"));
        QCOMPARE(three.widget<QPushButton>(0)->text(), QStringLiteral("Кнопка"));
        QCOMPARE(list.at(list.indexOfKey("startchecked")).displayName,
                 QStringLiteral(".Начальное состояние \"нажато\""));
    }

    // A plain button reports press and release; a latching one each change of state.
    void buttonClicksAndInputs()
    {
        ThreeInstances three("panelbutton");
        QVERIFY(three.load());
        auto *button = three.widget<QPushButton>(0);
        // Gives the button a size so the click at its centre lands on it.
        button->resize(60, 20);
        PinRecorder rec;
        rec.watch(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // A plain button sends press true, the caption text, then release false.
        QCOMPARE(rec.take(), (QStringList{"true", "Кнопка", "false"}));
        QVERIFY(input(button, "_setChecked", true));
        // A non-checkable button ignores the checked input.
        QVERIFY(!button->isChecked());

        // Reconfigures the same instance as latching with state saving.
        exchange(button, storedList({{"isCheckable", true}, {"savestate", true}, {"text", "A"}, {"texton", "B"}}));
        // Discards the events the reconfiguration produced.
        rec.take();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(rec.take(), (QStringList{"isDown:=true", "true", "B"}));
        QVERIFY(input(button, "_setChecked", true));
        // Checking an already checked button changes nothing, so nothing is kept or sent.
        QVERIFY(rec.take().isEmpty());
        QVERIFY(input(button, "_setText", "временно"));
        QCOMPARE(button->text(), QStringLiteral("временно"));
        QVERIFY(input(button, "_setChecked", false));
        QCOMPARE(rec.take(), (QStringList{"isDown:=false", "false", "A"}));
        // Unchecking replaces the temporary caption with the off text "A".
        QCOMPARE(button->text(), QStringLiteral("A"));
    }

    void buttonAnswers()
    {
        ThreeInstances three("panelbutton");
        QVERIFY(three.load());
        auto *button = three.widget<QPushButton>(1);
        QSignalSpy spy(button, SIGNAL(answeredNewButton(bool)));
        button->setDown(true);
        // Only instance 1 is addressed, so of these two requests only the first answers.
        QVERIFY(QMetaObject::invokeMethod(button, "requestForButton", Q_ARG(uint, 1)));
        QVERIFY(QMetaObject::invokeMethod(button, "requestForButton", Q_ARG(uint, 0)));
        button->setDown(false);
        // Latching with start on, after the down look was cleared.
        exchange(button, storedList({{"isCheckable", true}, {"startchecked", true}}));
        QVERIFY(QMetaObject::invokeMethod(button, "requestForButton", Q_ARG(uint, 1)));
        // Two answers, both true: one from the down look, one after the latching exchange.
        QCOMPARE(values(spy, 0), (QVariantList{true, true}));
    }

    void checkBoxInputMapping_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("state");
        // true maps to 2 and false to 0; 1 maps to 1 even without the third state; anything at or
        // above 2, and -1, maps to 2; a non-number maps to 0.
        QTest::newRow("Bool true") << QVariant(true) << 2;
        QTest::newRow("Bool false") << QVariant(false) << 0;
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("1 without third state") << QVariant(1) << 1;
        QTest::newRow("2") << QVariant(2u) << 2;
        QTest::newRow("3") << QVariant(3) << 2;
        QTest::newRow("large") << QVariant(4000000000u) << 2;
        QTest::newRow("negative") << QVariant(-1) << 2;
        QTest::newRow("not a number") << QVariant("abc") << 0;
    }
    void checkBoxInputMapping()
    {
        QFETCH(QVariant, value);
        QFETCH(int, state);
        ThreeInstances three("panelcheckbox");
        QVERIFY(three.load());
        auto *box = three.widget<QCheckBox>(0);
        box->setCheckState(Qt::PartiallyChecked);
        // Starts from Checked, so a value mapping to 2 changes nothing and sends nothing.
        box->setCheckState(Qt::Checked);
        PinRecorder rec;
        rec.watch(box);
        QVERIFY(input(box, "_setChecked", value));
        QCOMPARE(int(box->checkState()), state);
        // A signal comes only from a real change of state.
        QCOMPARE(rec.take(), state == 2 ? QStringList() : QStringList{QString::number(state)});
        QSignalSpy answers(box, SIGNAL(answeredNewCheck(uint)));
        QVERIFY(QMetaObject::invokeMethod(box, "requestForCheck", Q_ARG(uint, 0)));
        QVERIFY(QMetaObject::invokeMethod(box, "requestForCheck", Q_ARG(uint, 2)));
        // Only instance 0 answers, with the state just set.
        QCOMPARE(values(answers, 0), (QVariantList{uint(state)}));
    }

    // The kept state wins over the start state; every change is kept and sent.
    void checkBoxKeepsItsState()
    {
        ThreeInstances three("panelcheckbox");
        QVERIFY(three.load());
        auto *box = three.widget<QCheckBox>(0);
        QCOMPARE(keysOf(three.settings[0]), (QStringList{"isTristate", "startchecked", "fontstyle", "fontsize",
                                                         "tooltip", "Geometry", "enabled", "visible", "parentID",
                                                         "width", "height", "text", "savestate"}));
        QCOMPARE(box->text(), QStringLiteral("Флажок"));
        PinRecorder rec;
        rec.watch(box);
        // Start 1 yields the partial state and sends "1" once, without isTristate stored.
        SettingsList list = exchange(box, storedList({{"startchecked", 1}}));
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QCOMPARE(rec.take(), QStringList{"1"});
        list = exchange(box, storedList({{"isTristate", true}, {"startchecked", 2}, {"savestate", true}}));
        // With saving on and no stored isChecked, the current state 1 is kept and declared.
        QCOMPARE(valueOf(list, "isChecked"), QVariant(1));
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QVERIFY(rec.take().isEmpty());
        box->resize(100, 20);
        // A click on the indicator moves the tristate box from 1 to 2; the change is kept, then
        // sent.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 10));
        QCOMPARE(rec.take(), (QStringList{"isChecked:=2", "2"}));
        setStored(list, "isChecked", 0);
        // Restoring a different stored state both keeps and sends it.
        exchange(box, list);
        QCOMPARE(box->checkState(), Qt::Unchecked);
        QCOMPARE(rec.take(), (QStringList{"isChecked:=0", "0"}));
    }

    // The down look is what inputs, settings and answers concern; clicks change
    // the checked state, which excludes the other radio button of the parent.
    void radioDownAndChecked()
    {
        ThreeInstances three("panelradiobtn");
        QVERIFY(three.load());
        // A shared parent makes the two radio buttons exclusive.
        QWidget parent;
        auto *a = three.widget<QRadioButton>(0);
        auto *b = three.widget<QRadioButton>(1);
        for (QRadioButton *r : {a, b}) {
            r->setParent(&parent);
            r->resize(100, 20);
        }
        QCOMPARE(keysOf(three.settings[0]), (QStringList{"startdown", "fontstyle", "fontsize", "tooltip", "Geometry",
                                                         "enabled", "visible", "parentID", "width", "height", "text",
                                                         "savestate"}));
        PinRecorder ra, rb;
        ra.watch(a);
        rb.watch(b);
        exchange(a, storedList({{"savestate", true}}));
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(8, 10));
        // Press, kept toggle, sent toggle, release.
        QCOMPARE(ra.take(), (QStringList{"true", "isDown:=true", "true", "false"}));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, 10));
        // b does not save state, so it sends no kept change.
        QCOMPARE(rb.take(), (QStringList{"true", "true", "false"}));
        // a is unchecked by exclusivity: kept, then sent false.
        QCOMPARE(ra.take(), (QStringList{"isDown:=false", "false"}));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, 10));
        // Clicking the checked b again does not uncheck it, so only press and release are sent.
        QCOMPARE(rb.take(), (QStringList{"true", "false"}));

        QVERIFY(input(a, "_setChecked", true));
        // The input sets the down look and leaves the checked state alone.
        QVERIFY(a->isDown() && !a->isChecked());
        QVERIFY(ra.take().isEmpty());
        QSignalSpy answers(a, SIGNAL(answeredNewRadio(bool)));
        QVERIFY(QMetaObject::invokeMethod(a, "requestForRadio", Q_ARG(uint, 0)));
        QVERIFY(QMetaObject::invokeMethod(a, "requestForRadio", Q_ARG(uint, 1)));
        // Only instance 0 answers, with the down look.
        QCOMPARE(values(answers, 0), (QVariantList{true}));

        // The kept state comes back as the down look, silently; without it, "startdown".
        SettingsList list = exchange(a, storedList({{"savestate", true}, {"isDown", true}}));
        QVERIFY(a->isDown() && !a->isChecked());
        list = exchange(a, storedList({{"startdown", false}}));
        QVERIFY(!a->isDown());
        // No savestate was stored, so the exchange does not declare isDown.
        QVERIFY(!keysOf(list).contains("isDown"));
        QVERIFY(ra.take().isEmpty());
        // Detached so destroying the stack parent does not delete widgets the loaded block holds.
        for (QRadioButton *r : {a, b})
            r->setParent(nullptr);
    }
};

// Builds the test application and runs every private slot of Buttons.
QTEST_MAIN(Buttons)
#include "tst_buttons.moc"
