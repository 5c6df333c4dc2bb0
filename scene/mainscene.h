#pragma once
// The scheme canvas: grid, snapping, free places, and the drawn connection lines.

#include <QPolygonF>
#include <QStringList>

#include "blockindex.h"
#include "connectionline.h"
#include "dragdropscene.h"

class ConnectionPlug;

class MainScene : public DragDropScene {
    Q_OBJECT

public:
    MainScene(SchemeHost *host, int x, int y, int width, int height, int gridX, int gridY);
    ~MainScene() override;

    void releaseItem(ConnectableItem *item) override;
    void dragStarting() override;
    void dragReturned() override;
    void placeItem(ConnectableItem *item);
    QList<ConnectableItem *> collidingItems(ConnectableItem *item);
    void restoreItem(ConnectableItem *item, QPointF position);
    void collectWidgetBlocks(bool removeFiles);
    void syncWidgetBlockSettings();
    static int snap(double coordinate, int step);

    // line bookkeeping
    ConnectionLine *connectPlugs(SEGINTERFACES *sender, SEGINTERFACES *receiver, ConnectionPlug *senderPlug,
                                 ConnectionPlug *receiverPlug);
    ConnectionLine *restoreLine(SEGINTERFACES *sender, ConnectionPlug *senderPlug, SEGINTERFACES *receiver,
                                ConnectionPlug *receiverPlug, const QList<QPointF> &corners);
    ConnectionLine *findDrawnLine(SEGINTERFACES *sender, SEGINTERFACES *receiver, ConnectionPlug *senderPlug,
                                  ConnectionPlug *receiverPlug) const;
    ConnectionLine *findLine(const SOCKETINFO *senderRow, const SOCKETINFO *receiverRow) const;
    void removeLine(SEGINTERFACES *sender, const SOCKETINFO *senderRow, SEGINTERFACES *receiver,
                    const SOCKETINFO *receiverRow);
    ConnectionLine *redrawLine(SEGINTERFACES *sender, ConnectionPlug *senderPlug, SEGINTERFACES *receiver,
                               ConnectionPlug *receiverPlug);
    ConnectionLine *rerouteLine(ConnectionLine *line);
    void rerouteLineUndoable(ConnectionLine *line);
    void rerouteCrossingLines(ConnectableItem *item);
    void drawConnectionsOf(SEGINTERFACES *descriptor, bool inputsToo);
    void redrawAllLines();
    void routePendingLines();
    void highlightPlugLines(ConnectionPlug *plug, bool on);
    // The lines shaped by hand, as they run now.
    QList<LineShape> handShapedLines() const;
    // Gives each recorded line its shape back where its plugs stand where they
    // stood when it was recorded; lines whose ends moved keep their route.
    void restoreHandShapes(const QList<LineShape> &shapes);
    // The hand-shaped lines as they ran when the last drag from here started.
    const QList<LineShape> &shapesBeforeDrag() const { return shapesAtDrag; }
    // The lines of a block item's own rows and of the rows of the descriptors it owns.
    void drawBlockConnections(ConnectableItem *item, bool inputsToo);
    const QList<ConnectionLine *> &connectionLines() const { return lines; }
    // The block item that shows a descriptor's rows.
    static ConnectableItem *blockOf(const SEGINTERFACES *descriptor);
    // The blocks' rectangles as they stand now, built again after a change.
    const BlockIndex &blockIndex();

public slots:
    void centerToPlug(ConnectionPlug *plug);
    void changeGrid(int gx, int gy);
    void ensureLineEnd(QPointF point);
    void errMess(QString text);
    void removeAllConnectableItems();
    void redrawAllConnections(bool keepedited);
    void redrawAllConnections();
    void redrawConnections(ConnectableItem *item);
    void removeAllConnections(bool keepedited);
    void removeAllConnections();
    void removeConnections(ConnectableItem *item, bool keepedited);
    void removeConnections(ConnectableItem *item);
    void removeConnections(ConnectableItem *item, ConnectionPlug *plug);

protected:
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private slots:
    // Shows the warnings collected since the last call, each text once; waits
    // while a drag runs.
    void showPendingMessages();

private:
    void deleteLine(ConnectionLine *line);

    QList<ConnectionLine *> lines;
    QStringList pendingMessages;
    bool messagesScheduled = false;
    BlockIndex blocks;
    quint64 indexedGeneration = ~quint64(0);
    QPolygonF gridTile;
    QPoint gridTileStep;
    // Where in the view the last line end was made visible.
    QPoint lineEndInView{-1, -1};
    QList<LineShape> shapesAtDrag;
};
