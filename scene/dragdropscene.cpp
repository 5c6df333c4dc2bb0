// Drag and drop of block items between and within the two scenes.

#include "dragdropscene.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QDrag>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QPainter>

#include "connectableitem.h"
#include "mainscene.h"
#include "schemehost.h"

namespace {
// The one drag of this process that is under way. Its payload names the
// process and a serial number, never an address, so a drop of another
// program's payload is never taken for one of ours.
struct LiveDrag {
    // Set only by beginDrag and cleared when that scene is destroyed. takeDroppedItems reads this
    // scene's dragList.
    DragDropScene *source = nullptr;
    quint64 serial = 0;
    bool running = false;
};
// One record for the whole process, shared by every scene, so a new beginDrag replaces whatever
// drag was recorded before.
LiveDrag liveDrag;
// Increases on every drag and is never reset, so a payload kept from an earlier drag no longer
// matches liveDrag.serial.
quint64 dragSerial = 0;

bool readPayload(const QMimeData *data, qint64 *pid, quint64 *serial)
{
    if (!data || !data->hasFormat(QLatin1String(dragMimeType)))
        return false;
    QByteArray bytes = data->data(QLatin1String(dragMimeType));
    // The payload must be exactly one qint64 plus one quint64, as beginDrag writes them. Any other
    // length is rejected before any reading.
    if (bytes.size() != int(sizeof(qint64) + sizeof(quint64)))
        return false;
    QDataStream in(&bytes, QIODevice::ReadOnly);
    in >> *pid >> *serial;
    // A bad status catches a read that failed part way, so pid and serial are only trusted when
    // both were read fully.
    return in.status() == QDataStream::Ok;
}
} // namespace

DragDropScene::DragDropScene(SchemeHost *host, int x, int y, int width, int height)
    : QGraphicsScene(x, y, width, height), window(host ? host->hostWidget() : nullptr), schemeHost(host)
{
}

DragDropScene::~DragDropScene()
{
    // Clearing the record here stops a later takeDroppedItems from copying dragList out of a
    // deleted scene.
    if (liveDrag.source == this)
        liveDrag = LiveDrag();
}

bool DragDropScene::isLiveDrag(const QMimeData *data)
{
    qint64 pid = 0;
    quint64 serial = 0;
    // All of these must hold: the payload parses, a drag is running, its source scene still
    // exists, the pid is this process and the serial is the current one.
    return readPayload(data, &pid, &serial) && liveDrag.running && liveDrag.source &&
           pid == QCoreApplication::applicationPid() && serial == liveDrag.serial;
}

bool DragDropScene::dragRunning() { return liveDrag.running; }

void DragDropScene::addItemAt(ConnectableItem *item, QPointF position)
{
    item->setPos(position);
    addItem(item);
    update();
}

void DragDropScene::selectAllOfSegment(SEGINTERFACES *descriptor)
{
    // Blocks match by qstrcmp of segname. Items that are already selected stay selected.
    for (ConnectableItem *item : connectableItems())
        if (qstrcmp(item->descriptor()->segname, descriptor->segname) == 0)
            item->setSelected(true);
}

void DragDropScene::selectAllBlocks()
{
    for (ConnectableItem *item : connectableItems())
        item->setSelected(true);
}

void DragDropScene::deselectAll()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected)
        item->setSelected(false);
}

QRectF DragDropScene::selectionBoundingRect() const
{
    QRectF result;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected)
        if (item->type() == ConnectableItem::Type)
            result |= QRectF(item->scenePos(), item->boundingRect().size());
    return result;
}

void DragDropScene::renderSelection(QPixmap *pixmap, QRectF r)
{
    pixmap->fill(Qt::transparent);
    QPainter painter(pixmap);
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected)
        if (item->type() == ConnectableItem::Type)
            painter.drawPixmap(item->scenePos() - r.topLeft(), static_cast<ConnectableItem *>(item)->renderPixmap());
}

QMimeData *DragDropScene::beginDrag(ConnectableItem *pressed, QPointF press)
{
    // Runs while every dragged block is still in the scene, before releaseItem takes any of them.
    dragStarting();
    const QList<QGraphicsItem *> selected = selectedItems();
    dragList.clear();
    // The pressed item must stay first: endDrag treats the first record as the anchor that the
    // other records are placed from.
    dragList.append(DragRecord{pressed, press});
    releaseItem(pressed);
    for (QGraphicsItem *other : selected) {
        if (other == pressed || other->type() != ConnectableItem::Type)
            continue;
        auto *item = static_cast<ConnectableItem *>(other);
        // Other blocks store their position in the pressed item's own coordinates. Example:
        // pressed at (100,100) and another block at (160,90) give the offset (60,-10).
        dragList.append(DragRecord{item, pressed->mapFromScene(item->scenePos())});
        releaseItem(item);
    }
    update();

    // This is set before drag->exec starts its loop, so the dragEnter and dragMove events during
    // the drag already see it as live.
    liveDrag.source = this;
    liveDrag.serial = ++dragSerial;
    liveDrag.running = true;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(QCoreApplication::applicationPid()) << liveDrag.serial;
    auto *data = new QMimeData;
    data->setData(QLatin1String(dragMimeType), bytes);
    dragFromHere = true;
    return data;
}

