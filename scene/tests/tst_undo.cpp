// Undo and redo of scheme editing: one scripted editing walk, checked after
// every step, undone to the start and redone to the end; and the socket selector.

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "ioselector.h"
#include "schemefixture.h"
#include "undocommands.h"

// Each private slot is one Qt Test case. shapedLineComesBack_data gives the four ways of taking a
// shaped line that shapedLineComesBack checks.
class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void editingWalk();
    void socketSelector();
    void pendingLineCommands();
    void undoRecordsNothingNew();
    void panelTakesItsWidgetsAlong();
    void ownedInterfaceRows();
    void movedOwnerKeepsOwnedRowLines();
    void shapedLineComesBack_data();
    void shapedLineComesBack();
};

// Everything an undo must bring back, as text.
static QString snapshot(TestHost &host)
{
    // Each block gives one text line with its name and instance, its scene, position and flags,
    // and a row string holding h for each hidden row and - for each shown row.
    QStringList parts;
    for (const auto &b : host.blocks) {
        QString rows;
        for (const SOCKETINFO &r : b->rows)
            rows += (r.flags & SocketHidden) ? QLatin1Char('h') : QLatin1Char('-');
        parts << QStringLiteral("%1.%2 %3 %4,%5 flags %6 rows %7")
                     .arg(QString::fromLatin1(b->descriptor.segname))
                     .arg(b->descriptor.instance)
                     .arg(b->item->scene() == host.schemeScene ? QStringLiteral("scheme") : QStringLiteral("collection"))
                     .arg(b->item->pos().x())
                     .arg(b->item->pos().y())
                     .arg(b->descriptor.flags)
                     .arg(rows);
    }
    QStringList records;
    // Records name rows by their index in the descriptor, so the text stays comparable after undo
    // rebuilds pointers.
    for (const ConnectionRecord &r : host.registry->records())
        records << QStringLiteral("%1:%2->%3:%4")
                       .arg(QString::fromLatin1(r.sender->segname))
                       .arg(ConnectionRegistry::indexOfRow(r.sender, r.signal))
                       .arg(QString::fromLatin1(r.receiver->segname))
                       .arg(ConnectionRegistry::indexOfRow(r.receiver, r.slot));
    // Records and lines are sorted, so the order of the registry or of the scene's line list does
    // not change the snapshot.
    records.sort();
    QStringList lines;
    for (ConnectionLine *line : host.schemeScene->connectionLines()) {
        QString points;
        for (const QPointF &p : line->points())
            points += QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
        // An edited line is marked, so an undo that restores the corners but loses the mark still
        // shows as a difference.
        lines << points + (line->edited ? QStringLiteral(" edited") : QString());
    }
    lines.sort();
    return parts.join(QLatin1Char('\n')) + QStringLiteral("\nrecords ") + records.join(QLatin1Char(' ')) +
           QStringLiteral("\nlines ") + lines.join(QLatin1Char(' ')) + QStringLiteral("\ngrid %1").arg(host.grid);
}

static void checkPictures(TestHost &host, const char *step)
{
    // The failure message names the step so that a broken step can be told apart in the log.
    if (host.schemeScene->connectionLines().size() != host.drawableConnections())
        QFAIL(qPrintable(QStringLiteral("lines and connections differ after ") + QLatin1String(step)));
    if (host.anyLineCrossesABlock())
        QFAIL(qPrintable(QStringLiteral("a line crosses a block after ") + QLatin1String(step)));
}

// Returns the first vertical segment that is not an end segment, or nullptr when the line has
// none.
static ConnectionSegment *middleSegment(ConnectionLine *line)
{
    for (ConnectionSegment *s : line->segments)
        if (!line->isEndSegment(s) && s->segmentLine().p1().x() == s->segmentLine().p2().x())
            return s;
    return nullptr;
}

