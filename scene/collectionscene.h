#pragma once
// The palette: block items of every instance not on the scheme, shown by
// group tab and laid out in rows by plug-in.

#include "dragdropscene.h"

class CollectionScene : public DragDropScene {
    Q_OBJECT

public:
    CollectionScene(SchemeHost *host, int x, int y, int width, int height);

    void releaseItem(ConnectableItem *item) override;
    static bool itemLessThan(ConnectableItem *a, ConnectableItem *b);

public slots:
    void removeConnections(ConnectableItem *) {}
    void makeGroupVisible(int);
    void arrangeItems();

protected:
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
};
