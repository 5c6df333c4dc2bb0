// The group box block: its title check box and the widgets it carries on the
// panel, handed back when it leaves the panel or is destroyed.

#include <QGroupBox>
#include <QPointer>

#include "displaytest.h"

// Tests run on group box instance 0 of three. The set is rebuilt in init and destroyed in cleanup,
// which destroyedBoxHandsItsWidgetsBack relies on when it resets it early.
class GroupBox : public QObject {
    Q_OBJECT

    std::unique_ptr<ThreeInstances> boxes;
    QGroupBox *box = nullptr;

    // Puts a widget block on the stand-in panel as the host and the panel do.
    static void putOnPanel(QObject *obj, RealPanel &panel)
    {
        // Joins first, then sends onDialog. The widget only takes the panel after it has been
        // joined.
        QVERIFY(joinToPanel(obj, panel.object));
        QVERIFY(QMetaObject::invokeMethod(obj, "onDialog"));
    }

private slots:
    void init()
    {
        boxes = std::make_unique<ThreeInstances>("pgroupbox");
        QVERIFY(boxes->load());
        box = boxes->widget<QGroupBox>(0);
    }
    void cleanup() { boxes.reset(); }

    void defaultsAndOrder()
    {
        const SettingsList list = exchangeWith(box, {});
        // The group box lists its own check keys first, then the font and common keys, and "text"
        // last.
        QCOMPARE(keysOf(list), (QStringList{"isCheckable", "isChecked", "fontstyle", "fontsize", "tooltip",
                                            "Geometry", "enabled", "visible", "parentID", "width", "height",
                                            "text"}));
        QCOMPARE(box->title(), QStringLiteral("Рамка"));
        QVERIFY(!box->isCheckable());
        QVERIFY(list.at(list.indexOfKey("isChecked")).tooltip.startsWith(QStringLiteral("Задает состояние")));
    }