void UndoTest::editingWalk()
{
    TestHost host;
    FixtureBlock *a = host.addBlock("walka", {"out1", "out2"});
    FixtureBlock *b = host.addBlock("walkb", {"in1", "in2", "out1"});
    FixtureBlock *c = host.addBlock("walkc", {"in1", "in2", "in3"});
    // The collection is arranged before the start snapshot so that positions in the collection are
    // settled.
    host.collectionScene->arrangeItems();
    const QString start = snapshot(host);
    QStringList after;
    // after[i] is the snapshot taken right after the i-th named step, and the final loop compares
    // against it.
    const auto step = [&](const char *name) {
        checkPictures(host, name);
        after << snapshot(host);
    };
    const auto centre = [](ConnectionPlug *p) { return p->mapToScene(p->boundingRect().center()); };

    // dragAndDrop takes the block, the grab offset inside it, the target scene and the drop
    // position, and reports whether the drop was taken.
    QVERIFY(host.dragAndDrop(a, QPointF(5, 5), host.schemeScene, QPointF(200, 100)));
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(600, 400)));
    QVERIFY(host.dragAndDrop(c, QPointF(5, 5), host.schemeScene, QPointF(1000, 100)));
    step("placing");
    // Dragging from one plug's centre to another's creates a connection the same way a user does.
    TestHost::leftDrag(host.schemeScene, centre(a->plug("out1")), centre(b->plug("in1")));
    TestHost::leftDrag(host.schemeScene, centre(b->plug("out1")), centre(c->plug("in1")));
    a->item->connectSockets(&a->descriptor, a->row("out2"), &c->descriptor, c->row("in3"));
    QCOMPARE(host.registry->records().size(), 3);
    step("connecting");
    c->item->setMenuPlug(c->plug("in2"));
    c->item->hidePlug();
    QVERIFY(c->row("in2")->flags & SocketHidden);
    step("hiding");
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(600, 600)));
    step("moving");

    ConnectionLine *line = host.schemeScene->findLine(a->row("out1"), b->row("in1"));
    QVERIFY(line);
    ConnectionSegment *segment = middleSegment(line);
    QVERIFY(segment);
    const QPointF grab = segment->segmentLine().center(), to = grab - QPointF(60, 0);
    host.dragSegment(segment, grab, to);
    QVERIFY(host.schemeScene->findLine(a->row("out1"), b->row("in1"))->edited);
    step("editing a line");
    // The shaped line is routed afresh by these steps; their undo brings its corners back.
    host.schemeScene->clearSelection();
    QVERIFY(host.dragAndDrop(a, QPointF(5, 5), host.schemeScene, QPointF(200, 300)));
    // Moving a block routes its shaped line afresh, so the edited mark is lost.
    QVERIFY(!host.schemeScene->findLine(a->row("out1"), b->row("in1"))->edited);
    step("moving the block of a shaped line");
    host.stack.undo();
    // The undo must bring back the shaped corners together with the edited mark.
    QCOMPARE(snapshot(host), after.at(after.size() - 2));
    host.stack.redo();
    QCOMPARE(snapshot(host), after.last());
    host.stack.undo();
    // After this undo, the next push discards the move's entry, so its snapshot is dropped to keep
    // after in step with the stack.
    after.removeLast();
    b->item->setMenuPlug(b->plug("in2"));
    b->item->hidePlug();
    QVERIFY(b->row("in2")->flags & SocketHidden);
    // Hiding a plug on b also reroutes the shaped line and clears its mark; the undo below must
    // restore both.
    QVERIFY(!host.schemeScene->findLine(a->row("out1"), b->row("in1"))->edited);
    step("hiding a plug beside a shaped line");
    host.stack.undo();
    QCOMPARE(snapshot(host), after.at(after.size() - 2));
    host.stack.redo();
    host.schemeScene->clearSelection();

    // Choice 0 selects a grid step of 10.
    host.gridStepChosen(0);
    QCOMPARE(host.grid, 10);
    step("changing the grid");
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.collectionScene, QPointF(10, 10)));
    QCOMPARE(b->item->scene(), static_cast<QGraphicsScene *>(host.collectionScene));
    // Moving b to the collection parts both of its connections, leaving only a's out2 to c's in3.
    // b's descriptor is queued for settings removal.
    QCOMPARE(host.registry->records().size(), 1);
    QCOMPARE(host.takeSettingsToRemove(), QList<SEGINTERFACES *>{&b->descriptor});
    step("into the collection");
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(500, 700)));
    step("back on the scheme");

    const QString end = snapshot(host);
    const int entries = host.stack.count();
    // Several steps push more than one entry each.
    QVERIFY(entries >= 12);
    while (host.stack.canUndo()) {
        host.stack.undo();
        checkPictures(host, "an undo");
    }
    QCOMPARE(snapshot(host), start);
    // Undoing the grid change also brings back the grid step shown to the user, not only the
    // scene's grid.
    QCOMPARE(host.shownGridStep, 20);
    while (host.stack.canRedo()) {
        host.stack.redo();
        checkPictures(host, "a redo");
    }
    QCOMPARE(host.stack.count(), entries);
    QCOMPARE(snapshot(host), end);
    QCOMPARE(host.shownGridStep, 10);

    // Each step of the walk comes back on its own.
    for (int i = after.size() - 2; i >= 0; --i) {
        // A named step may span several entries, so undo continues until the snapshot matches or
        // the stack is exhausted.
        while (snapshot(host) != after.at(i) && host.stack.canUndo())
            host.stack.undo();
        QCOMPARE(snapshot(host), after.at(i));
    }
}

