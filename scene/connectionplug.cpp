// Plugs: placement on the block's grid lines, hover labels, the plug menu and
// the drag that joins two rows.

#include "connectionplug.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

#include "connectableitem.h"
#include "connectionregistry.h"
#include "mainscene.h"
#include "schemehost.h"

// block() static_casts parentItem(), so the parent must be a ConnectableItem; index is the row
// position that sets the plug's height on the block.
ConnectionPlug::ConnectionPlug(QGraphicsItem *parent, SOCKETINFO *row, uint index)
    : QGraphicsItem(parent), index(index), socket(row)
{
    updateGeometry();
}

// Removes a drag line that is still shown if the plug goes away mid-drag.
ConnectionPlug::~ConnectionPlug() { removeProvisionalLine(); }

bool ConnectionPlug::isOutput() const { return isSignalRow(socket); }

ConnectableItem *ConnectionPlug::block() const { return static_cast<ConnectableItem *>(parentItem()); }

// The tip sits two grid steps outside the block body: with gx 10 and a body 100 wide, an input's
// tip is at block x -20 and an output's at 120.
QPointF ConnectionPlug::plugPoint() const { return mapToScene(QPointF(tipX, shaftY)); }

void ConnectionPlug::readGrid()
{
    const QPoint grid = block()->sceneGrid();
    gx = grid.x();
    gy = grid.y();
    // These values are read again on every geometry update, so a changed grid or block width takes
    // effect on the next update.
    bodyWidth = int(block()->boundingRect().width());
}

void ConnectionPlug::updateGeometry()
{
    readGrid();
    // A zero grid height or a hidden plug collapses it to an empty rect at the origin with hover
    // and drops off, so neither hit tests nor paint see it.
    if (gy == 0 || !shown) {
        setAcceptHoverEvents(false);
        setAcceptDrops(false);
        // prepareGeometryChange must come before bounding changes, or the scene keeps the old rect
        // in its index.
        prepareGeometryChange();
        bounding = QRectF();
        setPos(0, 0);
        return;
    }
    setAcceptHoverEvents(true);
    setAcceptDrops(true);
    prepareGeometryChange();
    shaftY = 4.33;
    headTopY = 0;
    headBottomY = 8.66;
    if (isOutput()) {
        shaftFromX = 0;
        tipX = 2 * gx;
        headX = 2 * gx - 2.5;
        bounding = QRectF(0, 0, 2 * gx, 8.66);
        // The shaft at 4.33 lands on grid line index + 1: with gy 20 and index 0, the plug's y is
        // 15.67 and its shaft is at 20.
        setPos(bodyWidth, (index + 1) * double(gy) - 4.33);
    } else {
        // The input plug sits left of the body and its shaft runs from the body edge out to the
        // tip. Both kinds of head point right: into the block for an input, out of it for an
        // output.
        shaftFromX = 2 * gx + 2.5;
        tipX = 2.5;
        headX = 0;
        bounding = QRectF(0, 0, 2 * gx + 2.5, 8.66);
        setPos(-(2 * gx + 2.5), (index + 1) * double(gy) - 4.33);
    }
}

void ConnectionPlug::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (gy == 0 || !shown)
        return;
    // A highlighted plug is drawn in blue 3 px wide; otherwise a cosmetic black line is used.
    // Coordinates are truncated to int, so the shaft is drawn at y 4.
    QPen pen(highlighted ? Qt::blue : Qt::black, highlighted ? 3.0 : 0.0, Qt::SolidLine, Qt::SquareCap,
             Qt::BevelJoin);
    painter->setPen(pen);
    const int tip = int(tipX), shaft = int(shaftY);
    painter->drawLine(int(shaftFromX), shaft, tip, shaft);
    painter->drawLine(int(headX), int(headTopY), tip, shaft);
    painter->drawLine(int(headX), int(headBottomY), tip, shaft);
}

QString ConnectionPlug::labelText() const
{
    return QCoreApplication::translate("QObject", isOutput() ? "Выход" : "Вход") + QLatin1Char(' ') +
           translated("QObject", socket->caption);
}

