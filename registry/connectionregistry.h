#pragma once
// The connection registry: makes and breaks the Qt connections between rows of
// two descriptors, keeps one record per live connection, and joins system rows
// by equal keys.

#include <QList>
#include <QObject>

#include "plugincontract.h"

// One live connection from a signal row of the sender to a slot row of the
// receiver. The record of a paired connection stands for its answer connection too.
struct ConnectionRecord {
    SEGINTERFACES *sender = nullptr;
    const SOCKETINFO *signal = nullptr;
    SEGINTERFACES *receiver = nullptr;
    const SOCKETINFO *slot = nullptr;

    bool operator==(const ConnectionRecord &other) const = default;
};

class ConnectionRegistry : public QObject {
    Q_OBJECT

public:
    // window receives "disconnectUndoable" requests; interfaces is the host's
    // list of all descriptors, read by the passes by key.
    ConnectionRegistry(QObject *window, InterfaceList *interfaces, QObject *parent = nullptr);

    bool connectSockets(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                        const SOCKETINFO *slot);
    bool connectSocketsAt(SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver, int slotIndex);
    bool disconnectSockets(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                           const SOCKETINFO *slot);
    bool disconnectSocketsAt(SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver, int slotIndex);

    // Whether the two rows are joined, in either order of the arguments.
    bool isConnectedAt(SEGINTERFACES *a, int indexA, SEGINTERFACES *b, int indexB) const;

    QList<ConnectionRecord> connectionsOf(SEGINTERFACES *iface, const SOCKETINFO *row) const;
    QList<ConnectionRecord> connectionsAt(SEGINTERFACES *iface, int index) const;

    // Asks the window to break, undoably, every connection of a row.
    void requestDisconnect(SEGINTERFACES *iface, const SOCKETINFO *row);
    // requestDisconnect for every drawn row of an interface and of those it owns.
    void disconnectInterface(SEGINTERFACES *iface);

    void autoConnectSignalsByName(SEGINTERFACES *iface);
    void autoConnectSlotsByName(SEGINTERFACES *iface);
    void autoConnectAll();

    const QList<ConnectionRecord> &records() const { return recordList; }
    QObject *window() const { return hostWindow; }

    static bool isSignalRow(const SOCKETINFO *row);
    // Row at index of an interface's table; null when out of range.
    static const SOCKETINFO *rowAt(const SEGINTERFACES *iface, int index);
    // Index of a row in an interface's table; -1 when it is not one of its rows.
    static int indexOfRow(const SEGINTERFACES *iface, const SOCKETINFO *row);

private:
    QObject *hostWindow;
    InterfaceList *allInterfaces;
    QList<ConnectionRecord> recordList;
    // The Qt connections of each record (same index): a row pair with the same
    // signatures as another pair between the same objects is still broken alone.
    struct Handles {
        QMetaObject::Connection main, answer;
    };
    QList<Handles> handles;
};
