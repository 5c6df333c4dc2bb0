// Joining the panel and design mode of the widget-block base, on the real
// integer edit module and the real instrument panel.

#include <QApplication>
#include <QFont>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include "widgettest.h"

// init gives each test three fresh integer-edit instances. Instances 0 and 1 (a and b) are put on
// a real panel in edit mode at known geometry; instance 2 is exchanged and joined, but never
// shown.
class WidgetDesignTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LoadedBlock> block;
    // Replaced in each init and released in cleanup, right after the block.
    std::unique_ptr<RealPanel> panel;
    // Outlives every test; cleanup disconnects it from the instances before they are deleted.
    Receiver receiver;
    // Non-owning pointers into block->objects, set again by each init.
    QWidget *a = nullptr;
    QWidget *b = nullptr;

    static QWidget *widget(QObject *o) { return qobject_cast<QWidget *>(o); }

    // Sends the press straight to the widget, so no window-system hit testing is involved.
    void press(QWidget *w, QPoint global, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseButtonPress, w->mapFromGlobal(global), global, Qt::LeftButton, Qt::LeftButton,
                      mods);
        QApplication::sendEvent(w, &e);
        // Let the double-click timer run out before the next press; a coarse timer
        // may fire up to 5% late, and later still on a loaded machine.
        const int interval = QApplication::styleHints()->mouseDoubleClickInterval();
        // With the 20 ms interval set in initTestCase, this waits 20 + 5 + 20 = 45 ms.
        QTest::qWait(interval + interval / 4 + 20);
    }
    void moveTo(QWidget *w, QPoint global)
    {
        // A move with the left button held is what the design mode treats as dragging.
        QMouseEvent e(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void release(QWidget *w, QPoint global)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, w->mapFromGlobal(global), global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void wheel(QWidget *w, QPoint angle, Qt::KeyboardModifiers mods)
    {
        // angleDelta carries the turn, and 120 is one standard notch; pixelDelta stays empty.
        QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    QPoint globalOf(QWidget *w, QPoint local) { return w->mapToGlobal(local); }

private slots:
    // A short interval keeps each press's wait short across all tests.
    void initTestCase() { QApplication::styleHints()->setMouseDoubleClickInterval(20); }

    void init()
    {
        block = std::make_unique<LoadedBlock>("panelintedit");
        QVERIFY(block->load());
        QVERIFY(block->newInstance());
        QVERIFY(block->newInstance());
        panel = std::make_unique<RealPanel>();
        QVERIFY(panel->load());
        // All three instances are joined to the panel, but only a and b get onDialog below, so the
        // third stays off the panel window.
        for (QObject *obj : block->objects) {
            exchange(obj, {});
            // The paired head rows, as the host joins them.
            QVERIFY(joinToPanel(obj, panel->object));
            QObject::connect(obj, SIGNAL(changeVariant(QString,QVariant,bool,bool)), &receiver,
                             SLOT(changeVariant(QString,QVariant,bool,bool)));
            QObject::connect(obj, SIGNAL(editSetting(QString,QString)), &receiver, SLOT(editSetting(QString,QString)));
        }
        a = widget(block->objects[0]);
        b = widget(block->objects[1]);
        QVERIFY(QMetaObject::invokeMethod(a, "onDialog"));
        QVERIFY(QMetaObject::invokeMethod(b, "onDialog"));
        // The 50x20 size is the starting point that wheelResizes and runModeIgnoresDesign rely on.
        a->setGeometry(20, 20, 50, 20);
        b->setGeometry(20, 100, 50, 20);
        // setEditMode toggles only when the mode differs.
        panel->setEditMode(true);
        // Whatever was recorded while setting up is dropped.
        receiver.clear();
    }
    // Deselecting and taking each widget off the panel happens while the panel still exists;
    // disconnecting keeps the receiver from recording objects about to be deleted.
    void cleanup()
    {
        for (QObject *obj : block->objects) {
            QMetaObject::invokeMethod(obj, "deselect");
            QMetaObject::invokeMethod(obj, "offDialog");
            QObject::disconnect(obj, nullptr, &receiver, nullptr);
        }
        receiver.clear();
        block.reset();
        panel.reset();
    }

    void joinsThePanel()
    {
        QCOMPARE(a->parentWidget(), panel->window());
        QVERIFY(a->isVisible());
        // The third instance was never put on the scheme: it ignores the panel.
        QWidget *c = widget(block->objects[2]);
        QVERIFY(!c->parentWidget());
        QVERIFY(!c->isVisible());
        // offDialog takes the widget off the panel: it loses its parent and is hidden.
        QVERIFY(QMetaObject::invokeMethod(a, "offDialog"));
        QVERIFY(!a->parentWidget());
        QVERIFY(!a->isVisible());
    }

    // Drags snap to steps of ten: 14 and 15 move 10, 16 moves 20, and -16 moves -20, so an exact
    // half rounds toward the smaller step.
    void dragMovesInStepsOfTen_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("moved");
        QTest::newRow("14 px") << 14 << 10;
        QTest::newRow("15 px") << 15 << 10;
        QTest::newRow("16 px") << 16 << 20;
        QTest::newRow("-16 px") << -16 << -20;
    }
    void dragMovesInStepsOfTen()
    {
        QFETCH(int, dx);
        QFETCH(int, moved);
        // Presses land at global coordinates ending in 0, 5 pixels inside each widget.
        const QPoint pressA(200, 200);
        const QPoint pressB(300, 300);
        a->move(panel->window()->mapFromGlobal(pressA) - QPoint(5, 5));
        b->move(panel->window()->mapFromGlobal(pressB) - QPoint(5, 5));
        const QPoint aPos = a->pos();
        const QPoint bPos = b->pos();
        press(a, pressA);
        // Ctrl adds b to the selection while a stays selected, so dragging b moves both.
        press(b, pressB, Qt::ControlModifier); // Ctrl keeps a selected
        moveTo(b, pressB + QPoint(dx, 0));
        QCOMPARE(a->pos(), aPos + QPoint(moved, 0));
        QCOMPARE(b->pos(), bPos + QPoint(moved, 0));
        release(b, pressB + QPoint(dx, 0));
        // One undo step for each widget: undo puts both back, redo moves them again.
        QCOMPARE(panel->menu().last(), QString::fromUtf8("Отменить: Перемещение ") + b->objectName());
        QVERIFY(panel->undo());
        QCOMPARE(b->pos(), bPos);
        QCOMPARE(a->pos(), aPos + QPoint(moved, 0));
        QVERIFY(panel->undo());
        QCOMPARE(a->pos(), aPos);
        // A third undo finds nothing: the drag made exactly one step per widget.
        QVERIFY(!panel->undo());
        QVERIFY(panel->redo());
        QVERIFY(panel->redo());
        QCOMPARE(a->pos(), aPos + QPoint(moved, 0));
        QCOMPARE(b->pos(), bPos + QPoint(moved, 0));
        QCOMPARE(a->parentWidget(), panel->window());
        // A plain press on b deselects a: a no longer follows.
        const QPoint pressB2 = globalOf(b, QPoint(5, 5));
        press(b, pressB2);
        const QPoint aNow = a->pos();
        moveTo(b, pressB2 + QPoint(0, 20));
        QCOMPARE(a->pos(), aNow);
        QCOMPARE(b->pos(), bPos + QPoint(moved, 20));
    }

    // The test expects exactly one settings edit for a, with its instance name as the argument.
    void doublePressOpensSettings()
    {
        // Two presses with no event processing between them: within any interval.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), a->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(a, &e);
        QApplication::sendEvent(a, &e);
        // Waiting past the interval lets any single-press handling run out before the record is
        // read.
        QTest::qWait(QApplication::styleHints()->mouseDoubleClickInterval() + 5);
        const auto calls = receiver.take();
        QStringList edits;
        for (const auto &c : calls)
            if (c.slot == "edit")
                edits << c.args[0].toString();
        QCOMPARE(edits, QStringList{a->objectName()});
    }

    // One notch of 120 changes a side by 10 px. With no modifier the width changes; Shift or a
    // horizontal turn changes the height; Shift+Alt changes both; Ctrl changes nothing. A width of
    // 10 is not shrunk any further but can still grow.
    void wheelResizes_data()
    {
        QTest::addColumn<QSize>("start");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("notch widens") << QSize(50, 20) << QPoint(0, 120) << 0 << QSize(60, 20);
        QTest::newRow("shift heightens") << QSize(50, 20) << QPoint(0, 120) << int(Qt::ShiftModifier) << QSize(50, 30);
        QTest::newRow("horizontal heightens") << QSize(50, 20) << QPoint(120, 0) << 0 << QSize(50, 30);
        QTest::newRow("shift alt both") << QSize(50, 20) << QPoint(0, -120) << int(Qt::ShiftModifier | Qt::AltModifier)
                                        << QSize(40, 10);
        QTest::newRow("ctrl nothing") << QSize(50, 20) << QPoint(0, 120) << int(Qt::ControlModifier) << QSize(50, 20);
        QTest::newRow("10 px does not shrink") << QSize(10, 20) << QPoint(0, -120) << 0 << QSize(10, 20);
        QTest::newRow("10 px grows") << QSize(10, 20) << QPoint(0, 120) << 0 << QSize(20, 20);
    }
    void wheelResizes()
    {
        QFETCH(QSize, start);
        QFETCH(QPoint, angle);
        QFETCH(int, mods);
        QFETCH(QSize, expected);
        a->resize(start);
        // The press selects a first; the record is then cleared so that only the wheel's calls
        // remain.
        press(a, globalOf(a, QPoint(3, 3)));
        receiver.clear();
        wheel(a, angle, Qt::KeyboardModifiers(mods));
        QCOMPARE(a->size(), expected);
        QStringList keys;
        for (const auto &c : receiver.take())
            keys << c.args[0].toString();
        // Each wheel resize reports Geometry, width and height, in that order.
        QCOMPARE(keys, (QStringList{"Geometry", "width", "height"}));
        // The undo record is handed over when the widget is deselected.
        QVERIFY(!panel->undo());
        press(b, globalOf(b, QPoint(3, 3)));
        QCOMPARE(panel->menu().last(), QString::fromUtf8("Отменить: Изменение размера ") + a->objectName());
        QVERIFY(panel->undo());
        QCOMPARE(a->size(), start);
        QVERIFY(panel->redo());
        QCOMPARE(a->size(), expected);
    }

    // An Alt press resizes to the size hint, sends Geometry with sync and change both false, and
    // then emits resized.
    void altPressTakesSizeHint()
    {
        a->resize(200, 90);
        QObject::connect(a, SIGNAL(resized()), &receiver, SLOT(resized()));
        receiver.clear();
        press(a, globalOf(a, QPoint(3, 3)), Qt::AltModifier);
        QCOMPARE(a->size(), a->sizeHint());
        const auto calls = receiver.take();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].args, (QVariantList{"Geometry", a->geometry(), false, false}));
        QCOMPARE(calls[1].slot, "resized");
        // Alt does not select: the wheel changes nothing.
        wheel(a, QPoint(0, 120), Qt::NoModifier);
        QCOMPARE(a->size(), a->sizeHint());
    }

    // In run mode the press, drag and wheel change neither position nor size, and no undo step is
    // left behind.
    void runModeIgnoresDesign()
    {
        panel->setEditMode(false);
        const QPoint pos = a->pos();
        press(a, globalOf(a, QPoint(3, 3)));
        moveTo(a, globalOf(a, QPoint(3, 3)) + QPoint(40, 40));
        release(a, globalOf(a, QPoint(3, 3)));
        wheel(a, QPoint(0, 120), Qt::NoModifier);
        QCOMPARE(a->pos(), pos);
        QCOMPARE(a->size(), QSize(50, 20));
        panel->setEditMode(true);
        QVERIFY(!panel->undo());
    }

    // A dial turns under the mouse only in use: on the panel being edited a
    // press and a move short of a drag leave its value alone.
    void dialTurnsOnlyInUse_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("edited") << true;
        QTest::newRow("in use") << false;
    }
    void dialTurnsOnlyInUse()
    {
        QFETCH(bool, editing);
        // This block is not handled by cleanup, so the end of the test deselects the dial, takes
        // it off the panel, and restores edit mode; the dial is deleted when dials goes out of
        // scope.
        LoadedBlock dials("paneldial");
        QVERIFY(dials.load());
        QVERIFY(dials.newInstance());
        // objects[1] is instance 1; the root is never joined.
        QWidget *dial = widget(dials.objects[1]);
        exchange(dial, {});
        QVERIFY(joinToPanel(dial, panel->object));
        QVERIFY(QMetaObject::invokeMethod(dial, "onDialog"));
        dial->setGeometry(150, 20, 80, 80);
        panel->setEditMode(editing);
        const int before = dial->property("value").toInt();
        const QPoint at = globalOf(dial, QPoint(10, 40));
        press(dial, at);
        // Half the start-drag distance is too short to count as a drag in edit mode, yet it still
        // turns the dial when the panel is in use.
        moveTo(dial, at + QPoint(0, QApplication::startDragDistance() / 2));
        release(dial, at + QPoint(0, QApplication::startDragDistance() / 2));
        QCOMPARE(dial->property("value").toInt() != before, !editing);
        QCOMPARE(dial->geometry(), QRect(150, 20, 80, 80));
        QMetaObject::invokeMethod(dial, "deselect");
        QMetaObject::invokeMethod(dial, "offDialog");
        panel->setEditMode(true);
    }

    void groupBoxes()
    {
        // The box answers 1 as its instance number, which parentID refers to.
        TestGroupBox box(1, panel->window());
        box.setGeometry(100, 20, 200, 150);
        box.show();
        // Rounding the global point to a multiple of ten keeps the 40 px drag moving exactly 40.
        const QPoint pressAt = panel->window()->mapToGlobal(QPoint(115, 45)) / 10 * 10;
        a->move(panel->window()->mapFromGlobal(pressAt) - QPoint(5, 5));
        const QPoint inPanel = a->pos();
        press(a, pressAt);
        // Once a sits inside the box's contents, it is reparented to the box while keeping its
        // place on the panel, and parentID 1 is the first change it reports.
        moveTo(a, pressAt + QPoint(40, 40)); // fully inside the box's contents
        QCOMPARE(a->parentWidget(), &box);
        QCOMPARE(a->mapTo(panel->window(), QPoint()), inPanel + QPoint(40, 40));
        auto calls = receiver.take();
        QCOMPARE(calls[0].args, (QVariantList{"parentID", 1, false, true}));
        // When a is partly outside, it returns to the panel window and reports parentID -1.
        moveTo(a, pressAt + QPoint(200, 40)); // partly out again
        QCOMPARE(a->parentWidget(), panel->window());
        calls = receiver.take();
        QCOMPARE(calls[0].args, (QVariantList{"parentID", -1, false, true}));
        release(a, pressAt + QPoint(200, 40));
        // The whole drag is a single undo step that restores both the parent and the position.
        QVERIFY(panel->undo());
        QCOMPARE(a->parentWidget(), panel->window());
        QCOMPARE(a->pos(), inPanel);
        QVERIFY(!panel->undo());

        // A stored group-box number puts the widget back into that box.
        SettingsList stored;
        setStored(stored, "parentID", 1);
        exchange(a, stored);
        QCOMPARE(a->parentWidget(), &box);
        a->setParent(panel->window());
        // With no box numbered 5, a stays on the panel and reports -1 as its first change.
        setStored(stored, "parentID", 5); // no such box
        receiver.clear();
        exchange(a, stored);
        QCOMPARE(a->parentWidget(), panel->window());
        const auto calls2 = receiver.take();
        QVERIFY(!calls2.isEmpty());
        QCOMPARE(calls2.at(0).args, (QVariantList{"parentID", -1, false, true}));
        // box is a local whose destruction deletes its children, so a must not be among them when
        // the test ends.
        a->setParent(panel->window());
    }

    // Stored sizes snap to tens: 123 gives 120, 126 gives 130, 125 gives 120, and 20 stays 20.
    void commonKeys_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("expectedWidth");
        QTest::addColumn<int>("expectedHeight");
        QTest::newRow("123 126") << 123 << 126 << 120 << 130;
        QTest::newRow("125 20") << 125 << 20 << 120 << 20;
    }
    void commonKeys()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, expectedWidth);
        QFETCH(int, expectedHeight);
        // The third instance was never put on the panel; the exchange still applies size and font
        // to it.
        QWidget *c = widget(block->objects[2]);
        QObject::connect(c, SIGNAL(resized()), &receiver, SLOT(resized()));
        SettingsList stored;
        setStored(stored, "width", width);
        setStored(stored, "height", height);
        // A style of 3 gives a bold italic font.
        setStored(stored, "fontstyle", 3);
        setStored(stored, "fontsize", 12);
        const SettingsList list = exchange(c, stored);
        QCOMPARE(c->size(), QSize(expectedWidth, expectedHeight));
        QCOMPARE(valueOf(list, "width").toInt(), expectedWidth);
        QCOMPARE(valueOf(list, "height").toInt(), expectedHeight);
        QVERIFY(c->font().bold() && c->font().italic());
        QCOMPARE(c->font().pointSize(), 12);
        // resized is emitted after the other calls.
        QCOMPARE(receiver.take().last().slot, "resized");
        // The slot form declares the common keys, the font keys only on request.
        SettingsList common;
        // The slot form fills only the common keys; no font keys are listed.
        QVERIFY(QMetaObject::invokeMethod(c, "exchangeSettings", Q_ARG(SettingsList *, &common)));
        QCOMPARE(keysOf(common), (QStringList{"tooltip", "Geometry", "enabled", "visible", "parentID", "width",
                                              "height"}));
    }
};

QTEST_MAIN(WidgetDesignTest)
#include "tst_widgetdesign.moc"
