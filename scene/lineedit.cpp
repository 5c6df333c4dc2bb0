// Reshaping a line by dragging a middle segment on the grid, and the
// straightening and merging that tidy a line afterwards.

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <cmath>

#include "connectableitem.h"
#include "connectionline.h"
#include "connectionplug.h"
#include "mainscene.h"
#include "schemehost.h"

// Returns null when the line's scene is not a DragDropScene, so every caller checks the host
// before using it.
static SchemeHost *hostOf(const ConnectionLine *line)
{
    auto *s = qobject_cast<DragDropScene *>(line->scene);
    return s ? s->host() : nullptr;
}

// The line is remembered and the edit command prepared at the press, so a
// drag whose first move is already past the start distance is recorded too.
void ConnectionSegment::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The right button only opens the menu and saves nothing; the release handler returns early
    // for it.
    if (event->button() == Qt::RightButton) {
        execSegmentMenu();
    } else if (!line->isEndSegment(this)) {
        // The segment's ends at the press are what the release compares against to tell whether it
        // moved, and what it is put back to after a collision. End segments at the plugs are never
        // saved or dragged.
        line->savedP1 = QGraphicsLineItem::line().p1();
        line->savedP2 = QGraphicsLineItem::line().p2();
        if (SchemeHost *h = hostOf(line))
            h->prepareLineEdit(line);
    }
    event->accept();
}

void ConnectionSegment::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepted even when ignored below, so the move is handled by this segment only.
    event->accept();
    if (line->isEndSegment(this) || !(event->buttons() & Qt::LeftButton))
        return;
    // Stored before the distance check, so the scroll request below always gets the latest pointer
    // position.
    line->dragPos = event->scenePos();
    // Until the pointer is a start distance away from the press point nothing moves, so a click
    // with a small tremble leaves the segment where it was and the release sees no change.
    if (QLineF(line->dragPos, event->buttonDownScenePos(Qt::LeftButton)).length() <
        QApplication::startDragDistance())
        return;
    const QPoint grid = line->plugFrom->block()->sceneGrid();
    const QLineF l = QGraphicsLineItem::line();
    // Ends that differ in x make a horizontal segment, which can only move up or down, snapped to
    // the nearest grid line: with grid.y 10 and pointer y 37, round(3.7) is 4 and the segment goes
    // to y 40. A zero grid leaves it where it is.
    if (l.p1().x() != l.p2().x()) {
        if (grid.y() == 0)
            return;
        const double y = grid.y() * std::round(line->dragPos.y() / grid.y());
        setLine(QLineF(l.p1().x(), y, l.p2().x(), y));
    } else {
        if (grid.x() == 0)
            return;
        const double x = grid.x() * std::round(line->dragPos.x() / grid.x());
        setLine(QLineF(x, l.p1().y(), x, l.p2().y()));
    }
    // Stretches the two neighbours so the line stays joined, and recolours the line.
    line->followSegment(this);
    if (line->scene)
        QMetaObject::invokeMethod(line->scene, "ensureLineEnd", Qt::QueuedConnection, Q_ARG(QPointF, line->dragPos));
}

void ConnectionSegment::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::RightButton || line->isEndSegment(this))
        return;
    // Held apart because dropSegment may delete this segment, after which its own member can no
    // longer be read.
    ConnectionLine *owner = line;
    SchemeHost *h = hostOf(owner);
    const QLineF now = QGraphicsLineItem::line();
    if (now == QLineF(owner->savedP1, owner->savedP2)) {
        // Pressed and released in place: nothing was edited.
        if (h)
            h->dropPendingUndo();
        return;
    }
    // A drop onto a block puts the segment back and rejoins its neighbours; the prepared undo
    // entry is thrown away.
    if (owner->dragCollides(this)) {
        setLine(QLineF(owner->savedP1, owner->savedP2));
        owner->followSegment(this);
        if (h)
            h->dropPendingUndo();
        return;
    }
    owner->dropSegment(this); // may delete this segment
    if (h) {
        // Committed after dropSegment has straightened and merged the line, so the undo entry
        // holds the tidied shape.
        h->commitLineEdit();
        h->schemeChanged(true);
    }
}

void ConnectionLine::dropSegment(ConnectionSegment *s)
{
    // The dropped position becomes the saved one.
    savedP1 = s->segmentLine().p1();
    savedP2 = s->segmentLine().p2();
    edited = true;
    // The two plug-end segments are taken out so straightening works on the middle only and cannot
    // remove them; afterwards each is stretched to meet the new first and last middle segment.
    // This needs a middle segment to remain, which the dragged one is.
    ConnectionSegment *first = segments.takeFirst();
    ConnectionSegment *last = segments.takeLast();
    straighten(false);
    first->setLine(QLineF(first->segmentLine().p1(), segments.first()->segmentLine().p1()));
    last->setLine(QLineF(segments.last()->segmentLine().p2(), last->segmentLine().p2()));
    segments.prepend(first);
    segments.append(last);
    mergeSegments();
}

void ConnectionLine::followSegment(ConnectionSegment *s)
{
    const int i = segments.indexOf(s);
    // Nothing happens for an end segment or one not in this line.
    if (i <= 0 || i + 1 >= segments.size())
        return;
    ConnectionSegment *before = segments.at(i - 1), *after = segments.at(i + 1);
    before->setLine(QLineF(before->segmentLine().p1(), s->segmentLine().p1()));
    after->setLine(QLineF(s->segmentLine().p2(), after->segmentLine().p2()));
    // One colour for the whole line: red when any segment crosses a block, else green.
    int colour = Qt::green;
    for (ConnectionSegment *segment : std::as_const(segments))
        if (segmentCrossesAnyBlock(segment)) {
            colour = Qt::red;
            break;
        }
    for (ConnectionSegment *segment : std::as_const(segments)) {
        segment->colour = colour;
        segment->update();
    }
}

