// Connection lines: routing on small layouts and against a recursive
// reference, crossing tests, straightening, segment drags and the line
// bookkeeping of the scheme scene.

#include <QRandomGenerator>
#include <QtTest>
#include <functional>

#include "schemefixture.h"

// Each private slot is one Qt Test case, and a slot ending in _data supplies the rows for the slot
// of the same name without it. QTEST_MAIN at the end runs them all in declaration order.
class LinesTest : public QObject {
    Q_OBJECT

private slots:
    void routes_data();
    void routes();
    void fencedTargetWarnsOncePerText();
    void iterativeSearchMatchesRecursiveDefinition();
    void crossingTests();
    void straightening();
    void segmentDrag();
    void bookkeepingFollowsRegistry();
    void hoverAndMenu();
    void partedLineUnmarksItsPlugs();
    void stepOrder_data();
    void stepOrder();
    void routesWorkedByHand_data();
    void routesWorkedByHand();
    void horizontalSegmentSnapsByRounding_data();
    void horizontalSegmentSnapsByRounding();
};

using Points = QList<QPointF>;

// Returns true only when every segment is horizontal or vertical and each one starts exactly where
// the one before it ends. An empty segment list gives true. The comparisons are exact, so off-grid
// rounding in a route shows up here as a failure.
static bool orthogonalAndJoined(const ConnectionLine *line)
{
    for (int i = 0; i < line->segments.size(); ++i) {
        const QLineF l = line->segments.at(i)->segmentLine();
        if (l.p1().x() != l.p2().x() && l.p1().y() != l.p2().y())
            return false;
        // Segments are stored end to end, so a joint means that the previous segment's p2 equals
        // this segment's p1.
        if (i > 0 && line->segments.at(i - 1)->segmentLine().p2() != l.p1())
            return false;
    }
    return true;
}

// The source block always sits at (200, 100), and each row moves the target block. For "straight",
// the target at (500, 100) shares its y, so exactly one segment is expected. The wider ranges
// leave room for the search to choose among equally near turns.
void LinesTest::routes_data()
{
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<bool>("blockBetween");
    QTest::addColumn<int>("minSegments");
    QTest::addColumn<int>("maxSegments");
    QTest::newRow("straight") << QPointF(500, 100) << false << 1 << 1;
    QTest::newRow("one bend") << QPointF(500, 260) << false << 3 << 5;
    QTest::newRow("around a block") << QPointF(700, 100) << true << 3 << 9;
    QTest::newRow("backwards") << QPointF(0, 400) << false << 3 << 9;
}

void LinesTest::routes()
{
    QFETCH(QPointF, target);
    QFETCH(bool, blockBetween);
    QFETCH(int, minSegments);
    QFETCH(int, maxSegments);
    TestHost host;
    FixtureBlock *a = host.addBlock("from", {"out1"});
    FixtureBlock *b = host.addBlock("to", {"in1"});
    host.place(a, QPointF(200, 100));
    host.place(b, target);
    if (blockBetween) {
        FixtureBlock *c = host.addBlock("between", {"in2", "out2"});
        host.place(c, QPointF(420, 80));
    }
    // The connection has to be in the registry before connectPlugs can draw a line for it.
    QVERIFY(host.connectUndoable(&a->descriptor, a->row("out1"), &b->descriptor, b->row("in1")));
    ConnectionLine *line =
        host.schemeScene->connectPlugs(&a->descriptor, &b->descriptor, a->plug("out1"), b->plug("in1"));
    QVERIFY(line);
    QVERIFY(line->segments.size() >= minSegments);
    QVERIFY(line->segments.size() <= maxSegments);
    QVERIFY(orthogonalAndJoined(line));
    QVERIFY(!line->crossesAnyBlock());
    QVERIFY(!line->edited);
    // A line's points run from the slot end to the signal end, so the first point is the
    // receiver's plug and the last is the sender's.
    QCOMPARE(line->points().first(), b->plug("in1")->plugPoint());
    QCOMPARE(line->points().last(), a->plug("out1")->plugPoint());
    // The last segment is always of the signal-end kind, and a line of one segment shows only that
    // kind. That is why the slot-end check below needs at least two segments.
    QCOMPARE(line->segments.last()->kind, int(ConnectionSegment::SignalEnd));
    if (line->segments.size() > 1)
        QCOMPARE(line->segments.first()->kind, int(ConnectionSegment::SlotEnd));
    // visited holds the points tried during a search, and it is empty again once a route is
    // finished.
    QVERIFY(line->visited.isEmpty());
    // Drawing the same connection again gives the same line.
    QCOMPARE(host.schemeScene->connectPlugs(&a->descriptor, &b->descriptor, a->plug("out1"), b->plug("in1")), line);
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
}

