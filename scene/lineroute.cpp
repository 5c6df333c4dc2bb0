// Routing a line from the signal plug to the slot plug: a depth-first search
// over single grid steps, nearer steps first, around the blocks. It runs with
// an explicit stack and within the blocks' area plus a margin, so a target
// fenced in by blocks ends the search instead of sending it across the plane.

#include <QGraphicsScene>
#include <QHash>
#include <QSet>
#include <cmath>
#include <vector>

#include "blockindex.h"
#include "connectableitem.h"
#include "connectionline.h"
#include "connectionplug.h"
#include "mainscene.h"

namespace {
// The largest difference per axis that samePoint still treats as the same point.
constexpr double tolerance = 1e-12;
// Grid steps added around the searched area on each side.
constexpr int marginSteps = 20;
// Once more points than this are hashed, isFreePoint refuses every point, so the search backs out
// and ends.
constexpr qsizetype visitedCap = 500000;

// One row per heading; each entry is a direction code that stepCandidates turns into a single grid
// step, in the order it is tried.
const int routeTable[4][3] = {{0, 1, 3}, {1, 0, 2}, {2, 3, 1}, {3, 0, 2}};

// Coordinates rounded to 1/64 so points differing by float noise hash alike: x 10.001 becomes 640.
QPair<qint64, qint64> pointKey(QPointF p) { return {qRound64(p.x() * 64), qRound64(p.y() * 64)}; }

double distance(QPointF a, QPointF b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }
} // namespace

// The search's state beside the recursion: the blocks' rectangles as the
// scene keeps them, the visited points hashed, and the area searched.
struct ConnectionLine::RouteArea {
    const BlockIndex *blocks;
    QSet<QPair<qint64, qint64>> visitedKeys;
    // Points outside this rectangle are never free.
    QRectF bounds;
};

bool ConnectionLine::samePoint(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// The sentinel meaning no route was found; callers compare with it through samePoint.
QPointF ConnectionLine::noRoute() { return QPointF(2147483647.0, 2147483647.0); }

int ConnectionLine::heading(QPointF a, QPointF b)
{
    // The larger axis difference decides, ties going to x: codes 0 right, 1 down, 2 left, 3 up.
    // From (0,0) to (5,-5) the heading is 0.
    if (std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y()))
        return b.x() > a.x() ? 0 : 2;
    return b.y() > a.y() ? 1 : 3;
}

std::array<QPointF, 3> ConnectionLine::stepCandidates(int h, QPointF c) const
{
    std::array<QPointF, 3> result;
    for (int k = 0; k < 3; ++k) {
        switch (routeTable[h][k]) {
        case 0: result[k] = QPointF(c.x() + gx, c.y()); break;
        case 1: result[k] = QPointF(c.x(), c.y() + gy); break;
        case 2: result[k] = QPointF(c.x() - gx, c.y()); break;
        default: result[k] = QPointF(c.x(), c.y() - gy); break;
        }
    }
    return result;
}

bool ConnectionLine::isFreePoint(QPointF p) const
{
    // While routing, the area's bounds, visit cap, hash and block index are used; otherwise every
    // visited point and block rectangle is walked.
    if (area) {
        if (!area->bounds.contains(p) || area->visitedKeys.size() > visitedCap)
            return false;
        if (area->visitedKeys.contains(pointKey(p)))
            return false;
        return !area->blocks->inBlock(p);
    }
    for (const QPointF &v : visited)
        if (samePoint(v, p))
            return false;
    if (auto *s = qobject_cast<DragDropScene *>(scene))
        for (ConnectableItem *block : s->connectableItems()) {
            const QRectF r = block->occupiedRect();
            // The rectangle is shrunk by one unit on each side, so points on a block's edge count
            // as free.
            if (QRectF(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2).contains(p))
                return false;
        }
    return true;
}

QPointF ConnectionLine::nextStep(int h, QPointF c, QPointF target)
{
    const double d0 = distance(c, target);
    // Within one x grid step the target is taken directly, without checking it.
    if (d0 <= gx)
        return target;
    const std::array<QPointF, 3> cand = stepCandidates(h, c);
    const double ds = distance(cand[0], target), d1 = distance(cand[1], target), d2 = distance(cand[2], target);
    const QPointF nearer = d1 > d2 ? cand[2] : cand[1];
    const QPointF farther = d1 > d2 ? cand[1] : cand[2];
    std::array<QPointF, 3> order;
    // A first candidate that brings the point nearer is tried first, then the nearer of the other
    // two; otherwise the nearer of the other two leads. Equal distances put the third candidate
    // before the second.
    if (ds < d0)
        order = d1 != d2 ? std::array<QPointF, 3>{cand[0], nearer, farther}
                         : std::array<QPointF, 3>{cand[0], cand[2], cand[1]};
    else
        order = d1 != d2 ? std::array<QPointF, 3>{nearer, cand[0], farther}
                         : std::array<QPointF, 3>{cand[2], cand[1], cand[0]};
    for (const QPointF &p : order)
        if (isFreePoint(p))
            return p;
    // Returning the current point tells route that this frame is a dead end.
    return c;
}

