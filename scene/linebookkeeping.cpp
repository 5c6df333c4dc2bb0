// The scheme scene's lines: one drawn line per registered connection between
// two plugs on the scheme, drawn, found, redrawn and removed to match the registry.

#include <QApplication>
#include <QCursor>

#include "connectableitem.h"
#include "connectionline.h"
#include "connectionplug.h"
#include "connectionregistry.h"
#include "mainscene.h"
#include "schemehost.h"

ConnectableItem *MainScene::blockOf(const SEGINTERFACES *descriptor)
{
    if (!descriptor)
        return nullptr;
    // An owned descriptor is drawn on its owner's block, so its owner's item is returned instead
    // of its own. A null descriptor gives null.
    return descriptor->owner ? descriptor->owner->item : descriptor->item;
}

void MainScene::deleteLine(ConnectionLine *line)
{
    // The line is unlit and dropped from lines before it is deleted, so no later scan of lines
    // meets a deleted pointer.
    line->unlight();
    lines.removeAll(line);
    delete line;
}

ConnectionLine *MainScene::connectPlugs(SEGINTERFACES *sender, SEGINTERFACES *receiver, ConnectionPlug *senderPlug,
                                        ConnectionPlug *receiverPlug)
{
    // An end that is not on the scheme has no picture; the connection itself stays.
    if (!senderPlug || !receiverPlug || senderPlug->scene() != this || receiverPlug->scene() != this)
        return nullptr;
    // A line with the same four ends already exists, so it is returned rather than drawn twice.
    // This lets callers draw the same connection from either of its ends.
    if (ConnectionLine *drawn = findDrawnLine(sender, receiver, senderPlug, receiverPlug))
        return drawn;
    bool ok = false;
    auto *line = new ConnectionLine(sender, receiver, senderPlug, receiverPlug, &ok);
    // ok reports whether a route was found. On failure the line is discarded and the message is
    // queued, so it shows after the current handling ends.
    if (!ok) {
        delete line;
        QMetaObject::invokeMethod(this, "errMess", Qt::QueuedConnection,
                                  Q_ARG(QString, tr("Нет возможности соединить объекты.\nПопробуйте перенести один "
                                                    "из объектов в другое место схемы.")));
        return nullptr;
    }
    lines.append(line);
    line->addToScene();
    return line;
}

ConnectionLine *MainScene::restoreLine(SEGINTERFACES *sender, ConnectionPlug *senderPlug, SEGINTERFACES *receiver,
                                       ConnectionPlug *receiverPlug, const QList<QPointF> &corners)
{
    if (!senderPlug || !receiverPlug || senderPlug->scene() != this || receiverPlug->scene() != this)
        return nullptr;
    // A saved line without a segment cannot be shown or edited: it is routed afresh.
    if (corners.size() < 2)
        return connectPlugs(sender, receiver, senderPlug, receiverPlug);
    // ok is not checked here: the saved corners give the shape, and the line is kept as it is.
    bool ok = false;
    auto *line = new ConnectionLine(sender, receiver, senderPlug, receiverPlug, &ok, corners);
    lines.append(line);
    line->addToScene();
    return line;
}

ConnectionLine *MainScene::findDrawnLine(SEGINTERFACES *sender, SEGINTERFACES *receiver, ConnectionPlug *senderPlug,
                                         ConnectionPlug *receiverPlug) const
{
    for (ConnectionLine *line : lines)
        if (line->descFrom == sender && line->descTo == receiver && line->plugFrom == senderPlug &&
            line->plugTo == receiverPlug)
            return line;
    return nullptr;
}

ConnectionLine *MainScene::findLine(const SOCKETINFO *senderRow, const SOCKETINFO *receiverRow) const
{
    // Matches on rows only and returns the first such line.
    for (ConnectionLine *line : lines)
        if (line->plugFrom->row() == senderRow && line->plugTo->row() == receiverRow)
            return line;
    return nullptr;
}

void MainScene::removeLine(SEGINTERFACES *sender, const SOCKETINFO *senderRow, SEGINTERFACES *receiver,
                           const SOCKETINFO *receiverRow)
{
    // Removes only the first matching line, then stops.
    for (ConnectionLine *line : std::as_const(lines))
        if (line->plugFrom->row() == senderRow && line->plugTo->row() == receiverRow && line->descFrom == sender &&
            line->descTo == receiver) {
            deleteLine(line);
            return;
        }
}

ConnectionLine *MainScene::redrawLine(SEGINTERFACES *sender, ConnectionPlug *senderPlug, SEGINTERFACES *receiver,
                                      ConnectionPlug *receiverPlug)
{
    // The old line is removed first, so connectPlugs cannot find it and return it again, and a
    // fresh route is made.
    removeLine(sender, senderPlug->row(), receiver, receiverPlug->row());
    return connectPlugs(sender, receiver, senderPlug, receiverPlug);
}

ConnectionLine *MainScene::rerouteLine(ConnectionLine *line)
{
    // The ends are copied before redrawLine deletes the line they are read from.
    SEGINTERFACES *sender = line->descFrom, *receiver = line->descTo;
    ConnectionPlug *senderPlug = line->plugFrom, *receiverPlug = line->plugTo;
    return redrawLine(sender, senderPlug, receiver, receiverPlug);
}

void MainScene::rerouteLineUndoable(ConnectionLine *line)
{
    SchemeHost *h = host();
    // The host is given the line before it is replaced and pushes its pending undo entry after the
    // new line exists.
    h->prepareRetrace(line);
    rerouteLine(line);
    h->pushPendingUndo();
}