// A target covered by another block cannot be reached: the search ends
// within the blocks' area, and two such lines raise one warning.
void LinesTest::fencedTargetWarnsOncePerText()
{
    // RecordedMessages collects the texts of the messages shown while it exists.
    RecordedMessages messages;
    TestHost host;
    FixtureBlock *a = host.addBlock("from", {"out1", "out2"});
    FixtureBlock *b = host.addBlock("to", {"in1", "in2"});
    FixtureBlock *fence = host.addBlock("fence", {"in1", "in2", "in3", "takeNumber"});
    host.place(a, QPointF(0, 100));
    host.place(b, QPointF(1000, 100));
    // The fence is placed to cover the target block's plugs, so no free grid point next to them
    // can be reached.
    host.place(fence, QPointF(900, 60));
    host.connectUndoable(&a->descriptor, a->row("out1"), &b->descriptor, b->row("in1"));
    host.connectUndoable(&a->descriptor, a->row("out2"), &b->descriptor, b->row("in2"));
    // connectPlugs returns null when the search finds no route, yet the connection stays in the
    // registry.
    QVERIFY(!host.schemeScene->connectPlugs(&a->descriptor, &b->descriptor, a->plug("out1"), b->plug("in1")));
    QVERIFY(!host.schemeScene->connectPlugs(&a->descriptor, &b->descriptor, a->plug("out2"), b->plug("in2")));
    QVERIFY(messages.texts.isEmpty()); // queued: never inside the caller
    QCoreApplication::processEvents();
    // Events are processed a second time so that a second queued warning would also arrive. The
    // count must still be one because both failures give the same text.
    QCoreApplication::processEvents();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts.first().startsWith(QStringLiteral("ВНИМАНИЕ!|Нет возможности соединить объекты.")));
    QCOMPARE(host.registry->records().size(), 2); // the connections stay
}

// The search exactly as defined: recursive, one call per point.
static QPointF recursiveRoute(ConnectionLine *line, int a, QPointF s, QPointF t, bool first, int *budget)
{
    // Every point entered is appended to visited, including points that later prove to be dead
    // ends. This matches the order in which the iterative search fills its own list.
    line->visited.append(s);
    // The budget counts calls across the whole recursion. Once it goes negative, every pending
    // call returns noRoute, and the caller skips that layout.
    if (--*budget < 0)
        return ConnectionLine::noRoute();
    // After a child call returns noRoute, the loop asks again from s. nextStep now sees the
    // child's point in visited and offers another direction, or s itself when nothing is free.
    for (;;) {
        const QPointF n = line->nextStep(a, s, t);
        if (ConnectionLine::samePoint(n, s))
            return ConnectionLine::noRoute();
        // Headings, taken from stepOrder's rows, are 0 right, 1 down, 2 left and 3 up, in scene
        // coordinates where y grows downward.
        const int h = ConnectionLine::heading(s, n);
        QPointF e;
        if (ConnectionLine::samePoint(n, t)) {
            e = n;
        } else {
            const QPointF r = recursiveRoute(line, h, n, t, false, budget);
            if (ConnectionLine::samePoint(r, ConnectionLine::noRoute()))
                continue;
            e = r;
        }
        // A segment is added only where the heading changes or at the first call. A straight run
        // returns its far end e upward, so collinear steps become one segment. For example, from
        // (1000, 1000) to (1100, 1060), the segment (1100, 1060)–(1100, 1000) is added first, then
        // (1100, 1000)–(1000, 1000). Deepest segments come first, which is why points() starts at
        // the target.
        if (a != h || first) {
            line->segments.append(new ConnectionSegment(e, s, line));
            return s;
        }
        return e;
    }
}

