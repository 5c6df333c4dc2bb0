// Connection lines and their segments: construction along corner points,
// painting, hover, the segment menu, and the tests against block rectangles.

#include "connectionline.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "connectableitem.h"
#include "connectionplug.h"
#include "mainscene.h"
#include "schemehost.h"

ConnectionSegment::ConnectionSegment(QPointF first, QPointF second, ConnectionLine *owner)
    : QGraphicsLineItem(nullptr), line(owner)
{
    setAcceptHoverEvents(true);
    setLine(QLineF(first, second));
    // Each new segment writes its ends into the owner's savedP1 and savedP2; the ConnectionLine
    // constructor clears both once all its segments are built.
    owner->savedP1 = first;
    owner->savedP2 = second;
}

void ConnectionSegment::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QLineF l = QGraphicsLineItem::line();
    // angle() is in degrees, counter-clockwise from the x axis, so it is turned into radians;
    // third is 60 degrees in radians.
    const double theta = l.angle() * 3.141592653589793 / 180.0;
    const double third = 1.0471975511965976;
    const QPointF p1 = l.p1();
    arrow.clear();
    // The head is a triangle with its tip at p1 and two corners 7 px away, at theta plus 60 and
    // plus 120 degrees with sin and cos swapped. For a horizontal line pointing right (theta 0),
    // the corners are p1 + (6.06, 3.5) and p1 + (6.06, -3.5), so the head sits on the segment just
    // after p1 and points back at it.
    arrow << p1 << p1 + 7 * QPointF(std::sin(theta + third), std::cos(theta + third))
          << p1 + 7 * QPointF(std::sin(theta + 2 * third), std::cos(theta + 2 * third));
    // colour holds a Qt::GlobalColor as an int; pen width 0 draws a cosmetic one-pixel line.
    const QBrush brush{Qt::GlobalColor(colour), Qt::SolidPattern};
    painter->setPen(QPen(brush, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QPainterPath head;
    head.addPolygon(arrow);
    painter->fillPath(head, brush);
    painter->drawLine(l);
}

void ConnectionSegment::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    // highlight() turns every segment magenta first; only this segment is then recoloured, red for
    // either end segment and green for a middle one.
    line->highlight(true);
    if (line->isEndSegment(this)) {
        colour = Qt::red;
    } else {
        colour = Qt::green;
        const QLineF l = QGraphicsLineItem::line();
        // A vertical segment (equal x) gets the horizontal split cursor, and a horizontal one gets
        // the vertical cursor.
        setCursor(l.p1().x() == l.p2().x() ? Qt::SplitHCursor : Qt::SplitVCursor);
    }
    update();
}

void ConnectionSegment::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    // highlight(false) already resets every segment to blue, including this one.
    line->highlight(false);
    colour = Qt::blue;
    update();
}

void ConnectionSegment::execSegmentMenu()
{
    ConnectableItem *item = line->plugFrom->block();
    // The block of the from-plug remembers both ends of this line, so its disconnectLine slot
    // knows which connection the menu is about.
    item->setMenuLine(line->descFrom, line->plugFrom->row(), line->descTo, line->plugTo->row());
    auto *menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->move(QCursor::pos());
    // The menu deletes itself on close and show() does not block, so the slots run after this
    // method has returned.
    menu->addAction(QCoreApplication::translate("ConnectionSegment", "Отключить"), item, SLOT(disconnectLine()));
    if (line->edited)
        menu->addAction(QCoreApplication::translate("ConnectionSegment", "Провести заново"), line,
                        SLOT(reconnect()));
    menu->addSeparator();
    // endsText() gives two lines, from then to; value() yields an empty caption if a line is
    // absent.
    const QStringList ends = line->endsText().split(QLatin1Char('\n'));
    menu->addAction(ends.value(0), line, SLOT(focusOnFrom()));
    menu->addAction(ends.value(1), line, SLOT(focusOnTo()));
    menu->show();
}