    // Checkable and checked from the settings, without a signal.
    void exchangeAppliesSilently_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("shownChecked");
        QTest::newRow("checkable checked") << true << true << true;
        QTest::newRow("checkable unchecked") << true << false << false;
        // "isChecked" is ignored while the box is not checkable, so the check compares
        // isCheckable() && isChecked().
        QTest::newRow("not checkable ignores checked") << false << true << false;
    }
    void exchangeAppliesSilently()
    {
        QFETCH(bool, checkable);
        QFETCH(bool, checked);
        QFETCH(bool, shownChecked);
        QSignalSpy spy(box, SIGNAL(sendToggled(QString,QVariant)));
        exchangeWith(box, {{"isCheckable", checkable}, {"isChecked", checked}});
        QCOMPARE(box->isCheckable(), checkable);
        QCOMPARE(box->isCheckable() && box->isChecked(), shownChecked);
        // Flipping the checked state through the settings again must not emit either.
        exchangeWith(box, {{"isCheckable", checkable}, {"isChecked", !checked}});
        QCOMPARE(spy.size(), 0);
    }

    // Each change of the title check box is sent once; the same state sends nothing.
    void toggles()
    {
        // The test starts from checkable and unchecked so that the first true is a change.
        exchangeWith(box, {{"isCheckable", true}, {"isChecked", false}});
        QSignalSpy spy(box, SIGNAL(sendToggled(QString,QVariant)));
        QVERIFY(input(box, "_setChecked", true));
        QVERIFY(input(box, "_setChecked", true));
        QVERIFY(input(box, "_setChecked", false));
        // The repeated true sends nothing, leaving only true then false.
        QCOMPARE(values(spy), (QVariantList{true, false}));
        // The first argument is the pin name of instance 0.
        QCOMPARE(spy.first().first().toString(), QStringLiteral("Рамка.0"));
        spy.clear();
        // A direct setChecked is reported like the input is.
        box->setChecked(true); // as the user's click does
        QCOMPARE(values(spy), (QVariantList{true}));
        spy.clear();
        // Once the box is not checkable, _setChecked sends nothing.
        QVERIFY(input(box, "_setCheckable", false));
        QVERIFY(input(box, "_setChecked", false));
        QVERIFY(spy.isEmpty());
        QVERIFY(!box->isCheckable());
    }

    void titleAndInstances()
    {
        exchangeWith(box, {{"text", "Насос"}});
        QVERIFY(input(box, "_setText", "Другое"));
        QCOMPARE(box->title(), QStringLiteral("Другое"));
        exchangeWith(box, {{"text", "Насос"}});
        QCOMPARE(box->title(), QStringLiteral("Насос"));
        for (int i = 0; i < 3; ++i) {
            int n = -1;
            QVERIFY(QMetaObject::invokeMethod((*boxes)[i], "getInstance", Qt::DirectConnection,
                                              Q_RETURN_ARG(int, n)));
            QCOMPARE(n, i);
        }
    }

    // A stored "parentID" finds its box on the panel; one naming no box becomes -1.
    void widgetsFindTheirBoxAndAreHandedBack()
    {
        RealPanel panel;
        QVERIFY(panel.load());
        putOnPanel((*boxes)[1], panel);
        // Box 1 sits at (100, 100) on the panel, 200 x 150.
        boxes->widget<QWidget>(1)->setGeometry(100, 100, 200, 150);
        ThreeInstances lines("panelline");
        QVERIFY(lines.load());
        DisplayReceiver receiver;
        for (int i = 0; i < 3; ++i) {
            putOnPanel(lines[i], panel);
            // The receiver collects each line's changeVariant reports.
            QVERIFY(QObject::connect(lines[i], SIGNAL(changeVariant(QString,QVariant,bool,bool)), &receiver,
                                     SLOT(changeVariant(QString,QVariant,bool,bool))));
        }
        SettingsList inBox;
        // "parentID" 1 names box instance 1, and "Geometry" is taken inside the box.
        setStored(inBox, "parentID", 1);
        setStored(inBox, "Geometry", QRect(20, 30, 50, 10));
        exchange(lines[0], inBox);
        setStored(inBox, "Geometry", QRect(20, 60, 50, 10));
        exchange(lines[1], inBox);
        SettingsList nowhere;
        // No box carries number 7, so the third line stays on the panel window.
        setStored(nowhere, "parentID", 7);
        exchange(lines[2], nowhere);
        QCOMPARE(lines.widget<QWidget>(0)->parentWidget(), boxes->widget<QWidget>(1));
        QCOMPARE(lines.widget<QWidget>(1)->parentWidget(), boxes->widget<QWidget>(1));
        QCOMPARE(lines.widget<QWidget>(2)->parentWidget(), panel.window());
        QCOMPARE(receiver.take().size(), 1); // "parentID" -1 for the third

        QVERIFY(QMetaObject::invokeMethod((*boxes)[1], "offDialog"));
        QCOMPARE(lines.widget<QWidget>(0)->parentWidget(), panel.window());
        // Handed back, the lines keep their place on screen: (100, 100) + (20, 30) = (120, 130)
        // and (100, 100) + (20, 60) = (120, 160).
        QCOMPARE(lines.widget<QWidget>(0)->pos(), QPoint(120, 130));
        QCOMPARE(lines.widget<QWidget>(1)->pos(), QPoint(120, 160));
        QVERIFY(lines.widget<QWidget>(1)->isVisible());
        QStringList reports;
        for (const auto &c : receiver.take())
            reports << c.args[0].toString() + "=" + c.args[1].toString();
        // Each handed-back line reports "parentID" -1 once.
        QCOMPARE(reports, (QStringList{"parentID=-1", "parentID=-1"}));
        QVERIFY(!boxes->widget<QWidget>(1)->parentWidget());
    }

    // A box destroyed while it holds widgets leaves them alive on the panel.
    void destroyedBoxHandsItsWidgetsBack()
    {
        RealPanel panel;
        QVERIFY(panel.load());
        LoadedBlock lines("panelline");
        QVERIFY(lines.load());
        putOnPanel(box, panel);
        // Box 0 sits at (10, 10).
        box->setGeometry(10, 10, 200, 100);
        putOnPanel(lines.objects[0], panel);
        SettingsList inBox;
        // "parentID" 0 names box instance 0.
        setStored(inBox, "parentID", 0);
        setStored(inBox, "Geometry", QRect(20, 30, 50, 10));
        exchange(lines.objects[0], inBox);
        // A QPointer becomes null if its widget is destroyed, so QVERIFY(held) checks that the
        // line survived.
        QPointer<QWidget> held = qobject_cast<QWidget *>(lines.objects[0]);
        QCOMPARE(held->parentWidget(), box);
        // Resetting the set destroys the box while it still holds the line.
        boxes.reset();
        QVERIFY(held);
        QCOMPARE(held->parentWidget(), panel.window());
        // Position on the panel: (10, 10) + (20, 30) = (30, 40).
        QCOMPARE(held->pos(), QPoint(30, 40));
    }
};

QTEST_MAIN(GroupBox)
#include "tst_groupbox.moc"