// On random layouts, the iterative route must return the same point as the recursive definition,
// try the same points in the same order, and build the same corners.
void LinesTest::iterativeSearchMatchesRecursiveDefinition()
{
    QRandomGenerator random(20261212);
    int compared = 0;
    for (int layout = 0; layout < 40; ++layout) {
        TestHost host;
        // Blocks and endpoints are placed in whole grid steps, so every point the search reaches
        // lies on the grid.
        const int g = host.grid;
        FixtureBlock *anchor = host.addBlock("anchor", {"in1", "out1"});
        host.place(anchor, QPointF(0, 0));
        for (int k = 0; k < 6; ++k) {
            FixtureBlock *b = host.addBlock("obstacle", {"in1", "out1"}, uint(k));
            host.place(b, QPointF(g * random.bounded(2, 30), g * random.bounded(2, 30)));
        }
        const QPointF s(g * random.bounded(0, 35), g * random.bounded(0, 35));
        const QPointF t(g * random.bounded(0, 35), g * random.bounded(0, 35));
        bool ok = false;
        // Two separate lines are used so that each search starts with its own empty visited list
        // and segment list.
        ConnectionLine iterative(&anchor->descriptor, &anchor->descriptor, anchor->plug("out1"), anchor->plug("in1"),
                                 &ok, {});
        ConnectionLine recursive(&anchor->descriptor, &anchor->descriptor, anchor->plug("out1"), anchor->plug("in1"),
                                 &ok, {});
        int budget = 4000;
        const QPointF expected = recursiveRoute(&recursive, 0, s, t, true, &budget);
        if (budget < 0)
            continue; // the definition wanders too far on this layout
        const QPointF got = iterative.route(0, s, t, true);
        QCOMPARE(got, expected);
        QCOMPARE(iterative.visited, recursive.visited);
        QCOMPARE(iterative.points(), recursive.points());
        ++compared;
    }
    // At least 30 of the 40 layouts must actually be compared, so skipping layouts over the budget
    // cannot leave the test empty.
    QVERIFY(compared >= 30);
}

void LinesTest::crossingTests()
{
    TestHost host;
    auto [a, b] = host.twoBlocks(QPointF(200, 200), QPointF(600, 200));
    const QRectF r = a->item->occupiedRect();
    // A horizontal line through the rectangle's centre crosses it, and so does a vertical line
    // that reaches one unit inside the top edge.
    QVERIFY(ConnectionLine::lineCrossesRect(QLineF(r.left() - 50, r.center().y(), r.right() + 50, r.center().y()), r, 20));
    QVERIFY(ConnectionLine::lineCrossesRect(QLineF(r.center().x(), r.top() - 50, r.center().x(), r.top() + 1), r, 20));
    // A line that runs exactly along the top edge does not count as crossing.
    QVERIFY(!ConnectionLine::lineCrossesRect(QLineF(r.left() - 50, r.top(), r.right() + 50, r.top()), r, 20));

    ConnectionLine *line = host.joinAndDraw(a, "out1", b, "in1");
    QVERIFY(line);
    // Its end segments touch their own blocks at the plug points and cross nothing.
    QVERIFY(!line->crossesBlock(a->item));
    QVERIFY(!line->crossesBlock(b->item));
    // A block moved onto the line is crossed, and rerouting goes round it.
    FixtureBlock *c = host.addBlock("middle", {"in2"});
    // The block is moved onto the scheme by hand rather than by a drop, so no existing line is
    // rerouted yet. The line therefore still crosses the block until rerouteCrossingLines is
    // called.
    host.collectionScene->releaseItem(c->item);
    host.schemeScene->addItemAt(c->item, QPointF(400, 180));
    c->item->putOnScheme(false);
    QVERIFY(line->crossesBlock(c->item));
    host.schemeScene->rerouteCrossingLines(c->item);
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    QVERIFY(host.schemeScene->connectionLines().first()->segments.size() > 1);
    QVERIFY(!host.anyLineCrossesABlock());
}

// restoreLine builds a line along the given points without any search, between a's out1 and b's
// in1. The points need not touch the plugs.
static ConnectionLine *lineAlong(TestHost &host, FixtureBlock *a, FixtureBlock *b, const QList<QPointF> &points)
{
    return host.schemeScene->restoreLine(&a->descriptor, a->plug("out1"), &b->descriptor, b->plug("in1"), points);
}

// Turns relative moves into absolute points. For example, walk({100, 100}, {{20, 0}, {0, 20}})
// gives (100, 100), (120, 100), (120, 120).
static QList<QPointF> walk(QPointF from, const QList<QPointF> &moves)
{
    QList<QPointF> points{from};
    for (const QPointF &m : moves)
        points.append(points.last() + m);
    return points;
}