// The recursive search unrolled: each frame is one call standing on a point.
// A frame whose child failed asks for its next step again; a frame that
// reaches the target, or whose child succeeded, closes its run and returns.
QPointF ConnectionLine::route(int heading0, QPointF start, QPointF target, bool first0)
{
    struct Frame {
        // a is the heading the frame arrived with, h the heading of the step it took.
        int a;
        QPointF s;
        bool first;
        int h;
    };
    auto markVisited = [this](QPointF p) {
        visited.append(p);
        if (area)
            area->visitedKeys.insert(pointKey(p));
    };
    std::vector<Frame> stack;
    // The start is marked so the search never steps back onto it.
    markVisited(start);
    stack.push_back(Frame{heading0, start, first0, 0});
    QPointF returned;
    bool childReturned = false;
    while (!stack.empty()) {
        QPointF end;
        bool closing = false;
        if (childReturned) {
            childReturned = false;
            // A failed child leaves its point visited, so this frame's next call to nextStep picks
            // another step.
            if (!samePoint(returned, noRoute())) {
                end = returned;
                closing = true;
            }
        }
        if (!closing) {
            Frame &f = stack.back();
            const QPointF n = nextStep(f.a, f.s, target);
            if (samePoint(n, f.s)) {
                stack.pop_back();
                returned = noRoute();
                childReturned = true;
                continue;
            }
            f.h = heading(f.s, n);
            if (samePoint(n, target)) {
                end = n;
            } else {
                const int h = f.h;
                // Marked before the push, so no point is stood on twice.
                markVisited(n);
                stack.push_back(Frame{h, n, false, 0});
                continue;
            }
        }
        const Frame done = stack.back();
        stack.pop_back();
        // A segment is added only where the path turned or at the first frame; on a straight run
        // the end point is passed up so the parent's segment covers it. Segments are appended from
        // the target back toward the start.
        if (done.a != done.h || done.first) {
            segments.append(new ConnectionSegment(end, done.s, this));
            returned = done.s;
        } else {
            returned = end;
        }
        childReturned = true;
    }
    return returned;
}

ConnectionLine::ConnectionLine(SEGINTERFACES *from, SEGINTERFACES *to, ConnectionPlug *fromPlug,
                               ConnectionPlug *toPlug, bool *ok)
    : QObject(nullptr), plugFrom(fromPlug), plugTo(toPlug), descFrom(from), descTo(to)
{
    ConnectableItem *fromBlock = MainScene::blockOf(descFrom);
    ConnectableItem *toBlock = MainScene::blockOf(descTo);
    // Hidden plugs are shown again before their points are read.
    if (fromBlock && fromBlock->isHiddenPlug(plugFrom->row()))
        fromBlock->unhidePlug(plugFrom->row(), false);
    if (toBlock && toBlock->isHiddenPlug(plugTo->row()))
        toBlock->unhidePlug(plugTo->row(), false);
    // ok stays false unless routing succeeds; a descriptor without a block returns here.
    inScene = false;
    *ok = false;
    if (!fromBlock)
        return;
    scene = fromBlock->scene();
    gx = fromBlock->sceneGrid().x();
    gy = fromBlock->sceneGrid().y();

    ConnectionPlug *signalPlug = isSignalRow(plugFrom->row()) ? plugFrom : plugTo;
    ConnectionPlug *slotPlug = signalPlug == plugFrom ? plugTo : plugFrom;
    const QPointF signalPoint = signalPlug->plugPoint();
    const QPointF slotPoint = slotPlug->plugPoint();
    // The search runs between points one grid step outside each plug: right of the signal plug,
    // left of the slot plug.
    const QPointF s0(signalPoint.x() + gx, signalPoint.y());
    const QPointF t0(slotPoint.x() - gx, slotPoint.y());

    RouteArea routeArea;
    auto *scheme = qobject_cast<MainScene *>(scene);
    // A local index for scenes that are not a MainScene; it and routeArea last only for this
    // constructor, which is why area is reset right after routing.
    BlockIndex own;
    if (scheme) {
        routeArea.blocks = &scheme->blockIndex();
    } else {
        if (auto *s = qobject_cast<DragDropScene *>(scene))
            own.build(s->connectableItems());
        routeArea.blocks = &own;
    }
    // Blocks and both end points, padded by a unit, then widened by marginSteps grid steps: with a
    // grid of 10 that is 200 units on each side.
    const QRectF bounds = routeArea.blocks->bounds() | QRectF(s0, t0).normalized().adjusted(-1, -1, 1, 1);
    routeArea.bounds = bounds.adjusted(-marginSteps * gx, -marginSteps * gy, marginSteps * gx, marginSteps * gy);
    area = &routeArea;
    const QPointF result = route(0, s0, t0, true);
    area = nullptr;
    visited.clear();
    if (samePoint(result, noRoute()))
        return;
    *ok = true;
    // Straightened before the plug-end segments are added, so those are never merged away by it.
    straighten(false);
    // The list runs from the slot end to the signal end, matching the order route appended in.
    segments.append(new ConnectionSegment(s0, signalPoint, this));
    segments.prepend(new ConnectionSegment(slotPoint, t0, this));
    mergeSegments();
    segments.first()->kind = ConnectionSegment::SlotEnd;
    segments.last()->kind = ConnectionSegment::SignalEnd;
    savedP1 = savedP2 = QPointF();
}