void DragDropScene::endDrag(Qt::DropAction result)
{
    liveDrag.running = false;
    // IgnoreAction means no scene took the drop, so every dragged block goes back into this scene.
    // The pressed block goes to its own position and the others go to that position plus their
    // offsets.
    if (result == Qt::IgnoreAction && !dragList.isEmpty()) {
        ConnectableItem *pressed = dragList.first().item;
        for (int i = 0; i < dragList.size(); ++i) {
            ConnectableItem *item = dragList.at(i).item;
            const QPointF at = i == 0 ? pressed->scenePos() : pressed->mapToScene(dragList.at(i).offset);
            addItemAt(item, at);
            if (isScheme) {
                // Invoked by name through the meta-object, so redrawConnections must be invokable
                // on the concrete scene. On the collection side, arrangeItems runs once for each
                // returned block.
                QMetaObject::invokeMethod(this, "redrawConnections", Qt::AutoConnection,
                                          Q_ARG(ConnectableItem *, item));
            } else {
                QMetaObject::invokeMethod(this, "arrangeItems", Qt::AutoConnection);
                item->setSelected(false);
            }
        }
        dragReturned();
    }
    // Cleared whether or not the drop was taken.
    dragFromHere = false;
    if (schemeHost && schemeHost->schemeScene)
        QMetaObject::invokeMethod(schemeHost->schemeScene, "showPendingMessages", Qt::QueuedConnection);
}

void DragDropScene::startDrag(ConnectableItem *pressed, QGraphicsSceneMouseEvent *event)
{
    // Uses the scene's first view, or the host widget when the scene has no view, as the QDrag's
    // parent.
    QWidget *source = views().isEmpty() ? window : views().first();
    auto *drag = new QDrag(source);
    const QRectF r = selectionBoundingRect();
    // qMax keeps the pixmap at least 1x1 pixel even when the selection rectangle is empty.
    QPixmap picture(qMax(1, int(r.width())), qMax(1, int(r.height())));
    renderSelection(&picture, r);
    if (isScheme && schemeHost)
        picture = picture.transformed(schemeHost->viewTransform(), Qt::FastTransformation);
    drag->setPixmap(picture);
    const QPointF press = event->pos();
    // The press point is in the pressed item's coordinates, so adding the item's offset from r
    // gives its place in the picture. Example: r at (50,50), item at (80,60) and press at (5,5)
    // give the hot spot (35,15).
    drag->setHotSpot(QPoint(qRound(pressed->scenePos().x() - r.x() + press.x()),
                            qRound(pressed->scenePos().y() - r.y() + press.y())));
    drag->setMimeData(beginDrag(pressed, press));
    // exec blocks in its own event loop until the drop or cancel, so beginDrag must have set up
    // all drag state beforehand.
    const Qt::DropAction result = drag->exec(Qt::MoveAction);
    endDrag(result);
}

void DragDropScene::takeDroppedItems(QGraphicsSceneDragDropEvent *event)
{
    deselectAll();
    if (isLiveDrag(event->mimeData()) && liveDrag.source != this)
        dragList = liveDrag.source->dragList;
}

void DragDropScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    if (isLiveDrag(event->mimeData())) {
        event->acceptProposedAction();
        event->accept();
    } else {
        event->ignore();
    }
}

void DragDropScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    // Cleared first, so after the base call isAccepted shows only whether an item under the cursor
    // took the drag. The scene accepts a live drag only when no item did.
    event->setAccepted(false);
    QGraphicsScene::dragMoveEvent(event);
    const bool itemTookIt = event->isAccepted();
    if (isLiveDrag(event->mimeData()) && !itemTookIt) {
        event->acceptProposedAction();
        event->setAccepted(true);
    } else {
        event->setAccepted(false);
    }
}

void DragDropScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mousePressEvent(event);
    // Ctrl held at press time switches the first view to rubber-band selection; the release
    // handler always sets it back to hand scrolling.
    if ((event->modifiers() & Qt::ControlModifier) && !views().isEmpty())
        views().first()->setDragMode(QGraphicsView::RubberBandDrag);
}

void DragDropScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    if (!views().isEmpty())
        views().first()->setDragMode(QGraphicsView::ScrollHandDrag);
}