void LinesTest::straightening()
{
    TestHost host;
    // The blocks sit far away at 5000, so the test lines near x 100 and y 100–700 pass no block.
    auto [a, b] = host.twoBlocks(QPointF(5000, 5000), QPointF(6000, 5000));

    ConnectionLine *steps = lineAlong(host, a, b, walk({100, 100}, {{20, 0}, {0, 20}, {20, 0}, {0, 20}}));
    QCOMPARE(steps->segments.size(), 4);
    steps->straighten(false);
    // The four-step staircase (100, 100), (120, 100), (120, 120), (140, 120), (140, 140) becomes a
    // single corner at (140, 100).
    QCOMPARE(steps->points(), walk({100, 100}, {{40, 0}, {0, 40}}));

    const QList<QPointF> uTurn = walk({100, 300}, {{0, 10}, {20, 0}, {0, -30}, {10, 0}});
    ConnectionLine *u = lineAlong(host, a, b, uTurn);
    u->straighten(false);
    // Without the flag, the U-shaped jog (100, 300) down to 310, across to 120, up to 280 is kept
    // as it is.
    QCOMPARE(u->points(), uTurn);
    u->straighten(true);
    // With the flag, the first downward jog is dropped: the line runs along y 300 to x 120 and
    // then rises to 280.
    QCOMPARE(u->points(), walk({100, 300}, {{20, 0}, {0, -20}, {10, 0}}));

    ConnectionLine *three = lineAlong(host, a, b, walk({100, 500}, {{20, 0}, {0, 20}, {20, 0}}));
    three->tidy();
    // A single-step zigzag of three segments is left unchanged by tidy.
    QCOMPARE(three->segments.size(), 3);

    // The points (100, 700), (120, 700), (150, 700), (150, 700), (150, 710) include a zero-length
    // segment.
    ConnectionLine *collinear = lineAlong(host, a, b, walk({100, 700}, {{20, 0}, {30, 0}, {0, 0}, {0, 10}}));
    QCOMPARE(collinear->segments.at(1)->kind, int(ConnectionSegment::Middle));
    collinear->mergeSegments();
    // The two collinear segments join into one of length 50, and the zero-length segment
    // disappears.
    QCOMPARE(collinear->points(), walk({100, 700}, {{50, 0}, {0, 10}}));
    QCOMPARE(collinear->segments.first()->kind, int(ConnectionSegment::Middle)); // the second one's kind
    QCOMPARE(collinear->segments.last()->kind, int(ConnectionSegment::SignalEnd));
}

// Dragging a middle segment: snapping, refusal over a block, an accepted drop
// with its undo entry.
void LinesTest::segmentDrag()
{
    TestHost host;
    // With b below and to the right of a, the route needs at least one middle segment between its
    // two ends.
    auto [a, b] = host.twoBlocks(QPointF(200, 100), QPointF(600, 400));
    FixtureBlock *c = host.addBlock("aside", {"in2"});
    host.place(c, QPointF(800, 100));
    ConnectionLine *line = host.joinAndDraw(a, "out1", b, "in1");
    QVERIFY(line && line->segments.size() >= 3);
    const QList<QPointF> routed = line->points();
    // The stack is cleared so that only entries pushed by the drag are counted.
    host.stack.clear();

    ConnectionSegment *vertical = nullptr;
    // The loop takes the last vertical segment that is not an end segment. A vertical segment can
    // only be dragged sideways.
    for (ConnectionSegment *s : line->segments)
        if (!line->isEndSegment(s) && s->segmentLine().p1().x() == s->segmentLine().p2().x())
            vertical = s;
    QVERIFY(vertical);
    // In segmentEvent, at is the pointer position and down is where the button was pressed.
    const auto send = [&host](ConnectionSegment *s, QEvent::Type type, QPointF at, QPointF down) {
        host.segmentEvent(s, type, at, down);
    };
    const QPointF grab = vertical->segmentLine().center();

    // Over the block aside: refused, the line comes back, nothing recorded.
    const QPointF overBlock(c->item->pos().x() + 10, grab.y());
    send(vertical, QEvent::GraphicsSceneMousePress, grab, grab);
    send(vertical, QEvent::GraphicsSceneMouseMove, overBlock, grab);
    QCOMPARE(vertical->colour, int(Qt::red));
    send(vertical, QEvent::GraphicsSceneMouseRelease, overBlock, grab);
    // A refused drop puts back exactly the routed corners.
    QCOMPARE(line->points(), routed);
    QCOMPARE(host.stack.count(), 0);
    QVERIFY(!line->edited);

    // Onto free space: snapped to the nearest grid line, accepted and recorded.
    const QPointF target(grab.x() - 47, grab.y());
    send(vertical, QEvent::GraphicsSceneMousePress, grab, grab);
    send(vertical, QEvent::GraphicsSceneMouseMove, target, grab);
    // The dragged x is rounded to the nearest multiple of 20. For example, a grab at x 400 moved
    // to 353 gives 353/20 = 17.65, which rounds to 18, so the segment lands at 360.
    QCOMPARE(vertical->segmentLine().p1().x(), std::round((grab.x() - 47) / 20) * 20);
    QCOMPARE(vertical->colour, int(Qt::green));
    send(vertical, QEvent::GraphicsSceneMouseRelease, target, grab);
    // The line is fetched again from the scene rather than reused through the old pointer.
    line = host.schemeScene->connectionLines().first();
    QVERIFY(line->edited);
    QVERIFY(orthogonalAndJoined(line));
    const QList<QPointF> edited = line->points();
    QVERIFY(edited != routed);
    QCOMPARE(host.stack.count(), 1);
    QCOMPARE(host.stack.text(0), QStringLiteral("Редактирование соединителя"));
    // The release pushes the prepared edit, so no command is left pending.
    QVERIFY(!host.pendingUndo);

    // The line was routed before: undo routes it again; redo restores the edit.
    host.stack.undo();
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    QCOMPARE(host.schemeScene->connectionLines().first()->points(), routed);
    QVERIFY(!host.schemeScene->connectionLines().first()->edited);
    host.stack.redo();
    QCOMPARE(host.schemeScene->connectionLines().first()->points(), edited);
    QVERIFY(host.schemeScene->connectionLines().first()->edited);

    // An edited line is left alone by tidying, and can be drawn anew with undo.
    host.schemeScene->routePendingLines();
    QCOMPARE(host.schemeScene->connectionLines().first()->points(), edited);
    host.schemeScene->rerouteLineUndoable(host.schemeScene->connectionLines().first());
    QCOMPARE(host.schemeScene->connectionLines().first()->points(), routed);
    // rerouteLineUndoable pushes a second entry after the edit's entry.
    QCOMPARE(host.stack.text(1), QStringLiteral("Проводка соединителя"));
    host.stack.undo();
    QCOMPARE(host.schemeScene->connectionLines().first()->points(), edited);
}