void ConnectionPlug::showLabel(bool atRight)
{
    // Callers check that no label exists first, since this creates a new child label without
    // freeing an old one.
    label = new ConnectorLabel(atRight, this, labelText());
    label->show();
}

void ConnectionPlug::unmark()
{
    highlighted = false;
    if (label) {
        label->hide();
        delete label;
        label = nullptr;
    }
    update();
}

void ConnectionPlug::simulateHover(bool on)
{
    // The null event tells the hover handlers not to call highlightPlugLines, so
    // ConnectionLine::highlight does not loop back into itself.
    if (on)
        hoverEnterEvent(nullptr);
    else
        hoverLeaveEvent(nullptr);
}

static MainScene *schemeOf(const QGraphicsItem *item) { return qobject_cast<MainScene *>(item->scene()); }

void ConnectionPlug::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    highlighted = true;
    if (!label)
        showLabel(!isOutput());
    if (event)
        if (MainScene *s = schemeOf(this))
            s->highlightPlugLines(this, true);
    update();
}

void ConnectionPlug::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    unmark();
    if (event)
        if (MainScene *s = schemeOf(this))
            s->highlightPlugLines(this, false);
}

void ConnectionPlug::execPlugMenu()
{
    ConnectableItem *item = block();
    SchemeHost *h = item->host();
    // Without a host there is no registry to ask, so no menu is shown.
    if (!h)
        return;
    item->setMenuPlug(this);
    // The registry is asked about the row of the descriptor that owns it, not the block's own
    // descriptor. Hide is offered only for an unconnected row and Disconnect only for a connected
    // one.
    const bool connected =
        !h->connectionRegistry()->connectionsOf(item->socketOwner(item->descriptor(), socket), socket).isEmpty();
    auto *menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->move(QCursor::pos());
    menu->addAction(QCoreApplication::translate("QObject", "Подклчючить"), item, SLOT(connectPlug()));
    if (!connected)
        menu->addAction(QCoreApplication::translate("QObject", "Скрыть"), item, SLOT(hidePlug()));
    else
        menu->addAction(QCoreApplication::translate("QObject", "Отключить"), item, SLOT(disconnectPlug()));
    if (socket->flags & SocketRenamable)
        menu->addAction(QCoreApplication::translate("QObject", "Переименовать"), item, SLOT(renamePlug()));
    menu->show();
}

void ConnectionPlug::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        execPlugMenu();
    // Accepting the press makes this item receive the following move and release events.
    start = event->buttonDownScenePos(Qt::LeftButton);
    target = nullptr;
    marked = false;
    event->accept();
}

void ConnectionPlug::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{
    ConnectableItem *item = block();
    if (SchemeHost *h = item->host())
        h->openIOselector(item->socketOwner(item->descriptor(), socket), socket);
}

void ConnectionPlug::removeProvisionalLine()
{
    if (!provisionalLine)
        return;
    if (provisionalLine->scene())
        provisionalLine->scene()->removeItem(provisionalLine);
    delete provisionalLine;
    provisionalLine = nullptr;
}

