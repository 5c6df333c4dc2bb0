#pragma once
// The scheme editor's undo commands. Each one records a step already carried
// out by its pusher: while it is pushed (pushing set) its redo does nothing.

#include <QList>
#include <QPointF>
#include <QUndoCommand>

#include "connectionline.h"
#include "plugincontract.h"

class ConnectableItem;
class ConnectionLine;
class ConnectionPlug;
class ConnectionRegistry;
class SchemeHost;

class undoData : public QUndoCommand {
public:
    ConnectableItem *item = nullptr;
    SchemeHost *window = nullptr;
    bool pushing = false;
};

class undoChangeGrid : public undoData {
public:
    undoChangeGrid(SchemeHost *window, int oldStep);
    void undo() override;
    void redo() override;
    int oldStep;
    int newStep = 0;
    // Lines shaped by hand before the change; a new grid routes them afresh,
    // undo puts their shapes back.
    QList<LineShape> shapes;
};

// Showing or hiding a plug moves the plugs below it and routes the block's
// lines afresh; undo puts back the shapes of those shaped by hand.
class undoPlugData : public undoData {
public:
    undoPlugData(ConnectableItem *item, const SOCKETINFO *socket);
    void setHidden(bool hidden);
    // setHidden, then the hand-shaped lines as they ran before the command.
    void undoTo(bool hidden);
    const SOCKETINFO *socket;
    QList<LineShape> shapes;
};

class undoShowPlug : public undoPlugData {
public:
    undoShowPlug(ConnectableItem *item, const SOCKETINFO *socket);
    void undo() override;
    void redo() override;
};

class undoHidePlug : public undoPlugData {
public:
    undoHidePlug(ConnectableItem *item, const SOCKETINFO *socket);
    void undo() override;
    void redo() override;
};

// Fields shared by the two line commands.
class undoLineData : public undoData {
public:
    undoLineData(SchemeHost *window, ConnectionLine *line);
    void rerouteLine();
    void restoreAlong(const QList<QPointF> &corners);
    ConnectionLine *line;
    ConnectionPlug *senderPlug;
    ConnectionPlug *receiverPlug;
    SEGINTERFACES *sender;
    SEGINTERFACES *receiver;
    bool wasEdited;
};

class undoRetrace : public undoLineData {
public:
    undoRetrace(SchemeHost *window, ConnectionLine *line);
    void undo() override;
    void redo() override;
    QList<QPointF> points;
};

class undoEditConnector : public undoLineData {
public:
    undoEditConnector(SchemeHost *window, ConnectionLine *line);
    void undo() override;
    void redo() override;
    QList<QPointF> oldPoints;
    QList<QPointF> newPoints;
};

class undoConnect : public undoData {
public:
    undoConnect(SchemeHost *window, SEGINTERFACES *sender, const SOCKETINFO *signalSocket, SEGINTERFACES *receiver,
                const SOCKETINFO *slotSocket, bool join = true);
    void undo() override;
    void redo() override;
    void join();
    void part();
    SEGINTERFACES *sender;
    SEGINTERFACES *receiver;
    const SOCKETINFO *signalSocket;
    const SOCKETINFO *slotSocket;
    ConnectionRegistry *registry;
    bool joins;
    // The line's shape when it was shaped by hand: a join puts it back.
    QList<LineShape> shapes;
};

class undoDisconnect : public undoConnect {
public:
    undoDisconnect(SchemeHost *window, SEGINTERFACES *sender, const SOCKETINFO *signalSocket,
                   SEGINTERFACES *receiver, const SOCKETINFO *slotSocket);
};

class undoConnectByInt : public undoData {
public:
    undoConnectByInt(SchemeHost *window, SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver,
                     int slotIndex, bool join = true);
    void undo() override;
    void redo() override;
    int id() const override { return joins ? 2 : 3; }
    void join();
    void part();
    SEGINTERFACES *sender;
    SEGINTERFACES *receiver;
    int signalIndex;
    int slotIndex;
    ConnectionRegistry *registry;
    bool joins;
};

class undoDisconnectByInt : public undoConnectByInt {
public:
    undoDisconnectByInt(SchemeHost *window, SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver,
                        int slotIndex);
};

class undoMoveOnScheme : public undoData {
public:
    undoMoveOnScheme(SchemeHost *window, ConnectableItem *item, QPointF oldPos);
    void undo() override;
    void redo() override;
    QPointF oldPos;
    QPointF newPos;
    // The hand-shaped lines before the move, put back by undo.
    QList<LineShape> shapes;
};

class undoMoveFromCollectionToScheme : public undoData {
public:
    undoMoveFromCollectionToScheme(SchemeHost *window, ConnectableItem *item);
    void undo() override;
    void redo() override;
    QPointF pos;
};

class undoMoveFromSchemeToCollection : public undoData {
public:
    undoMoveFromSchemeToCollection(SchemeHost *window, ConnectableItem *item, QPointF pos);
    void undo() override;
    void redo() override;
    QPointF pos;
};

// Pushes a command that records a step already taken.
void pushRecorded(QUndoStack *stack, undoData *command);
