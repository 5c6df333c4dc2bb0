#pragma once
// The common base of the collection and the scheme: moves block items between
// and within them by drag and drop, and holds the grid the block items read.

#include <QGraphicsScene>
#include <QList>
#include <QPointF>

#include "plugincontract.h"

class ConnectableItem;
class QDrag;
class QMimeData;
class SchemeHost;

struct DragRecord {
    ConnectableItem *item = nullptr;
    QPointF offset;
};

class DragDropScene : public QGraphicsScene {
    Q_OBJECT

public:
    DragDropScene(SchemeHost *host, int x, int y, int width, int height);
    ~DragDropScene() override;

    // Runs the whole drag of the selection; returns when it ends.
    void startDrag(ConnectableItem *pressed, QGraphicsSceneMouseEvent *event);
    // The two halves of a drag around the platform's drag loop.
    QMimeData *beginDrag(ConnectableItem *pressed, QPointF press);
    void endDrag(Qt::DropAction result);

    // Whether the data is the payload of the drag running in this process.
    static bool isLiveDrag(const QMimeData *data);
    static bool dragRunning();

    void takeDroppedItems(QGraphicsSceneDragDropEvent *event);
    void addItemAt(ConnectableItem *item, QPointF position);
    void selectAllOfSegment(SEGINTERFACES *descriptor);
    void selectAllBlocks();
    void deselectAll();
    QRectF selectionBoundingRect() const;
    void renderSelection(QPixmap *pixmap, QRectF r);
    // The block items of the scene, newest first as the scene orders them;
    // kept by the items themselves as they enter and leave.
    QList<ConnectableItem *> connectableItems() const { return blockItems; }
    void blockEntered(ConnectableItem *item)
    {
        blockItems.prepend(item);
        blocksChanged();
    }
    void blockLeft(ConnectableItem *item)
    {
        blockItems.removeOne(item);
        blocksChanged();
    }
    // A block came, went, moved or changed its size.
    void blocksChanged() { ++blockGeneration; }

    virtual void releaseItem(ConnectableItem *item) = 0;
    // Runs when a drag starts here, before any block leaves the scene.
    virtual void dragStarting() {}
    // Runs when the blocks of a drag that was not dropped are back in place.
    virtual void dragReturned() {}

    SchemeHost *host() const { return schemeHost; }
    const QList<DragRecord> &draggedItems() const { return dragList; }

    bool dragFromHere = false;
    QList<DragRecord> dragList;
    QWidget *window;
    bool isScheme = false;
    int gridX = 0;
    int gridY = 0;
    quint64 blockGeneration = 0;

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override { Q_UNUSED(event); }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
private:
    SchemeHost *schemeHost;
    QList<ConnectableItem *> blockItems;
};

inline constexpr const char *dragMimeType = "application/itempointer";