void MainScene::rerouteCrossingLines(ConnectableItem *item)
{
    // Walks a snapshot. The contains check skips lines that earlier reroutes have already deleted,
    // and replacement lines are not in the snapshot, so they are not rerouted again.
    const QList<ConnectionLine *> before = lines;
    for (ConnectionLine *line : before)
        if (lines.contains(line) && line->crossesBlock(item))
            rerouteLine(line);
}

void MainScene::drawConnectionsOf(SEGINTERFACES *descriptor, bool inputsToo)
{
    if ((!descriptor->item && !descriptor->owner) || descriptor->socketCount == 0)
        return;
    ConnectableItem *own = blockOf(descriptor);
    SchemeHost *h = host();
    if (!own || !h)
        return;
    for (uint32_t i = 0; i < descriptor->socketCount; ++i) {
        const SOCKETINFO *row = &descriptor->sockets[i];
        // Rows without a caption or key are skipped. Output rows are always drawn, input rows only
        // when inputsToo is set.
        if (!row->caption || !row->key || (!isSignalRow(row) && !inputsToo))
            continue;
        const QList<ConnectionRecord> records = h->connectionRegistry()->connectionsAt(descriptor, int(i));
        for (const ConnectionRecord &r : records) {
            if (isSignalRow(row)) {
                ConnectableItem *other = blockOf(r.receiver);
                // The far block may have no item, which gives a null plug; connectPlugs then draws
                // nothing for that connection.
                connectPlugs(descriptor, r.receiver, own->plugOf(row), other ? other->plugOf(r.slot) : nullptr);
            } else {
                ConnectableItem *other = blockOf(r.sender);
                connectPlugs(r.sender, descriptor, other ? other->plugOf(r.signal) : nullptr, own->plugOf(row));
            }
        }
    }
}

void MainScene::drawBlockConnections(ConnectableItem *item, bool inputsToo)
{
    drawConnectionsOf(item->descriptor(), inputsToo);
    // Descriptors owned by the item's descriptor are drawn too, since blockOf puts their rows on
    // this same block.
    if (SchemeHost *h = host())
        for (SEGINTERFACES *d : std::as_const(*h->interfaces()))
            if (d->owner == item->descriptor())
                drawConnectionsOf(d, inputsToo);
}

void MainScene::redrawConnections(ConnectableItem *item)
{
    removeConnections(item);
    drawBlockConnections(item, true);
}

void MainScene::redrawAllLines()
{
    // Drawing from the output side alone still reaches every connection whose two blocks are both
    // on the scheme.
    for (ConnectableItem *item : connectableItems())
        drawBlockConnections(item, false);
}

void MainScene::redrawAllConnections(bool) { redrawAllConnections(); }

void MainScene::redrawAllConnections()
{
    // The wait cursor is set and restored as a pair around the full rebuild.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    removeAllConnections();
    redrawAllLines();
    QApplication::restoreOverrideCursor();
}

void MainScene::removeAllConnections(bool) { removeAllConnections(); }

void MainScene::removeAllConnections()
{
    const QList<ConnectionLine *> all = lines;
    // The list is emptied first, then every line is unlit, and only then are all of them deleted.
    lines.clear();
    for (ConnectionLine *line : all)
        line->unlight();
    qDeleteAll(all);
}

void MainScene::removeConnections(ConnectableItem *item, bool) { removeConnections(item); }

void MainScene::removeConnections(ConnectableItem *item)
{
    const QList<ConnectionLine *> all = lines;
    // Any line with either end on a plug of this block is deleted.
    for (ConnectionLine *line : all)
        if (line->plugFrom->parentItem() == item || line->plugTo->parentItem() == item)
            deleteLine(line);
}

void MainScene::removeConnections(ConnectableItem *item, ConnectionPlug *plug)
{
    const QList<ConnectionLine *> all = lines;
    for (ConnectionLine *line : all)
        if ((line->plugFrom == plug || line->plugTo == plug) && plug->parentItem() == item)
            deleteLine(line);
}

void MainScene::routePendingLines()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    for (ConnectionLine *line : std::as_const(lines))
        if (!line->edited)
            line->tidy();
    QApplication::restoreOverrideCursor();
}

QList<LineShape> MainScene::handShapedLines() const
{
    QList<LineShape> shapes;
    for (ConnectionLine *line : lines)
        if (line->edited)
            shapes.append({line->descFrom, line->plugFrom, line->descTo, line->plugTo, line->points()});
    return shapes;
}

void MainScene::restoreHandShapes(const QList<LineShape> &shapes)
{
    for (const LineShape &s : shapes) {
        ConnectionLine *now = findDrawnLine(s.sender, s.receiver, s.senderPlug, s.receiverPlug);
        // A shape is restored only onto a line that still exists and still starts and ends at the
        // same points. Example: if a block has moved, an end differs and the shape is skipped.
        if (!now || s.points.size() < 2)
            continue;
        const QList<QPointF> current = now->points();
        if (current.size() < 2 || current.first() != s.points.first() || current.last() != s.points.last())
            continue;
        // A line that is already hand-shaped with exactly the saved points is left alone.
        if (now->edited && current == s.points)
            continue;
        removeLine(s.sender, s.senderPlug->row(), s.receiver, s.receiverPlug->row());
        restoreLine(s.sender, s.senderPlug, s.receiver, s.receiverPlug, s.points);
    }
}

void MainScene::highlightPlugLines(ConnectionPlug *plug, bool on)
{
    for (ConnectionLine *line : std::as_const(lines)) {
        if (line->plugFrom == plug) {
            // Both the lines at a plug and the plugs at their far ends light up together, and they
            // go dark together.
            line->plugTo->simulateHover(on);
            line->highlight(on);
        } else if (line->plugTo == plug) {
            line->plugFrom->simulateHover(on);
            line->highlight(on);
        }
    }
}
