// The scheme scene: grid, snapping and free places, drops from the
// collection and moves within the scheme, and the held-back warnings.

#include "mainscene.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>
#include <QUndoStack>
#include <cmath>

#include "connectableitem.h"
#include "connectionline.h"
#include "connectionplug.h"
#include "connectionregistry.h"
#include "messages.h"
#include "schemehost.h"
#include "undocommands.h"
#include "variantsettings.h"

namespace {
// Grid points along each side of one background tile.
constexpr int tileSteps = 16;

int floorToMultiple(int value, int step)
{
    // Rounds down towards negative infinity, where % alone rounds towards zero: (-5, 16) gives
    // -16, (20, 16) gives 16. step must be positive.
    const int r = value % step;
    return r < 0 ? value - r - step : value - r;
}
} // namespace

MainScene::MainScene(SchemeHost *host, int x, int y, int width, int height, int gx, int gy)
    : DragDropScene(host, x, y, width, height)
{
    isScheme = true;
    gridX = gx;
    gridY = gy;
}

MainScene::~MainScene()
{
    // The scene owns its lines and deletes them.
    qDeleteAll(lines);
    lines.clear();
}

const BlockIndex &MainScene::blockIndex()
{
    // Rebuilt only when the block generation has moved on; the all-ones start value makes the
    // first call build.
    if (indexedGeneration != blockGeneration) {
        blocks.build(connectableItems());
        indexedGeneration = blockGeneration; // building may bring sizes up to date
    }
    return blocks;
}

void MainScene::releaseItem(ConnectableItem *item)
{
    removeItem(item);
    // The item leaves the scene first, then its lines are removed.
    removeConnections(item);
}

// Kept for the undo entry of a move within the scheme and for a drag that comes back undropped.
void MainScene::dragStarting() { shapesAtDrag = handShapedLines(); }

// A drag that was not dropped loses nothing: shaped lines keep their course.
void MainScene::dragReturned() { restoreHandShapes(shapesAtDrag); }

// The dots of one tile of grid points are kept per step and drawn translated,
// so a repaint at any zoom only walks the tiles of the exposed rectangle.
void MainScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    // A zero grid has no dots, only a plain background.
    if (gridX == 0 || gridY == 0) {
        painter->eraseRect(rect);
        return;
    }
    // The tile is rebuilt only when the grid step changes, for example after changeGrid.
    if (gridTileStep != QPoint(gridX, gridY)) {
        gridTile.clear();
        for (int j = 0; j < tileSteps; ++j)
            for (int i = 0; i < tileSteps; ++i)
                gridTile.append(QPointF(i * gridX, j * gridY));
        gridTileStep = QPoint(gridX, gridY);
    }
    const int tileW = tileSteps * gridX, tileH = tileSteps * gridY;
    // Tiles start on a multiple of the tile size at or before the exposed edge, so dots stay
    // aligned to the scene origin: with gridX 10 the tile is 160 wide and a left edge of -37
    // starts at -160.
    const int left = floorToMultiple(int(std::floor(rect.left())), tileW);
    const int top = floorToMultiple(int(std::floor(rect.top())), tileH);
    for (int ty = top; ty < rect.bottom(); ty += tileH)
        for (int tx = left; tx < rect.right(); tx += tileW) {
            painter->translate(tx, ty);
            painter->drawPoints(gridTile);
            // Translated back after each tile, so every tile is placed from the untranslated
            // painter.
            painter->translate(-tx, -ty);
        }
}

int MainScene::snap(double coordinate, int step)
{
    // Truncated first, then rounded to the nearest multiple, exactly half going down: 27.9 with
    // step 10 gives 30, 25 gives 20. Negative values round towards zero, -27 giving -20. Step 0
    // returns the truncated value.
    const int x = int(coordinate);
    if (step == 0)
        return x;
    int n = x / step;
    const int r = x % step;
    if (r > step / 2)
        ++n;
    return n * step;
}

