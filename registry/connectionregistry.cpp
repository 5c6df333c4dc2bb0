/*
 * Makes and breaks Qt connections between rows of the socket tables of two descriptors. It keeps
 * one entry in recordList, and one at the same index in handles, for each connection made through
 * connectSockets. A row whose signature starts with '2', the prefix Qt's SIGNAL macro puts on
 * signatures, counts as a signal row; any other row counts as a slot row. The index methods turn
 * indices into rows through rowAt, and a bad index becomes a null row that the pointer methods
 * refuse. The by-key passes scan the host's interface list and join matching rows not yet joined,
 * while the disconnect passes hand each record to the host window's disconnectUndoable instead of
 * breaking it here.
 */
#include "connectionregistry.h"

#include <QSet>
#include <cstring>

// Neither pointer is owned. With a null interface list, the by-key passes do nothing and
// disconnectInterface visits only the interface it is given.
ConnectionRegistry::ConnectionRegistry(QObject *window, InterfaceList *interfaces, QObject *parent)
    : QObject(parent), hostWindow(window), allInterfaces(interfaces)
{
}

bool ConnectionRegistry::isSignalRow(const SOCKETINFO *row)
{
    // A null row, or one without a signature, counts as a slot row, so callers that must tell the
    // two apart also test the signature, as connectSlotsByName does.
    return row && row->signature && row->signature[0] == '2';
}

const SOCKETINFO *ConnectionRegistry::rowAt(const SEGINTERFACES *iface, int index)
{
    // The cast to uint32_t comes after the negative test, so the comparison with socketCount is
    // unsigned; with 4 rows, index 3 gives the last row and 4 or -1 gives null.
    if (!iface || !iface->sockets || index < 0 || uint32_t(index) >= iface->socketCount)
        return nullptr;
    return iface->sockets + index;
}

int ConnectionRegistry::indexOfRow(const SEGINTERFACES *iface, const SOCKETINFO *row)
{
    // The pointer is tested against this interface's own array, so a row of another table gets -1
    // even if its contents are equal.
    if (!iface || !iface->sockets || !row || row < iface->sockets || row >= iface->sockets + iface->socketCount)
        return -1;
    return int(row - iface->sockets);
}

namespace {

// The answer row of a paired row: the next row of the same table.
const SOCKETINFO *answerRow(const SEGINTERFACES *iface, const SOCKETINFO *row)
{
    const int i = ConnectionRegistry::indexOfRow(iface, row);
    // For the last row of a table, rowAt is asked for index socketCount and returns null, so that
    // row has no answer row.
    return i < 0 ? nullptr : ConnectionRegistry::rowAt(iface, i + 1);
}

bool joinable(const SEGINTERFACES *sender, const SOCKETINFO *signal, const SEGINTERFACES *receiver,
              const SOCKETINFO *slot)
{
    // Only null checks are made here; whether the signatures fit is left to QObject::connect.
    return sender && receiver && signal && slot && sender->object && receiver->object && signal->signature &&
           slot->signature;
}

bool sameKey(const SOCKETINFO *a, const SOCKETINFO *b)
{
    // Rows without a key never match, not even each other.
    return a->key && b->key && std::strcmp(a->key, b->key) == 0;
}

} // namespace

bool ConnectionRegistry::connectSockets(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                                        const SOCKETINFO *slot)
{
    if (!joinable(sender, signal, receiver, slot))
        return false;
    // The signal row chooses the connection type, and the answer connection reuses it.
    const auto type = Qt::ConnectionType(signal->connectionType);
    Handles made;
    made.main = QObject::connect(sender->object, signal->signature, receiver->object, slot->signature, type);
    if (!made.main)
        return false;
    // The answer runs the other way: from the row after the slot in the receiver's table to the
    // row after the signal in the sender's table. For example, signal 2 of the sender and slot 5
    // of the receiver give an answer from receiver row 6 to sender row 3.
    if (signal->paired) {
        const SOCKETINFO *answerSignal = answerRow(receiver, slot);
        const SOCKETINFO *answerSlot = answerRow(sender, signal);
        if (answerSignal && answerSlot && answerSignal->signature && answerSlot->signature)
            made.answer = QObject::connect(receiver->object, answerSignal->signature, sender->object,
                                           answerSlot->signature, type);
        // When the answer cannot be made, the main connection is undone, so no half-made pair is
        // recorded and the call fails.
        if (!made.answer) {
            QObject::disconnect(made.main);
            return false;
        }
    }
    // Both lists grow together so that one index names a record and its handles. A second call
    // with the same four pointers adds a second record and a second Qt connection.
    recordList.append({sender, signal, receiver, slot});
    handles.append(made);
    return true;
}