void UndoTest::socketSelector()
{
    TestHost host;
    FixtureBlock *a = host.addBlock("sela", {"out1", "in3"}, 0, "Источник");
    FixtureBlock *b = host.addBlock("selb", {"in1", "takeNumber", "in2"}, 2, "Приёмник");
    FixtureBlock *away = host.addBlock("selc", {"in1"}, 0, "Склад");
    host.place(a, QPointF(100, 100));
    host.place(b, QPointF(500, 100));
    // The block that stays in the collection adds nothing to the list.
    Q_UNUSED(away);

    IOselector selector(&a->descriptor, a->row("out1"), &host);
    QCOMPARE(selector.objectName(), QStringLiteral("Dialog"));
    QCOMPARE(selector.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(selector.windowModality(), Qt::WindowModal);
    QCOMPARE(selector.size(), QSize(582, 363));
    QCOMPARE(selector.minimumSize(), QSize(313, 363));
    QCOMPARE(selector.maximumSize(), QSize(1000, 600));
    QCOMPARE(selector.listWidget->selectionMode(), QAbstractItemView::NoSelection);
    // The three entries are a's own in3 and b's in1 and in2. b's takeNumber row is not offered.
    QCOMPARE(selector.listWidget->count(), 3);
    QCOMPARE(selector.listWidget->item(0)->text(), QStringLiteral("  0  Источник.0 вход Вход 3"));
    QCOMPARE(selector.listWidget->item(1)->text(), QStringLiteral("  0  Приёмник.2 вход Вход 1"));
    QCOMPARE(selector.listWidget->item(2)->text(), QStringLiteral("  1  Приёмник.2 вход Вход 2"));
    QCOMPARE(selector.findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("Подходящие входы для соединения с выходом Выход 1 объекта Источник.0"));
    // Ticking entries 1 and 2 joins a's out1 to b's in1 and in2 when Ok is pressed.
    selector.listWidget->item(1)->setCheckState(Qt::Checked);
    selector.listWidget->item(2)->setCheckState(Qt::Checked);
    selector.accept();
    QVERIFY(selector.applied);
    QCOMPARE(host.stack.count(), 2);
    QCOMPARE(host.stack.command(0)->id(), 2);
    QCOMPARE(host.stack.text(1), QStringLiteral("Подключение нескольких сигналов"));
    QVERIFY(host.registry->isConnectedAt(&a->descriptor, 0, &b->descriptor, 0));
    // b's rows are in1, takeNumber and in2, so in2 has index 2.
    QVERIFY(host.registry->isConnectedAt(&a->descriptor, 0, &b->descriptor, 2));

    // From the slot side: the joined row is ticked; Ok applies only the difference.
    IOselector fromSlot(&b->descriptor, b->row("in1"), &host);
    QCOMPARE(fromSlot.listWidget->count(), 1);
    QCOMPARE(fromSlot.listWidget->item(0)->text(), QStringLiteral("  0  Источник.0 выход Выход 1"));
    QCOMPARE(fromSlot.listWidget->item(0)->checkState(), Qt::Checked);
    QCOMPARE(fromSlot.findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("Подходящие выходы для соединения с входом Вход 1 объекта Приёмник.2"));
    // Nothing was changed, so accepting pushes no entry.
    fromSlot.accept();
    QCOMPARE(host.stack.count(), 2);
    fromSlot.listWidget->item(0)->setCheckState(Qt::Unchecked);
    fromSlot.accept();
    // Unticking the joined row and accepting pushes one entry that parts the connection.
    QCOMPARE(host.stack.count(), 3);
    QCOMPARE(host.stack.command(2)->id(), 3);
    QVERIFY(!host.registry->isConnectedAt(&a->descriptor, 0, &b->descriptor, 0));

    // Nothing to offer: only Cancel.
    IOselector none(&b->descriptor, b->row("takeNumber"), &host);
    QCOMPARE(none.listWidget->count(), 0);
    // A row with no candidates hides the Ok button.
    QVERIFY(none.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isHidden());

    // Through the host: the lines of the block follow, and undo takes back one pair.
    QTimer::singleShot(0, [] {
        auto *open = qobject_cast<IOselector *>(QApplication::activeModalWidget());
        QVERIFY(open);
        open->listWidget->item(1)->setCheckState(Qt::Checked);
        open->accept();
    });
    // The flag is reset so the check below shows that openIOselector set it.
    host.schemeIsChanged = false;
    host.openIOselector(&a->descriptor, a->row("out1"));
    QVERIFY(host.schemeIsChanged);
    QCOMPARE(host.schemeScene->connectionLines().size(), 2);
    host.stack.undo();
    QCOMPARE(host.registry->records().size(), 1);
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
}

// A prepared line command is pushed once at most and dropped when replaced.
void UndoTest::pendingLineCommands()
{
    TestHost host;
    auto [a, b] = host.twoBlocks(QPointF(100, 100), QPointF(400, 300));
    ConnectionLine *line = host.joinAndDraw(a, "out1", b, "in1");
    QVERIFY(line);
    host.stack.clear();
    host.prepareLineEdit(line);
    // Preparing again replaces the first prepared command.
    host.prepareLineEdit(line); // the first one is deleted
    host.commitLineEdit();
    host.commitLineEdit();
    host.pushPendingUndo();
    QCOMPARE(host.stack.count(), 1);
    // The second commit and the explicit push add nothing more.
    QVERIFY(!host.pendingUndo);
}

// A step that an undo causes is carried out but never recorded: here the
// block's connection made outside the stack is parted when its arrival is undone.
void UndoTest::undoRecordsNothingNew()
{
    TestHost host;
    FixtureBlock *a = host.addBlock("ua", {"out1"});
    FixtureBlock *b = host.addBlock("ub", {"in1"});
    host.place(b, QPointF(600, 100));
    QVERIFY(host.dragAndDrop(a, QPointF(5, 5), host.schemeScene, QPointF(100, 100)));
    // Connecting through the registry directly records no undo entry.
    QVERIFY(host.registry->connectSockets(&a->descriptor, a->row("out1"), &b->descriptor, b->row("in1")));
    QCOMPARE(host.stack.count(), 1);
    host.stack.undo();
    QCOMPARE(host.stack.count(), 1);
    // The undo moves the index back without adding an entry, even though it also parted the
    // connection.
    QCOMPARE(host.stack.index(), 0);
    QVERIFY(host.registry->records().isEmpty());
    host.stack.redo();
    QCOMPARE(a->item->scene(), static_cast<QGraphicsScene *>(host.schemeScene));
}

// The instrument panel leaving the scheme takes the panel widget blocks with
// it, each with its own entry after the panel's; undo brings them back first.
void UndoTest::panelTakesItsWidgetsAlong()
{
    TestHost host;
    FixtureBlock *panel = host.addBlock("panelboard", {"in1"});
    FixtureBlock *slider = host.addBlock("slider", {"out1"});
    FixtureBlock *dial = host.addBlock("dial", {"out2"});
    FixtureBlock *other = host.addBlock("other", {"in2"});
    // The flag marks the slider and the dial as panel widget blocks. The other block stays on the
    // scheme when the panel leaves.
    slider->descriptor.flags |= PanelWidgetBlock;
    dial->descriptor.flags |= PanelWidgetBlock;
    host.place(panel, QPointF(100, 100));
    host.place(slider, QPointF(400, 100));
    host.place(dial, QPointF(400, 400));
    host.place(other, QPointF(100, 400));
    host.collectionScene->arrangeItems();
    const QString before = snapshot(host);

    QVERIFY(host.dragAndDrop(panel, QPointF(5, 5), host.collectionScene, QPointF(10, 10)));
    for (FixtureBlock *b : {panel, slider, dial})
        QCOMPARE(b->item->scene(), static_cast<QGraphicsScene *>(host.collectionScene));
    QCOMPARE(other->item->scene(), static_cast<QGraphicsScene *>(host.schemeScene));
    // The panel's departure and each widget's departure make one entry each, and each removed
    // block is queued for settings removal.
    QCOMPARE(host.stack.count(), 3);
    QCOMPARE(host.takeSettingsToRemove().size(), 3);
    host.stack.undo();
    // The last entry belongs to a widget, so after one undo the panel is still in the collection.
    QCOMPARE(panel->item->scene(), static_cast<QGraphicsScene *>(host.collectionScene));
    host.stack.undo();
    host.stack.undo();
    QCOMPARE(snapshot(host), before);

    // Everything off the scheme: the panel widgets stay until the panel goes.
    host.stack.clear();
    host.schemeScene->removeAllConnectableItems();
    // No connectable item stays on the scheme, the panel widgets included.
    QCOMPARE(host.schemeScene->connectableItems().size(), 0);
}

// A descriptor "Порт" owned by a block, with an output and an input row shown
// on the owner's item.
struct OwnedPort {
    FixtureObject object;
    // port.sockets points into this vector's storage. The vector is declared before port and is
    // never resized, so the pointer stays valid for the struct's life.
    std::vector<SOCKETINFO> rows{fixtureRow("out2"), fixtureRow("in3")};
    SEGINTERFACES port{};
    OwnedPort(TestHost &host, FixtureBlock *owner)
    {
        port.caption = "Порт";
        port.segname = "port";
        port.sockets = rows.data();
        port.socketCount = uint32_t(rows.size());
        port.instance = 7;
        port.object = &object;
        port.owner = &owner->descriptor;
        // The port's descriptor is added to the host's list.
        host.list.append(&port);
        // The owner's item then shows the port's rows as plugs of its own.
        owner->item->addPlugs(&port);
    }
};

// A block that owns another descriptor shows that descriptor's rows as its own
// plugs: they are joined by a plug drag, listed in the tool tip and the socket
// selector under the block's name, and parted when the block leaves.
void UndoTest::ownedInterfaceRows()
{
    TestHost host;
    FixtureBlock *owner = host.addBlock("owner", {"out1"}, 0, "Владелец");
    FixtureBlock *other = host.addBlock("other", {"in1", "in2"}, 1, "Другой");
    OwnedPort owned(host, owner);
    SEGINTERFACES &port = owned.port;
    std::vector<SOCKETINFO> &portRows = owned.rows;
    host.place(owner, QPointF(100, 100));
    host.place(other, QPointF(600, 300));
    const QString before = snapshot(host);

    ConnectionPlug *portOut = owner->item->plugOf(&portRows[0]);
    QVERIFY(portOut);
    // The plug sits on the owner's item, but socketOwner reports the port as the descriptor that
    // holds the row.
    QCOMPARE(owner->item->socketOwner(&owner->descriptor, &portRows[0]), &port);
    const auto centre = [](ConnectionPlug *p) { return p->mapToScene(p->boundingRect().center()); };
    TestHost::leftDrag(host.schemeScene, centre(portOut), centre(other->plug("in2")));
    QCOMPARE(host.registry->records().size(), 1);
    // The record's sender is the port's descriptor, not the owner's.
    QCOMPARE(host.registry->records().first().sender, &port);
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    // Texts name the row under the owner's caption and instance rather than the port's.
    QCOMPARE(host.schemeScene->connectionLines().first()->endsText(),
             QStringLiteral("Выход Владелец.0 / Выход 2\nВход Другой.1 / Вход 2"));
    QCOMPARE(owner->item->describeConnections(&owner->descriptor), QStringLiteral("Выход 2 --> Другой.1 Вход 2"));
    QCOMPARE(other->item->describeConnections(&other->descriptor), QStringLiteral("Вход 2 <-- Владелец.0 Выход 2"));

    IOselector selector(&other->descriptor, other->row("in1"), &host);
    // The list offers the owner's out1 and the port's out2, the latter under the owner's name.
    QCOMPARE(selector.listWidget->count(), 2);
    QCOMPARE(selector.listWidget->item(1)->text(), QStringLiteral("  0  Владелец.0 выход Выход 2"));

    host.schemeScene->redrawAllConnections();
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    // moveToCollection is called by name through the meta-object system, as a menu action would
    // call it.
    QMetaObject::invokeMethod(owner->item, "moveToCollection");
    QVERIFY(host.registry->records().isEmpty());
    QVERIFY(host.schemeScene->connectionLines().isEmpty());
    while (host.stack.canUndo())
        host.stack.undo();
    QCOMPARE(snapshot(host), before);
    while (host.stack.canRedo())
        host.stack.redo();
    // Redoing the block's departure parts the port's connection again.
    QVERIFY(host.registry->records().isEmpty());
    QCOMPARE(owner->item->scene(), static_cast<QGraphicsScene *>(host.collectionScene));
}

// Undo and redo of a move on the scheme draw the lines of the rows the block
// owns through another descriptor, as the move itself does.
void UndoTest::movedOwnerKeepsOwnedRowLines()
{
    TestHost host;
    FixtureBlock *owner = host.addBlock("owner", {"out1"}, 0, "Владелец");
    FixtureBlock *other = host.addBlock("other", {"in1", "in2"}, 1, "Другой");
    OwnedPort owned(host, owner);
    host.place(owner, QPointF(100, 100));
    host.place(other, QPointF(600, 300));
    // The connection is made from the port's descriptor and row, not the owner's.
    host.connectUndoable(&owned.port, &owned.rows[0], &other->descriptor, other->row("in2"));
    // The owner's lines are drawn, including the line from the row it shows for the port.
    host.schemeScene->drawBlockConnections(owner->item, true);
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    // The stack is cleared so that only the move's entry is undone and redone.
    host.stack.clear();

    QVERIFY(host.dragAndDrop(owner, QPointF(5, 5), host.schemeScene, QPointF(100, 500)));
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    host.stack.undo();
    QCOMPARE(owner->item->pos(), QPointF(100, 100));
    QCOMPARE(host.registry->records().size(), 1);
    // After the undo, the port's line is drawn again even though the connection belongs to another
    // descriptor.
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    host.stack.redo();
    QCOMPARE(owner->item->pos(), QPointF(100, 500));
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    QVERIFY(!host.anyLineCrossesABlock());
}

void UndoTest::shapedLineComesBack_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("line parted") << "part";
    QTest::newRow("block to the collection by its menu") << "menu";
    QTest::newRow("block dragged to the collection") << "drag";
    QTest::newRow("drag not dropped") << "cancel";
}