void LinesTest::bookkeepingFollowsRegistry()
{
    TestHost host;
    FixtureBlock *a = host.addBlock("a", {"out1", "out2", "in1"});
    FixtureBlock *b = host.addBlock("b", {"in1", "in2", "out1"});
    FixtureBlock *c = host.addBlock("c", {"in1", "out1"});
    host.place(a, QPointF(100, 100));
    host.place(b, QPointF(500, 300));
    host.place(c, QPointF(300, 600));
    // The number of drawn lines must equal the connections that can be drawn, and no line may
    // cross a block.
    const auto check = [&host] {
        QCOMPARE(host.schemeScene->connectionLines().size(), host.drawableConnections());
        QVERIFY(!host.anyLineCrossesABlock());
    };
    const auto join = [&host](FixtureBlock *s, const char *sig, FixtureBlock *r, const char *slot) {
        // connectSockets on the item both records the connection and draws its line, which is why
        // four lines exist without any drawing call.
        s->item->connectSockets(&s->descriptor, s->row(sig), &r->descriptor, r->row(slot));
    };
    join(a, "out1", b, "in1");
    join(a, "out2", b, "in2");
    join(b, "out1", c, "in1");
    join(c, "out1", a, "in1");
    check();
    QCOMPARE(host.schemeScene->connectionLines().size(), 4);

    b->item->setMenuPlug(b->plug("in2"));
    // The menu plug is chosen first. disconnectPlug then parts the connection at b's in2, so four
    // lines become three.
    b->item->disconnectPlug();
    check();
    QCOMPARE(host.schemeScene->connectionLines().size(), 3);

    host.schemeScene->redrawAllConnections();
    check();
    host.applyGridStep(10);
    check();
    host.schemeScene->removeAllConnections();
    // removeAllConnections takes away only the lines; the three registry records stay, and
    // redrawing brings back three lines.
    QCOMPARE(host.registry->records().size(), 3);
    host.schemeScene->redrawAllConnections();
    check();
    QCOMPARE(host.schemeScene->connectionLines().size(), 3);
}