bool ConnectionRegistry::connectSocketsAt(SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver,
                                          int slotIndex)
{
    // An index out of range becomes a null row, which joinable rejects, so the call returns false.
    return connectSockets(sender, rowAt(sender, signalIndex), receiver, rowAt(receiver, slotIndex));
}

bool ConnectionRegistry::disconnectSockets(SEGINTERFACES *sender, const SOCKETINFO *signal,
                                           SEGINTERFACES *receiver, const SOCKETINFO *slot)
{
    if (!joinable(sender, signal, receiver, slot))
        return false;
    // The record is matched by all four pointers, so other rows that carry the same signatures are
    // not taken for this one. When there are duplicates, the first record is found.
    const int at = recordList.indexOf(ConnectionRecord{sender, signal, receiver, slot});
    if (at < 0) {
        // Not made here: break it by its signatures as Qt knows it.
        return QObject::disconnect(sender->object, signal->signature, receiver->object, slot->signature);
    }
    // If Qt reports the main handle already broken, the record stays and false is returned.
    if (!QObject::disconnect(handles.at(at).main))
        return false;
    // Only paired connections hold a valid answer handle, and the answer's result is not checked.
    if (handles.at(at).answer)
        QObject::disconnect(handles.at(at).answer);
    recordList.removeAt(at);
    handles.removeAt(at);
    return true;
}

bool ConnectionRegistry::disconnectSocketsAt(SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver,
                                             int slotIndex)
{
    return disconnectSockets(sender, rowAt(sender, signalIndex), receiver, rowAt(receiver, slotIndex));
}

bool ConnectionRegistry::isConnectedAt(SEGINTERFACES *a, int indexA, SEGINTERFACES *b, int indexB) const
{
    const SOCKETINFO *rowA = rowAt(a, indexA);
    const SOCKETINFO *rowB = rowAt(b, indexB);
    if (!rowA || !rowB)
        return false;
    // Whichever row is a signal row takes the sender place, so the arguments may come in either
    // order. Two slot rows give false, and two signal rows make rowA the signal.
    ConnectionRecord candidate;
    if (isSignalRow(rowA))
        candidate = {a, rowA, b, rowB};
    else if (isSignalRow(rowB))
        candidate = {b, rowB, a, rowA};
    else
        return false;
    for (auto it = recordList.crbegin(); it != recordList.crend(); ++it)
        if (*it == candidate)
            return true;
    return false;
}

QList<ConnectionRecord> ConnectionRegistry::connectionsOf(SEGINTERFACES *iface, const SOCKETINFO *row) const
{
    QList<ConnectionRecord> result;
    if (!row)
        return result;
    const bool signal = isSignalRow(row);
    for (const ConnectionRecord &r : recordList) {
        // A signal row is looked for on the sender side of each record and any other row on the
        // receiver side; results keep the order in which the records were made.
        if (signal ? (r.sender == iface && r.signal == row) : (r.receiver == iface && r.slot == row))
            result.append(r);
    }
    return result;
}

QList<ConnectionRecord> ConnectionRegistry::connectionsAt(SEGINTERFACES *iface, int index) const
{
    return connectionsOf(iface, rowAt(iface, index));
}

void ConnectionRegistry::requestDisconnect(SEGINTERFACES *iface, const SOCKETINFO *row)
{
    // The loop walks a copy, so calls into the window that change recordList do not disturb it.
    const QList<ConnectionRecord> snapshot = recordList;
    for (const ConnectionRecord &r : snapshot) {
        // The row is matched on either side, so both its outgoing and incoming connections are
        // requested, one synchronous call by name for each matching record.
        if ((r.sender == iface && r.signal == row) || (r.receiver == iface && r.slot == row))
            QMetaObject::invokeMethod(hostWindow, "disconnectUndoable", Qt::DirectConnection,
                                      Q_ARG(SEGINTERFACES *, r.sender), Q_ARG(const SOCKETINFO *, r.signal),
                                      Q_ARG(SEGINTERFACES *, r.receiver), Q_ARG(const SOCKETINFO *, r.slot));
    }
}

