/*
 * Draws one row of a block as an arrow-shaped plug that is a child item of the block, found
 * through its row pointer and index, and shows a ConnectorLabel caption next to it. Mouse press,
 * move and release on a plug drive a plug drag that draws a provisional line and tracks a target
 * plug. The fields from shaftY to headBottomY give the arrow's shape, and bounding is what
 * boundingRect reports.
 */
#pragma once
// The drawn end of one captioned row of a block, and the boxed caption it
// shows while hovered or offered as a target of a plug drag.

#include <QGraphicsItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>

#include "plugincontract.h"

class ConnectableItem;
class ConnectorLabel;
class QGraphicsLineItem;

class ConnectionPlug : public QGraphicsItem {
public:
    // Qt's type() and qgraphicsitem_cast use this value to tell plugs apart from other items, so
    // it must differ from the other custom item types in the scene.
    enum { Type = QGraphicsItem::UserType + 3 };

    ConnectionPlug(QGraphicsItem *parent, SOCKETINFO *row, uint index);
    ~ConnectionPlug() override;

    // The stored rectangle is returned as it is, so any change to the arrow's shape must also
    // update bounding, after a prepareGeometryChange call as Qt requires.
    QRectF boundingRect() const override { return bounding; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    void updateGeometry();
    void readGrid();
    void simulateHover(bool on);
    QString labelText() const;
    void markCandidates(const char *key);
    void markAsCandidate(ConnectableItem *source, const char *key, bool sourceIsOutput);
    bool findTarget(QPointF scenePoint);
    void execPlugMenu();

    SOCKETINFO *row() const { return socket; }
    bool isOutput() const;
    ConnectableItem *block() const;
    // The arrow tip in scene coordinates: where a line ends.
    QPointF plugPoint() const;
    bool isShown() const { return shown; }
    bool isHighlighted() const { return highlighted; }
    bool hasLabel() const { return label != nullptr; }

    uint index = 0;
    bool shown = true;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void showLabel(bool atRight);
    void unmark();
    void removeProvisionalLine();

    // The shaft sits at half the head's height: 4.33 is half of 8.66, so the line meets the middle
    // of the arrow head.
    double shaftY = 4.33;
    double shaftFromX = 0;
    double tipX = 0;
    double headX = 0;
    double headTopY = 0;
    double headBottomY = 8.66;
    SOCKETINFO *socket;
    int gx = 0;
    int gy = 0;
    QRectF bounding;
    int bodyWidth = 0;
    bool highlighted = false;
    QPointF start;
    QPointF current;
    // It starts out null, and removeProvisionalLine exists to take it away again once the drag
    // ends.
    QGraphicsLineItem *provisionalLine = nullptr;
    ConnectionPlug *target = nullptr;
    ConnectorLabel *label = nullptr;
    bool marked = false;
};

class ConnectorLabel : public QGraphicsRectItem {
public:
    ConnectorLabel(bool atRight, QGraphicsItem *parent, const QString &text);
    ~ConnectorLabel() override;

    bool atRight;
    QGraphicsSimpleTextItem textItem;
};

// A null row or a null signature counts as not a signal row, so such rows fall on the input side
// wherever rows are split by this test.
inline bool isSignalRow(const SOCKETINFO *row) { return row && row->signature && row->signature[0] == '2'; }