ConnectionLine::ConnectionLine(SEGINTERFACES *from, SEGINTERFACES *to, ConnectionPlug *fromPlug,
                               ConnectionPlug *toPlug, bool *ok, const QList<QPointF> &corners)
    : QObject(nullptr), plugFrom(fromPlug), plugTo(toPlug), descFrom(from), descTo(to)
{
    edited = true;
    // Scene and grid come from the from-block; without one, scene stays null, addToScene does
    // nothing and every crossing test sees no blocks.
    if (ConnectableItem *block = MainScene::blockOf(descFrom)) {
        scene = block->scene();
        gx = block->sceneGrid().x();
        gy = block->sceneGrid().y();
    }
    // n corners give n - 1 segments; fewer than two corners give none, and *ok is still set true.
    for (int c = 0; c + 1 < corners.size(); ++c)
        segments.append(new ConnectionSegment(corners.at(c), corners.at(c + 1), this));
    if (!segments.isEmpty()) {
        // With a single segment the second assignment wins, so it is SignalEnd;
        // segmentCrossesBlock also checks first and last for this case.
        segments.first()->kind = ConnectionSegment::SlotEnd;
        segments.last()->kind = ConnectionSegment::SignalEnd;
    }
    savedP1 = savedP2 = QPointF();
    *ok = true;
}

ConnectionLine::~ConnectionLine()
{
    for (ConnectionSegment *s : std::as_const(segments)) {
        if (s->scene())
            s->scene()->removeItem(s);
        delete s;
    }
    segments.clear();
}

void ConnectionLine::deleteSegment(int index)
{
    // takeAt shifts later segments down, so the indices a caller holds past index move by one.
    ConnectionSegment *s = segments.takeAt(index);
    if (s->scene())
        s->scene()->removeItem(s);
    delete s;
}

void ConnectionLine::addToScene()
{
    // inScene makes a second call do nothing.
    if (inScene || !scene)
        return;
    for (ConnectionSegment *s : std::as_const(segments))
        scene->addItem(s);
    inScene = true;
}

QList<QPointF> ConnectionLine::points() const
{
    QList<QPointF> result;
    if (segments.isEmpty())
        return result;
    // n segments give n + 1 points, the same form the corner constructor takes: segments A→B and
    // B→C give [A, B, C].
    result.append(segments.first()->segmentLine().p1());
    for (ConnectionSegment *s : segments)
        result.append(s->segmentLine().p2());
    return result;
}

bool ConnectionLine::isEndSegment(const ConnectionSegment *s) const
{
    // A line of one segment has that segment as both ends.
    return !segments.isEmpty() && (segments.first() == s || segments.last() == s);
}

// Each segment goes on top of everything, one above the one before; the
// topmost item is looked up once.
void ConnectionLine::highlight(bool on)
{
    lit = on;
    double top = 0;
    bool haveTop = false;
    if (on && scene) {
        // items() lists in descending stacking order, so first() is the topmost item. If its z is
        // 5, three segments get 6, 7 and 8. Turning the highlight off leaves the raised z values
        // in place and only restores blue.
        const QList<QGraphicsItem *> all = scene->items();
        haveTop = !all.isEmpty();
        top = haveTop ? all.first()->zValue() : 0;
    }
    for (ConnectionSegment *s : std::as_const(segments)) {
        if (on) {
            if (haveTop)
                s->setZValue(++top);
            s->colour = Qt::magenta;
        } else {
            s->colour = Qt::blue;
        }
        s->update();
    }
    // simulateHover passes a null event, so the plugs mark themselves without asking the scene to
    // highlight lines again.
    plugFrom->simulateHover(on);
    plugTo->simulateHover(on);
}

void ConnectionLine::unlight()
{
    if (lit)
        highlight(false);
}

static QString endText(ConnectionPlug *plug)
{
    const SEGINTERFACES *d = plug->block()->descriptor();
    // The output or input prefix follows isSignalRow, then comes the block caption with
    // ".instance", then " / " and the row caption.
    return QCoreApplication::translate("ConnectionLine", isSignalRow(plug->row()) ? "Выход " : "Вход ") +
           translated("ConnectionLine", d->caption) + QStringLiteral(".%1").arg(d->instance) +
           QStringLiteral(" / ") + translated("ConnectionLine", plug->row()->caption);
}

// The segment menu splits this at the newline into its two focus entries.
QString ConnectionLine::endsText() const { return endText(plugFrom) + QLatin1Char('\n') + endText(plugTo); }