void LinesTest::hoverAndMenu()
{
    TestHost host;
    auto [a, b] = host.twoBlocks(QPointF(100, 100), QPointF(500, 300));
    FixtureBlock *c = host.addBlock("third", {"in2"}, 4, "Третий");
    host.place(c, QPointF(500, 600));
    ConnectionLine *line = host.joinAndDraw(a, "out1", b, "in1");
    ConnectionLine *second = host.joinAndDraw(a, "out1", c, "in2");
    QVERIFY(line && second && line->segments.size() >= 3);
    const auto hover = [&host](QGraphicsItem *item, bool enter) {
        QGraphicsSceneHoverEvent e(enter ? QEvent::GraphicsSceneHoverEnter : QEvent::GraphicsSceneHoverLeave);
        host.schemeScene->sendEvent(item, &e);
    };

    hover(line->segments.first(), true);
    // Hovering an end segment colours it red and its neighbour magenta. No cursor is set, since
    // end segments are not offered for dragging.
    QCOMPARE(line->segments.first()->colour, int(Qt::red));
    QCOMPARE(line->segments.at(1)->colour, int(Qt::magenta));
    QVERIFY(!line->segments.first()->hasCursor());
    hover(line->segments.first(), false);
    for (ConnectionSegment *s : line->segments)
        QCOMPARE(s->colour, int(Qt::blue));
    ConnectionSegment *middle = line->segments.at(1);
    hover(middle, true);
    QCOMPARE(middle->colour, int(Qt::green));
    const bool vertical = middle->segmentLine().p1().x() == middle->segmentLine().p2().x();
    // A middle segment gets a split cursor across its own direction: a vertical segment moves
    // sideways and gets SplitHCursor.
    QCOMPARE(middle->cursor().shape(), vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    hover(middle, false);

    // A plug with two lines lights both and the plugs at their far ends.
    hover(a->plug("out1"), true);
    // out1 carries two lines, so hovering it highlights both far plugs and colours the second
    // line's signal-end segment.
    QVERIFY(b->plug("in1")->isHighlighted() && c->plug("in2")->isHighlighted());
    QCOMPARE(second->segments.last()->colour, int(Qt::magenta));
    hover(a->plug("out1"), false);
    QVERIFY(!b->plug("in1")->isHighlighted() && !c->plug("in2")->isHighlighted());
    QCOMPARE(second->segments.last()->colour, int(Qt::blue));

    // The menu: a routed line cannot be drawn anew; the ends name both plugs.
    middle->execSegmentMenu();
    QCOMPARE(openMenuTexts(), (QStringList{QStringLiteral("Отключить"), QStringLiteral("-"),
                                       QStringLiteral("Выход Блок.0 / Выход 1"),
                                       QStringLiteral("Вход Блок.0 / Вход 1")}));
    line->edited = true;
    middle->execSegmentMenu();
    QVERIFY(openMenuTexts().contains(QStringLiteral("Провести заново")));

    // "Отключить" parts the connection and takes its line.
    b->item->setMenuLine(&a->descriptor, a->row("out1"), &b->descriptor, b->row("in1"));
    a->item->setMenuLine(&a->descriptor, a->row("out1"), &b->descriptor, b->row("in1"));
    a->item->disconnectLine();
    // Two connections left a's out1, so one record and one line remain after the parting.
    QCOMPARE(host.registry->records().size(), 1);
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    QCOMPARE(host.stack.text(host.stack.count() - 1), QStringLiteral("Отключение сигнала"));
}

// A line parted while the pointer is on it takes the marks of its plugs along.
void LinesTest::partedLineUnmarksItsPlugs()
{
    TestHost host;
    auto [a, b] = host.twoBlocks(QPointF(100, 100), QPointF(500, 300));
    ConnectionLine *line = host.joinAndDraw(a, "out1", b, "in1");
    QVERIFY(line);
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    // Hovering a middle segment labels the plugs at both of its ends.
    host.schemeScene->sendEvent(line->segments.at(1), &enter);
    QVERIFY(a->plug("out1")->hasLabel() && b->plug("in1")->hasLabel());

    a->item->setMenuLine(&a->descriptor, a->row("out1"), &b->descriptor, b->row("in1"));
    a->item->disconnectLine();
    QVERIFY(host.schemeScene->connectionLines().isEmpty());
    for (ConnectionPlug *plug : {a->plug("out1"), b->plug("in1")})
        QVERIFY(!plug->isHighlighted() && !plug->hasLabel());
}

// A line with the scheme's grid of 20 whose search runs in open space (its
// block sits far from the points tried).
struct OpenSpace {
    TestHost host;
    FixtureBlock *anchor;
    std::unique_ptr<ConnectionLine> line;
    // The line joins the anchor to itself with an empty point list. It serves only as a search
    // state whose visited and segments lists the tests fill and read.
    OpenSpace()
    {
        anchor = host.addBlock("anchor", {"in1", "out1"});
        host.place(anchor, QPointF(0, 0));
        bool ok = false;
        line = std::make_unique<ConnectionLine>(&anchor->descriptor, &anchor->descriptor, anchor->plug("out1"),
                                                anchor->plug("in1"), &ok, Points{});
    }
};

// One step of the search from (1000, 1000), worked out by hand from the rules:
// straight on first while it gets nearer; the nearer turn before the farther;
// equal turns in the order up before down (heading right), left before right
// (down and up), down before up (left); the target itself once it is within
// one grid step, measured as a distance.
void LinesTest::stepOrder_data()
{
    QTest::addColumn<int>("heading");
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<Points>("taken");
    QTest::addColumn<QPointF>("expected");
    // These targets lie ahead of, below and behind the start (1000, 1000) when heading right.
    const QPointF ahead(1200, 1000), below(1000, 1200), behind(900, 1000);
    QTest::newRow("ahead: straight on") << 0 << ahead << Points{} << QPointF(1020, 1000);
    QTest::newRow("ahead, straight taken: up before down") << 0 << ahead << Points{{1020, 1000}} << QPointF(1000, 980);
    QTest::newRow("ahead, straight and up taken: down")
        << 0 << ahead << Points{{1020, 1000}, {1000, 980}} << QPointF(1000, 1020);
    QTest::newRow("below: the nearer turn") << 0 << below << Points{} << QPointF(1000, 1020);
    QTest::newRow("below, nearer turn taken: straight before the farther turn")
        << 0 << below << Points{{1000, 1020}} << QPointF(1020, 1000);
    QTest::newRow("below, nearer turn and straight taken: the farther turn")
        << 0 << below << Points{{1000, 1020}, {1020, 1000}} << QPointF(1000, 980);
    QTest::newRow("above: the nearer turn is the table's second") << 0 << QPointF(1000, 800) << Points{}
                                                                    << QPointF(1000, 980);
    // The target (1010, 1100) is √(100+10000) ≈ 100.5 away, and straight to (1020, 1000) is also ≈
    // 100.5, so going straight is no nearer. The down turn at ≈ 80.6 wins.
    QTest::newRow("straight only as near: the nearer turn first") << 0 << QPointF(1010, 1100) << Points{}
                                                                   << QPointF(1000, 1020);
    QTest::newRow("straight nearer, turns differ: the nearer turn next")
        << 0 << QPointF(1200, 1100) << Points{{1020, 1000}} << QPointF(1000, 1020);
    QTest::newRow("heading down, straight taken: left before right")
        << 1 << below << Points{{1000, 1020}} << QPointF(980, 1000);
    QTest::newRow("heading left, straight taken: down before up")
        << 2 << QPointF(800, 1000) << Points{{980, 1000}} << QPointF(1000, 1020);
    QTest::newRow("heading up, straight taken: left before right")
        << 3 << QPointF(1000, 800) << Points{{1000, 980}} << QPointF(980, 1000);
    QTest::newRow("behind: equal turns before straight, up first") << 0 << behind << Points{} << QPointF(1000, 980);
    QTest::newRow("behind, up taken: down") << 0 << behind << Points{{1000, 980}} << QPointF(1000, 1020);
    // The step back to (980, 1000) is never offered, even when it is the only one nearer.
    QTest::newRow("behind, both turns taken: straight, never back")
        << 0 << behind << Points{{1000, 980}, {1000, 1020}} << QPointF(1020, 1000);
    // (1012, 1016) lies exactly √(144+256) = 20 away, one grid step, so the off-grid target itself
    // is returned.
    QTest::newRow("exactly one step away, off the grid: the target") << 0 << QPointF(1012, 1016) << Points{}
                                                                       << QPointF(1012, 1016);
    // (1012, 1016.5) lies √416.25 ≈ 20.4 away, which is over one step. Straight to (1020, 1000)
    // brings it to ≈ 18.3, so that step is taken.
    QTest::newRow("just over one step away: a grid step") << 0 << QPointF(1012, 1016.5) << Points{}
                                                            << QPointF(1020, 1000);
    // With straight and both turns in visited and the step back never offered, the start point
    // itself comes back to mean no step.
    QTest::newRow("nothing free: stays") << 0 << ahead << Points{{1020, 1000}, {1000, 980}, {1000, 1020}}
                                         << QPointF(1000, 1000);
}

void LinesTest::stepOrder()
{
    QFETCH(int, heading);
    QFETCH(QPointF, target);
    QFETCH(Points, taken);
    QFETCH(QPointF, expected);
    OpenSpace space;
    // The rows' steps of 20 assume the line's grid is 20, and this checks it.
    QCOMPARE(space.line->gx, 20);
    // Points placed in visited before the call count as already taken, so nextStep skips them.
    space.line->visited = taken;
    QCOMPARE(space.line->nextStep(heading, QPointF(1000, 1000), target), expected);
}

// Whole searches from (1000, 1000), corner for corner, worked out by hand; the
// points given as taken stand for walls.
void LinesTest::routesWorkedByHand_data()
{
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<Points>("walls");
    QTest::addColumn<Points>("corners");
    // Straight while nearer, then down, the nearer turn, to a target within one step.
    QTest::newRow("right, then down") << QPointF(1100, 1060) << Points{}
                                      << Points{{1100, 1060}, {1100, 1000}, {1000, 1000}};
    // Behind the start: up before down, then the nearer turn left.
    QTest::newRow("behind") << QPointF(900, 1000) << Points{}
                            << Points{{900, 1000}, {900, 980}, {1000, 980}, {1000, 1000}};
    // Straight blocked: up is tried first and is a dead end; the search backs
    // out and goes round below.
    QTest::newRow("dead end above")
        << QPointF(1100, 1000) << Points{{1060, 1000}, {1040, 960}, {1060, 980}, {1020, 980}}
        << Points{{1100, 1000}, {1100, 1020}, {1040, 1020}, {1040, 1000}, {1000, 1000}};
}

void LinesTest::routesWorkedByHand()
{
    QFETCH(QPointF, target);
    QFETCH(Points, walls);
    QFETCH(Points, corners);
    OpenSpace space;
    const QPointF start(1000, 1000);
    space.line->visited = walls;
    // The first call always adds a segment and returns its own start, so a finished route gives
    // back the start point.
    QCOMPARE(space.line->route(0, start, target, true), start);
    QCOMPARE(space.line->points(), corners);
    // For "dead end above", the route goes straight to (1040, 1000), where (1060, 1000) is a wall.
    // Up and down are equally near, so up comes first. At (1040, 980), straight, left and right
    // are all walls, so that branch fails and the route goes down to (1040, 1020), along to x
    // 1100, and up to the target.
    if (!walls.isEmpty())
        QVERIFY(space.line->visited.contains(QPointF(1040, 980))); // the dead end stays visited
}

void LinesTest::horizontalSegmentSnapsByRounding_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("snapped");
    // Offsets are rounded to the nearest multiple of 20 in both directions: 29 gives 20, 31 gives
    // 40, and the same holds below zero.
    QTest::newRow("+29 to +20") << 29.0 << 20.0;
    QTest::newRow("+31 to +40") << 31.0 << 40.0;
    QTest::newRow("-29 to -20") << -29.0 << -20.0;
    QTest::newRow("-31 to -40") << -31.0 << -40.0;
}