void ConnectionRegistry::disconnectInterface(SEGINTERFACES *iface)
{
    if (!iface)
        return;
    QSet<SEGINTERFACES *> visited;
    QList<SEGINTERFACES *> pending{iface};
    // Owned interfaces are visited depth first, each once even if owners form a loop.
    while (!pending.isEmpty()) {
        // Owned interfaces are handled after their owner.
        SEGINTERFACES *current = pending.takeFirst();
        if (visited.contains(current))
            continue;
        visited.insert(current);
        // Only rows with a caption are requested here; these are the rows ConnectableItem turns
        // into plugs.
        for (uint32_t i = 0; current->sockets && i < current->socketCount; ++i)
            if (current->sockets[i].caption)
                requestDisconnect(current, current->sockets + i);
        QList<SEGINTERFACES *> owned;
        // A fresh copy is taken at each step, so the search for owned interfaces sees the list as
        // it stands after the requests just made.
        const InterfaceList snapshot = allInterfaces ? *allInterfaces : InterfaceList();
        for (SEGINTERFACES *other : snapshot)
            if (other->owner == current && !visited.contains(other))
                owned.append(other);
        // Putting the owned interfaces in front makes the walk depth first; if A owns B and C and
        // B owns D, the order is A, B, D, C.
        pending = owned + pending;
    }
}

void ConnectionRegistry::autoConnectSignalsByName(SEGINTERFACES *x)
{
    if (!x || !x->sockets || !allInterfaces)
        return;
    for (uint32_t a = 0; a < x->socketCount; ++a) {
        const SOCKETINFO *row = x->sockets + a;
        // Only signal rows that have a key and no caption are joined by name.
        if (row->caption || !isSignalRow(row) || !row->key)
            continue;
        // The list is copied for each row, so connections made in the loop cannot disturb the
        // walk.
        const InterfaceList snapshot = *allInterfaces;
        for (SEGINTERFACES *y : snapshot) {
            // Interfaces on the same object as x, x included, are skipped, so an object is never
            // joined to itself by key.
            if (y->object == x->object || !y->sockets)
                continue;
            for (uint32_t i = 0; i < y->socketCount; ++i) {
                const SOCKETINFO *other = y->sockets + i;
                if (!other->signature || isSignalRow(other) || !sameKey(row, other))
                    continue;
                // The slot row is passed first here; isConnectedAt puts the signal in the sender
                // place itself, so an existing join is not made twice.
                if (!isConnectedAt(y, int(i), x, int(a)))
                    connectSocketsAt(x, int(a), y, int(i));
            }
        }
    }
}

namespace {

void connectSlotsByName(ConnectionRegistry *registry, InterfaceList *all, SEGINTERFACES *x,
                        QSet<SEGINTERFACES *> &visiting)
{
    // visiting holds the interfaces on the current recursion path, so an ownership loop stops the
    // recursion. An entry is removed on the way out, so an interface reached again by another path
    // is scanned again.
    if (!x || !x->sockets || !all || visiting.contains(x))
        return;
    visiting.insert(x);
    for (uint32_t a = 0; a < x->socketCount; ++a) {
        const SOCKETINFO *row = x->sockets + a;
        if (row->caption || !row->signature || ConnectionRegistry::isSignalRow(row) || !row->key)
            continue;
        const InterfaceList snapshot = *all;
        for (SEGINTERFACES *y : snapshot) {
            if (y->object == x->object)
                continue;
            for (uint32_t i = 0; y->sockets && i < y->socketCount; ++i) {
                const SOCKETINFO *other = y->sockets + i;
                if (!ConnectionRegistry::isSignalRow(other) || !sameKey(row, other))
                    continue;
                if (!registry->isConnectedAt(y, int(i), x, int(a)))
                    registry->connectSocketsAt(y, int(i), x, int(a));
            }
            // This test sits inside the loop over x's rows, so interfaces owned by x are reached
            // only through a row of x that passed the filter above, once for each such row.
            if (y->owner == x)
                connectSlotsByName(registry, all, y, visiting);
        }
    }
    visiting.remove(x);
}

} // namespace

void ConnectionRegistry::autoConnectSlotsByName(SEGINTERFACES *x)
{
    QSet<SEGINTERFACES *> visiting;
    // Each call starts with an empty set, so no path state is carried over from a previous call.
    connectSlotsByName(this, allInterfaces, x, visiting);
}

void ConnectionRegistry::autoConnectAll()
{
    if (!allInterfaces)
        return;
    // Only the signal pass runs, once for each interface in a copy of the list.
    const InterfaceList snapshot = *allInterfaces;
    for (SEGINTERFACES *x : snapshot)
        autoConnectSignalsByName(x);
}