QList<ConnectableItem *> MainScene::collidingItems(ConnectableItem *item)
{
    QList<ConnectableItem *> result;
    const QRectF claimed = item->occupiedRect();
    for (ConnectableItem *other : connectableItems())
        if (other != item && other->occupiedRect().intersects(claimed))
            result.append(other);
    return result;
}

void MainScene::placeItem(ConnectableItem *item)
{
    const QList<ConnectableItem *> colliding = collidingItems(item);
    if (colliding.isEmpty())
        return;
    const QPointF p0 = item->pos();
    const QPointF q = colliding.first()->pos();
    // The item moves diagonally away from the first colliding item, to the lower right when the
    // positions are equal.
    const int sx = p0.x() >= q.x() ? 1 : -1;
    const int sy = p0.y() >= q.y() ? 1 : -1;
    double x = p0.x(), y = p0.y();
    int k = 0;
    while (!collidingItems(item).isEmpty()) {
        ++k;
        // Each step is one grid step longer than the last, so offsets with gridX 10 run 10, 30, 60
        // and so on.
        x += sx * k * gridX;
        y += sy * k * gridY;
        // Past 32000 units a warning is queued and the item goes back to its start, which ends the
        // loop below; a zero grid ends it on the first pass too.
        if (std::abs(x - p0.x()) > 32000 || std::abs(y - p0.y()) > 32000) {
            QMetaObject::invokeMethod(
                this, "errMess", Qt::QueuedConnection,
                Q_ARG(QString, tr("Не найдено подходящее место на сцене.\nПопробуйте перенести объект в другом "
                                  "направлении\nили упростить схему.")));
            x = p0.x();
            y = p0.y();
        }
        item->setPos(x, y);
        if (std::abs(x - p0.x()) <= 1e-12 && std::abs(y - p0.y()) <= 1e-12)
            break;
    }
}

void MainScene::restoreItem(ConnectableItem *item, QPointF position)
{
    // An item already in this scene is taken out first so it is added afresh.
    if (item->scene() == this)
        releaseItem(item);
    addItemAt(item, position);
    placeItem(item);
    drawBlockConnections(item, true);
    rerouteCrossingLines(item);
    routePendingLines();
}

void MainScene::removeAllConnectableItems()
{
    removeAllConnections();
    SchemeHost *h = host();
    for (ConnectableItem *item : connectableItems()) {
        // Panel widget blocks are left for collectWidgetBlocks.
        if (item->descriptor()->flags & PanelWidgetBlock)
            continue;
        h->unbindSchemeSettings(item->descriptor(), false);
        h->moveFromSchemeToCollection(item, true);
    }
}

// Every widget block is unbound before any leaves: a group box leaving hands
// the widgets it holds back to the panel and resets their box number, which
// must reach their own settings, not the scheme's copies of widgets still bound.
void MainScene::collectWidgetBlocks(bool removeFiles)
{
    SchemeHost *h = host();
    QList<ConnectableItem *> widgets;
    for (ConnectableItem *item : connectableItems())
        if (item->descriptor()->flags & PanelWidgetBlock)
            widgets << item;
    for (ConnectableItem *item : std::as_const(widgets)) {
        h->unbindSchemeSettings(item->descriptor(), false);
        if (removeFiles)
            h->noteSettingsToRemove(item->descriptor());
    }
    for (ConnectableItem *item : std::as_const(widgets))
        h->moveFromSchemeToCollection(item, true);
}

void MainScene::syncWidgetBlockSettings()
{
    for (ConnectableItem *item : connectableItems())
        if ((item->descriptor()->flags & PanelWidgetBlock) && item->descriptor()->settings)
            item->descriptor()->settings->syncSettings();
}

void MainScene::changeGrid(int gx, int gy)
{
    gridX = gx;
    gridY = gy;
    // Each block is put on the scheme again under the new grid before its lines are redrawn.
    for (ConnectableItem *item : connectableItems())
        item->putOnScheme(false);
    redrawAllConnections();
    // The background is invalidated so the dots are drawn with the new tile.
    invalidate(sceneRect(), BackgroundLayer);
}