// A horizontal segment dragged up or down lands on the nearest grid line.
void LinesTest::horizontalSegmentSnapsByRounding()
{
    QFETCH(double, offset);
    QFETCH(double, snapped);
    TestHost host;
    // With the target block below and to the left of the source, the route has a horizontal middle
    // segment to drag.
    auto [a, b] = host.twoBlocks(QPointF(600, 300), QPointF(100, 600));
    ConnectionLine *line = host.joinAndDraw(a, "out1", b, "in1");
    QVERIFY(line);
    ConnectionSegment *horizontal = nullptr;
    for (ConnectionSegment *s : line->segments)
        if (!line->isEndSegment(s) && s->segmentLine().p1().y() == s->segmentLine().p2().y())
            horizontal = s;
    QVERIFY(horizontal);
    const QPointF grab = horizontal->segmentLine().center();
    // The grab point lies on a grid line, so after snapping the segment sits exactly at grab.y()
    // plus the rounded offset.
    QCOMPARE(std::fmod(grab.y(), 20.0), 0.0);
    host.segmentEvent(horizontal, QEvent::GraphicsSceneMousePress, grab, grab);
    host.segmentEvent(horizontal, QEvent::GraphicsSceneMouseMove, grab + QPointF(0, offset), grab);
    QCOMPARE(horizontal->segmentLine().p1().y(), grab.y() + snapped);
    QCOMPARE(horizontal->segmentLine().p2().y(), grab.y() + snapped);
}

QTEST_MAIN(LinesTest)
#include "tst_lines.moc"
