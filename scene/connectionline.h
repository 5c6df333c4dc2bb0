#pragma once
// A drawn connection: an ordered list of orthogonal segments, from the slot
// plug to the signal plug, each with an arrowhead at its slot-side end.

#include <QGraphicsLineItem>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <array>

#include "plugincontract.h"

class ConnectableItem;
class ConnectionLine;
class ConnectionPlug;
class QGraphicsScene;

class ConnectionSegment : public QGraphicsLineItem {
public:
    enum { Type = QGraphicsItem::UserType + 2 };
    enum Kind { Middle = 0, SignalEnd = 1, SlotEnd = 2 };

    ConnectionSegment(QPointF first, QPointF second, ConnectionLine *line);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }
    QLineF segmentLine() const { return QGraphicsLineItem::line(); }
    void execSegmentMenu();

    ConnectionLine *line;
    QPolygonF arrow;
    int colour = Qt::blue;
    int kind = Middle;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
};

// The course of a line shaped by hand, kept by the steps that route it afresh
// so that their undo can put it back.
struct LineShape {
    SEGINTERFACES *sender;
    ConnectionPlug *senderPlug;
    SEGINTERFACES *receiver;
    ConnectionPlug *receiverPlug;
    QList<QPointF> points;
};

class ConnectionLine : public QObject {
    Q_OBJECT

public:
    // Routed from plug to plug; *ok tells whether a route was found.
    ConnectionLine(SEGINTERFACES *descFrom, SEGINTERFACES *descTo, ConnectionPlug *plugFrom,
                   ConnectionPlug *plugTo, bool *ok);
    // Along saved corner points.
    ConnectionLine(SEGINTERFACES *descFrom, SEGINTERFACES *descTo, ConnectionPlug *plugFrom,
                   ConnectionPlug *plugTo, bool *ok, const QList<QPointF> &points);
    ~ConnectionLine() override;

    void addToScene();
    QList<QPointF> points() const;
    bool isEndSegment(const ConnectionSegment *s) const;
    void highlight(bool on);
    // Ends a highlight left on, so a line going away leaves no plug marked.
    void unlight();
    QString endsText() const;

    static bool lineCrossesRect(QLineF l, QRectF r, int margin);
    bool segmentCrossesBlock(const ConnectionSegment *s, ConnectableItem *block) const;
    bool segmentCrossesAnyBlock(const ConnectionSegment *s) const;
    bool crossesBlock(ConnectableItem *block) const;
    bool crossesAnyBlock() const;

    // routing
    static int heading(QPointF a, QPointF b);
    QPointF route(int heading, QPointF start, QPointF target, bool first);
    QPointF nextStep(int heading, QPointF current, QPointF target);
    std::array<QPointF, 3> stepCandidates(int heading, QPointF current) const;
    bool isFreePoint(QPointF p) const;
    static bool samePoint(QPointF a, QPointF b);
    static QPointF noRoute();

    // editing
    void followSegment(ConnectionSegment *s);
    bool dragCollides(ConnectionSegment *s) const;
    void straighten(bool thorough);
    void mergeSegments();
    void tidy();
    void dropSegment(ConnectionSegment *s);

    ConnectionPlug *plugFrom;
    ConnectionPlug *plugTo;
    SEGINTERFACES *descFrom;
    SEGINTERFACES *descTo;
    QPointF savedP1;
    QPointF savedP2;
    QPointF dragPos;
    QList<ConnectionSegment *> segments;
    QList<QPointF> visited;
    QGraphicsScene *scene = nullptr;
    int gx = 0;
    int gy = 0;
    bool edited = false;
    bool inScene = false;
    bool lit = false;

public slots:
    void focusOnFrom();
    void focusOnTo();
    void reconnect();

private:
    void deleteSegment(int index);
    bool crossesAnyBlockRect(const QLineF &l, int margin) const;
    // Routing state: the blocks' rectangles taken once per pass, the visited
    // points hashed, and the area beyond which no route is sought.
    struct RouteArea;
    RouteArea *area = nullptr;
};
