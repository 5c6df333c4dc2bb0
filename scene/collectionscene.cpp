// The collection: layout by plug-in and group tab, and blocks taken back from the scheme.

#include "collectionscene.h"

#include <QGraphicsSceneDragDropEvent>
#include <QUndoStack>
#include <algorithm>

#include "connectableitem.h"
#include "connectionregistry.h"
#include "mainscene.h"
#include "schemehost.h"
#include "undocommands.h"

CollectionScene::CollectionScene(SchemeHost *host, int x, int y, int width, int height)
    : DragDropScene(host, x, y, width, height)
{
    isScheme = false;
}

void CollectionScene::releaseItem(ConnectableItem *item)
{
    removeItem(item);
    arrangeItems();
}

static QString sortKey(const ConnectableItem *item)
{
    return QString::fromLatin1(item->descriptor()->segname) + QLatin1Char('.') +
           QString::number(item->descriptor()->instance);
}

bool CollectionScene::itemLessThan(ConnectableItem *a, ConnectableItem *b) { return sortKey(a) < sortKey(b); }

void CollectionScene::makeGroupVisible(int)
{
    const QString group = host() ? host()->currentGroupName() : QString();
    for (ConnectableItem *item : connectableItems())
        item->setVisible(translated("ConnectableItem", item->descriptor()->group) == group);
    arrangeItems();
}

void CollectionScene::arrangeItems()
{
    QList<ConnectableItem *> all = connectableItems();
    std::stable_sort(all.begin(), all.end(), itemLessThan);
    int x = 30, y = 20;
    ConnectableItem *previous = nullptr;
    for (ConnectableItem *item : std::as_const(all)) {
        if (!item->isVisible())
            continue;
        if (previous) {
            if (qstrcmp(previous->descriptor()->segname, item->descriptor()->segname) == 0) {
                x = int(x + item->boundingRect().width() + 30);
                y = int(y - (previous->boundingRect().height() + 20));
            } else {
                x = 30;
            }
        }
        item->setPos(x, y);
        y = int(y + item->boundingRect().height() + 20);
        previous = item;
    }
    update();
    // Only the shown tab counts: other tabs' blocks keep their places off sight.
    QRectF bounds;
    for (ConnectableItem *item : std::as_const(all))
        if (item->isVisible())
            bounds |= item->sceneBoundingRect();
    setSceneRect(0, 0, bounds.width() + 30, bounds.height() + 20);
}

void CollectionScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!isLiveDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    takeDroppedItems(event);
    SchemeHost *h = host();
    const bool fromScheme = !dragFromHere;
    for (const DragRecord &record : std::as_const(dragList)) {
        ConnectableItem *item = record.item;
        SEGINTERFACES *d = item->descriptor();
        undoMoveFromSchemeToCollection *command = nullptr;
        if (fromScheme)
            command = new undoMoveFromSchemeToCollection(h, item, item->scenePos());
        addItemAt(item, QPointF(0, 0));
        if (!fromScheme)
            continue;
        // The rows are parted first, as the block menu does, so that undoing
        // the move puts the block back before its connections return.
        h->leavingShapes = h->schemeScene->shapesBeforeDrag();
        h->connectionRegistry()->disconnectInterface(d);
        h->leavingShapes.clear();
        pushRecorded(h->undoStackPtr(), command);
        h->schemeChanged(true);
        // The settings copy stays until the scheme is saved, so that undo
        // brings the block back with its settings.
        h->unbindSchemeSettings(d, false);
        h->noteSettingsToRemove(d);
        item->putIntoCollection(h->currentGroupName());
        item->setSelected(false);
        if (qstrcmp(d->segname, "panelboard") == 0)
            h->collectWidgetBlocks(true);
    }
    dragFromHere = false;
    arrangeItems();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