bool ConnectionLine::dragCollides(ConnectionSegment *s) const
{
    const int i = segments.indexOf(s);
    if (i < 0)
        return false;
    // Only the dragged segment and its two neighbours changed, so only they are checked; indices
    // outside the list are skipped.
    for (int k : {i, i - 1, i + 1})
        if (k >= 0 && k < segments.size() && segmentCrossesAnyBlock(segments.at(k)))
            return true;
    return false;
}

void ConnectionLine::straighten(bool thorough)
{
    // Fewer than four segments have no middle part to straighten.
    if (segments.size() < 4)
        return;
    int i = 0;
    // The third segment of the window, c, is never the last one in the list.
    while (i + 2 < segments.size() - 1) {
        ConnectionSegment *a = segments.at(i), *b = segments.at(i + 1), *c = segments.at(i + 2);
        const QLineF la = a->segmentLine(), lc = c->segmentLine();
        const double angle = lc.angleTo(la);
        // An angle of 0 means a and c point the same way and b is a sidestep between them: a is
        // extended by c's length and b and c go. For a (0,0)-(10,0), b (10,0)-(10,5), c
        // (10,5)-(20,5) this gives la2 (0,0)-(20,0), and the next segment starts at (20,0). A
        // zero-length a has no direction, so it keeps its length.
        if (std::abs(angle) <= 1e-10 || std::abs(angle - 360) <= 1e-10) {
            QLineF la2 = la;
            if (la.length() > 0)
                la2.setLength(la.length() + lc.length());
            const QLineF lb2(la2.p2(), lc.p2());
            // The change is skipped when the new pieces would cross a block.
            if (crossesAnyBlockRect(la2, 1) || crossesAnyBlockRect(lb2, 1)) {
                ++i;
                continue;
            }
            deleteSegment(i + 1);
            deleteSegment(i + 1);
            if (i + 1 < segments.size()) {
                ConnectionSegment *d = segments.at(i + 1);
                d->setLine(QLineF(la2.p2(), d->segmentLine().p2()));
                // If the next segment shrank to nothing it goes, and a runs on to the end of the
                // segment after it, which goes too.
                if (d->segmentLine().length() < 1e-10) {
                    deleteSegment(i + 1);
                    if (i + 1 < segments.size()) {
                        la2.setP2(segments.at(i + 1)->segmentLine().p2());
                        deleteSegment(i + 1);
                    }
                }
            }
            a->setLine(la2);
            // The same i is examined again with its new neighbours.
            continue;
        }
        // An angle of 180 means the line goes out along a and back along c. With equal lengths, a
        // and c go and b joins a's start to c's end: a (0,0)-(10,0), b (10,0)-(10,5), c
        // (10,5)-(0,5) becomes (0,0)-(0,5).
        if (thorough && qFuzzyCompare(angle, 180.0)) {
            const double lenA = la.length(), lenC = lc.length();
            if (lenA == lenC) {
                const QLineF lb2(la.p1(), lc.p2());
                if (!crossesAnyBlockRect(lb2, 1)) {
                    // Deleting i+2 before i keeps i+2 pointing at c.
                    deleteSegment(i + 2);
                    deleteSegment(i);
                    b->setLine(lb2);
                    continue;
                }
            } else if (lenC > lenA) {
                // c is cut from its far end to its excess length: with lenA 10 and c
                // (10,5)-(-5,5), lc2 is (0,5)-(-5,5) and b becomes (0,0)-(0,5).
                QLineF back(lc.p2(), lc.p1());
                back.setLength(lenC - lenA);
                const QLineF lc2(back.p2(), lc.p2());
                const QLineF lb2(la.p1(), lc2.p1());
                if (!crossesAnyBlockRect(lb2, 1)) {
                    deleteSegment(i);
                    b->setLine(lb2);
                    c->setLine(lc2);
                    continue;
                }
            } else {
                QLineF la2 = la;
                la2.setLength(lenA - lenC);
                const QLineF lb2(la2.p2(), lc.p2());
                if (!crossesAnyBlockRect(lb2, 1)) {
                    a->setLine(la2);
                    b->setLine(lb2);
                    deleteSegment(i + 2);
                    continue;
                }
            }
            ++i;
            continue;
        }
        ++i;
    }
}

void ConnectionLine::mergeSegments()
{
    if (segments.size() < 2)
        return;
    int i = 0;
    while (i + 1 < segments.size()) {
        const QLineF a = segments.at(i)->segmentLine(), b = segments.at(i + 1)->segmentLine();
        // Two neighbours with the same angle, or where one has zero length, become one segment
        // from the first's start to the second's end; i stays, so a whole run of collinear
        // segments ends up as one.
        if (qFuzzyCompare(a.angle(), b.angle()) || a.length() == 0 || b.length() == 0) {
            const QPointF from = a.p1();
            deleteSegment(i);
            ConnectionSegment *kept = segments.at(i);
            kept->setLine(QLineF(from, kept->segmentLine().p2()));
        } else {
            ++i;
        }
    }
}

void ConnectionLine::tidy()
{
    // Straightening may leave collinear neighbours, which the merge then joins.
    straighten(true);
    mergeSegments();
}