void MainScene::ensureLineEnd(QPointF point)
{
    if (views().isEmpty())
        return;
    // A scroll replays the last mouse move, which moves the line end by the
    // scrolled distance while the pointer stays where it was. Only a line end
    // that moved within the view scrolls, so a pointer held still near the
    // edge scrolls once instead of running the view away.
    QGraphicsView *view = views().first();
    const QPoint inView = view->mapFromScene(point);
    if ((inView - lineEndInView).manhattanLength() <= 1) // rounding of a scaled view
        return;
    // Scrolls with 50 units of margin around the line end.
    view->ensureVisible(QRectF(point.x(), point.y(), 1, 1), 50, 50);
    lineEndInView = inView;
}

void MainScene::centerToPlug(ConnectionPlug *plug)
{
    if (!views().isEmpty() && plug)
        views().first()->centerOn(plug);
}

void MainScene::errMess(QString text)
{
    // A text already waiting is not queued twice.
    if (!pendingMessages.contains(text))
        pendingMessages.append(text);
    if (!messagesScheduled) {
        messagesScheduled = true;
        // A zero timer collects the warnings of one pass of the event loop into a single showing.
        QTimer::singleShot(0, this, &MainScene::showPendingMessages);
    }
}

void MainScene::showPendingMessages()
{
    messagesScheduled = false;
    // While a drag runs the texts stay queued; the flag is already cleared, so the next errMess
    // schedules another try.
    if (dragRunning() || pendingMessages.isEmpty())
        return;
    // Copied and cleared first, so texts added while these are shown go to a later batch.
    const QStringList texts = pendingMessages;
    pendingMessages.clear();
    QWidget *parent = views().isEmpty() ? window : views().first();
    for (const QString &text : texts)
        showMessage(MessageKind::Warning, parent, tr("ВНИМАНИЕ!"), text);
}

void MainScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!isLiveDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    takeDroppedItems(event);
    SchemeHost *h = host();
    // Read once before the loop and cleared only after it, so every dropped item is handled the
    // same way.
    const bool withinScheme = dragFromHere;
    for (int i = 0; i < dragList.size(); ++i) {
        ConnectableItem *item = dragList.at(i).item;
        SEGINTERFACES *d = item->descriptor();
        undoMoveOnScheme *move = nullptr;
        undoMoveFromCollectionToScheme *arrival = nullptr;
        if (withinScheme) {
            // The move entry takes the old position before the item is added at its new place.
            move = new undoMoveOnScheme(h, item, item->scenePos());
            move->shapes = shapesAtDrag;
        }
        else
            arrival = new undoMoveFromCollectionToScheme(h, item);
        // The first item sits at the drop point less its grab offset; the others sit at their
        // offsets mapped from the first item.
        const QPointF at = i == 0 ? event->scenePos() - dragList.at(i).offset
                                  : dragList.first().item->mapToScene(dragList.at(i).offset);
        addItemAt(item, at);
        item->setPos(snap(item->x(), gridX), snap(item->y(), gridY));
        placeItem(item);
        if (move) {
            move->newPos = item->scenePos();
            pushRecorded(h->undoStackPtr(), move);
        } else {
            arrival->pos = item->scenePos();
            pushRecorded(h->undoStackPtr(), arrival);
        }
        h->schemeChanged(true);
        // Only blocks arriving from the collection are connected by name, bound to the scheme's
        // settings and put on it.
        if (!withinScheme) {
            h->connectionRegistry()->autoConnectSlotsByName(d);
            h->bindSchemeSettings(h->schemeName(), d);
            item->putOnScheme(true);
            item->setSelected(false);
        }
    }
    // Lines are drawn once all items stand, so routes go around every dropped block.
    for (const DragRecord &record : std::as_const(dragList)) {
        drawBlockConnections(record.item, true);
        rerouteCrossingLines(record.item);
    }
    dragFromHere = false;
    routePendingLines();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