void ConnectionLine::focusOnFrom()
{
    if (auto *s = qobject_cast<MainScene *>(scene))
        s->centerToPlug(plugFrom);
}

void ConnectionLine::focusOnTo()
{
    if (auto *s = qobject_cast<MainScene *>(scene))
        s->centerToPlug(plugTo);
}

// The line is replaced in the course of it, so the work runs once the menu
// action that called this has returned.
void ConnectionLine::reconnect()
{
    auto *s = qobject_cast<MainScene *>(scene);
    if (!s)
        return;
    // QPointer drops the call if the line is deleted before the timer fires. The scene is the
    // context object, so the call is also dropped if the scene is gone.
    QPointer<ConnectionLine> self(this);
    QTimer::singleShot(0, s, [s, self] {
        if (self)
            s->rerouteLineUndoable(self);
    });
}

bool ConnectionLine::lineCrossesRect(QLineF l, QRectF r, int margin)
{
    // The rectangle shrinks by margin on the left and right and by 1 px at the top and bottom: r =
    // (0, 0, 100, 40) with margin 10 gives the inner box (10, 1)–(90, 39).
    const QRectF inner(QPointF(r.x() + margin, r.y() + 1),
                       QPointF(r.x() + r.width() - margin, r.y() + r.height() - 1));
    const QLineF sides[4] = {QLineF(inner.topLeft(), inner.topRight()),
                             QLineF(inner.topRight(), inner.bottomRight()),
                             QLineF(inner.bottomLeft(), inner.bottomRight()),
                             QLineF(inner.topLeft(), inner.bottomLeft())};
    // A line that crosses a side counts; a line lying wholly inside touches no side and is caught
    // by the contains test below.
    for (const QLineF &side : sides)
        if (l.intersects(side, nullptr) == QLineF::BoundedIntersection)
            return true;
    return inner.contains(l.p1()) || inner.contains(l.p2());
}

bool ConnectionLine::segmentCrossesBlock(const ConnectionSegment *s, ConnectableItem *block) const
{
    // The plug ends of the end segments are pulled back by a pixel, so a line
    // does not cross the blocks it joins; a line of one segment has both ends.
    QLineF l = s->segmentLine();
    if (s->kind == ConnectionSegment::SlotEnd || (!segments.isEmpty() && segments.first() == s))
        l.setP1(QPointF(l.p1().x() - 1, l.p1().y()));
    if (s->kind == ConnectionSegment::SignalEnd || (!segments.isEmpty() && segments.last() == s))
        l.setP2(QPointF(l.p2().x() + 1, l.p2().y()));
    // The grid width gx serves as the side margin, so a line may pass within one grid step of a
    // block's left or right edge.
    return lineCrossesRect(l, block->occupiedRect(), gx);
}

static QList<ConnectableItem *> blocksOf(QGraphicsScene *scene)
{
    // A scene that is not a DragDropScene yields no blocks, so every crossing test built on this
    // answers false.
    if (auto *s = qobject_cast<DragDropScene *>(scene))
        return s->connectableItems();
    return {};
}

bool ConnectionLine::segmentCrossesAnyBlock(const ConnectionSegment *s) const
{
    for (ConnectableItem *block : blocksOf(scene))
        if (segmentCrossesBlock(s, block))
            return true;
    return false;
}

bool ConnectionLine::crossesBlock(ConnectableItem *block) const
{
    for (ConnectionSegment *s : segments)
        if (segmentCrossesBlock(s, block))
            return true;
    return false;
}

bool ConnectionLine::crossesAnyBlock() const
{
    // The block list is fetched once and reused for every segment.
    const QList<ConnectableItem *> blocks = blocksOf(scene);
    for (ConnectionSegment *s : segments)
        for (ConnectableItem *block : blocks)
            if (segmentCrossesBlock(s, block))
                return true;
    return false;
}

bool ConnectionLine::crossesAnyBlockRect(const QLineF &l, int margin) const
{
    // Unlike the segment tests, the line is tested as given, with no one-pixel pullback, and the
    // margin is supplied by the caller.
    for (ConnectableItem *block : blocksOf(scene))
        if (lineCrossesRect(l, block->occupiedRect(), margin))
            return true;
    return false;
}