// A line shaped by hand comes back along its corners when the step that took
// it is undone, and after a drag that was not dropped.
void UndoTest::shapedLineComesBack()
{
    QFETCH(QString, step);
    TestHost host;
    auto [a, b] = host.twoBlocks(QPointF(200, 100), QPointF(600, 400));
    ConnectionLine *line = host.joinAndDraw(a, "out1", b, "in1");
    QVERIFY(line);
    ConnectionSegment *segment = middleSegment(line);
    QVERIFY(segment);
    const QPointF grab = segment->segmentLine().center();
    // Dragging the middle segment 60 units to the left marks the line as edited.
    host.dragSegment(segment, grab, grab - QPointF(60, 0));
    line = host.schemeScene->findLine(a->row("out1"), b->row("in1"));
    QVERIFY(line && line->edited);
    const QString shaped = snapshot(host);
    // The stack index is recorded so that every entry pushed by the step can be undone and redone
    // as a group.
    const int before = host.stack.index();

    if (step == "part") {
        b->item->setMenuLine(&a->descriptor, a->row("out1"), &b->descriptor, b->row("in1"));
        b->item->disconnectLine();
    } else if (step == "menu") {
        QMetaObject::invokeMethod(b->item, "moveToCollection");
    } else if (step == "drag") {
        QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.collectionScene, QPointF(10, 10)));
    } else {
        b->item->setSelected(true);
        // The mime data returned by beginDrag is held in a unique_ptr for the rest of the case.
        std::unique_ptr<QMimeData> data(host.schemeScene->beginDrag(b->item, QPointF(5, 5)));
        // Ending the drag with IgnoreAction means the drop never happened. The block, the
        // connection and the line's shaped corners must all be unchanged.
        host.schemeScene->endDrag(Qt::IgnoreAction);
        QCOMPARE(snapshot(host), shaped);
        return;
    }
    // Each of the other three steps removes the line from the scheme.
    QVERIFY(host.schemeScene->connectionLines().isEmpty());
    const int after = host.stack.index();
    while (host.stack.index() > before)
        host.stack.undo();
    QCOMPARE(snapshot(host), shaped);
    while (host.stack.index() < after)
        host.stack.redo();
    QVERIFY(host.schemeScene->connectionLines().isEmpty());
    // A second undo after the redo checks that the shaped corners survive a full redo and undo
    // cycle.
    while (host.stack.index() > before)
        host.stack.undo();
    QCOMPARE(snapshot(host), shaped);
}

QTEST_MAIN(UndoTest)
#include "tst_undo.moc"