void ConnectionPlug::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Moves without the left button are swallowed and start no drag.
    if (!(event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    current = event->scenePos();
    const QPointF down = event->buttonDownScenePos(Qt::LeftButton);
    // One marking pass per drag: a second one would unmark the candidates,
    // which show their labels by then.
    if (!marked) {
        markCandidates(socket->key);
        marked = true;
    }
    // Until the cursor leaves the start-drag distance, start follows it, so the drawn line begins
    // at the last point inside that distance.
    if (QLineF(current, down).length() < QApplication::startDragDistance()) {
        target = nullptr;
        start = current;
        event->accept();
        return;
    }
    removeProvisionalLine();
    const bool found = findTarget(current);
    provisionalLine = new QGraphicsLineItem(QLineF(start, current));
    // The line is green over a candidate plug and red elsewhere; it is rebuilt on every move.
    provisionalLine->setPen(QPen(found ? Qt::green : Qt::red, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (scene())
        scene()->addItem(provisionalLine);
    QToolTip::hideText();
    // ensureLineEnd is queued with the cursor point, so it runs after this event has been handled.
    if (MainScene *s = schemeOf(this))
        QMetaObject::invokeMethod(s, "ensureLineEnd", Qt::QueuedConnection, Q_ARG(QPointF, current));
}

void ConnectionPlug::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    // No key matches no row, so every plug is unmarked, even one whose key is "".
    markCandidates(nullptr);
    marked = false;
    removeProvisionalLine();
    ConnectionPlug *chosen = target;
    target = nullptr;
    if (!chosen || chosen == this)
        return;
    ConnectableItem *from = block();
    ConnectableItem *to = chosen->block();
    // The dragged plug is always passed first, whichever of the two rows is the output.
    from->connectSockets(from->socketOwner(from->descriptor(), socket), socket,
                         to->socketOwner(to->descriptor(), chosen->row()), chosen->row());
}

void ConnectionPlug::markCandidates(const char *key)
{
    if (!scene())
        return;
    const QList<QGraphicsItem *> all = scene()->items();
    // Every other plug on the scene is asked, including those of other blocks and this plug's own
    // block.
    for (QGraphicsItem *item : all)
        if (item->type() == Type && item != this)
            static_cast<ConnectionPlug *>(item)->markAsCandidate(block(), key, isOutput());
}

void ConnectionPlug::markAsCandidate(ConnectableItem *source, const char *key, bool sourceIsOutput)
{
    // Hidden plugs are left as they are.
    if (!shown)
        return;
    // A plug already showing a label, or whose key is null or differs, falls through to unmark().
    if (!label && socket->key && key && qstrcmp(socket->key, key) == 0) {
        // A plug on the dragged plug's own block is unmarked when that block's segname is
        // rycontrolinterface.
        if (block() == source && qstrcmp(source->descriptor()->segname, "rycontrolinterface") == 0) {
            unmark();
            return;
        }
        // Only the opposite direction is highlighted. When an output keyed "int" is dragged,
        // inputs keyed "int" light up with a label, while outputs keyed "int" stay unlit with no
        // label.
        highlighted = isOutput() != sourceIsOutput;
        if (highlighted)
            showLabel(sourceIsOutput);
        update();
        return;
    }
    unmark();
}

bool ConnectionPlug::findTarget(QPointF scenePoint)
{
    target = nullptr;
    if (!scene())
        return false;
    const QList<QGraphicsItem *> all = scene()->items();
    for (QGraphicsItem *item : all) {
        if (item->type() != Type || item == this)
            continue;
        auto *plug = static_cast<ConnectionPlug *>(item);
        // Only highlighted plugs can be targets. The first one in scene order whose rectangle
        // holds the point wins, and it is stored in target as well as reported.
        if (plug->highlighted && plug->mapRectToScene(plug->boundingRect()).contains(scenePoint)) {
            target = plug;
            return true;
        }
    }
    return false;
}

ConnectorLabel::ConnectorLabel(bool atRight, QGraphicsItem *parent, const QString &text)
    : QGraphicsRectItem(parent), atRight(atRight), textItem(this)
{
    const QRect box = QFontMetrics(QApplication::font()).boundingRect(text);
    // The box is padded 3 px on each side: text 40×14 gives a 46×20 label.
    setRect(0, 0, box.width() + 6, box.height() + 6);
    // The label goes right of the plug's rect or left of the plug by its own width, centred
    // vertically on the plug's y = 0, so with height 20 it sits at y -10.
    const double x = atRight ? parent->boundingRect().width() : -(box.width() + 6);
    setPos(x, -(box.height() + 6) / 2.0);
    setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    setBrush(QBrush(Qt::cyan, Qt::SolidPattern));
    setOpacity(1.0);
    textItem.setPos(3, 3);
    textItem.setText(text);
    textItem.setVisible(true);
}

ConnectorLabel::~ConnectorLabel() { textItem.hide(); }
