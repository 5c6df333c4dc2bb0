// The pushers: every editing step on the scheme recorded on the host's undo stack.

#include "schemehost.h"

#include <QGraphicsView>
#include <QUndoStack>

#include "collectionscene.h"
#include "connectableitem.h"
#include "connectionline.h"
#include "connectionplug.h"
#include "connectionregistry.h"
#include "ioselector.h"
#include "mainscene.h"
#include "undocommands.h"

// Records each editing step on the scheme as an undo command, then carries the step out: joins and
// partings through the connection registry, block moves through the two scenes. Every command
// reaches the host's stack by way of pushCommand, and the host supplies the registry, the stack
// and the grid through its virtual calls. Line edits take two stages: at most one command waits in
// pendingUndo until it is pushed or deleted, and the destructor deletes any left over.
// leavingShapes is filled only while a block leaves the scheme, so that disconnectUndoable, called
// meanwhile, can still find a line's hand-made course.
SchemeHost::~SchemeHost() { delete pendingUndo; }

void SchemeHost::pushCommand(undoData *command) { pushRecorded(undoStackPtr(), command); }

bool SchemeHost::connectUndoable(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                                 const SOCKETINFO *slot)
{
    // The command is recorded before the registry joins the rows and stays recorded whatever
    // connectSockets returns; the registry's answer is the result.
    pushCommand(new undoConnect(this, sender, signal, receiver, slot));
    return connectionRegistry()->connectSockets(sender, signal, receiver, slot);
}

bool SchemeHost::disconnectUndoable(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                                    const SOCKETINFO *slot)
{
    auto *command = new undoDisconnect(this, sender, signal, receiver, slot);
    if (schemeScene)
        for (const LineShape &s : schemeScene->handShapedLines() + leavingShapes)
            if (s.sender == sender && s.receiver == receiver && s.senderPlug->row() == signal &&
                s.receiverPlug->row() == slot) {
                // Only the first match on both blocks and both rows is kept; the scene's
                // hand-shaped lines come before leavingShapes in the joined list, so a line still
                // on the scene wins.
                command->shapes = {s};
                break;
            }
    pushCommand(command);
    return connectionRegistry()->disconnectSockets(sender, signal, receiver, slot);
}

bool SchemeHost::connectByIntUndoable(SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver, int slotIndex)
{
    pushCommand(new undoConnectByInt(this, sender, signalIndex, receiver, slotIndex));
    return connectionRegistry()->connectSocketsAt(sender, signalIndex, receiver, slotIndex);
}

bool SchemeHost::disconnectByIntUndoable(SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver,
                                         int slotIndex)
{
    pushCommand(new undoDisconnectByInt(this, sender, signalIndex, receiver, slotIndex));
    return connectionRegistry()->disconnectSocketsAt(sender, signalIndex, receiver, slotIndex);
}

void SchemeHost::pushShowPlug(ConnectableItem *item, const SOCKETINFO *row) { pushCommand(new undoShowPlug(item, row)); }

void SchemeHost::pushHidePlug(ConnectableItem *item, const SOCKETINFO *row) { pushCommand(new undoHidePlug(item, row)); }

// A prepared line command waits in pendingUndo until it is pushed once; one
// that is replaced or dropped before that is deleted.
void SchemeHost::prepareRetrace(ConnectionLine *line)
{
    // A command prepared earlier and never pushed is deleted here; deleting a null pointer does
    // nothing.
    delete pendingUndo;
    pendingUndo = new undoRetrace(this, line);
}

void SchemeHost::prepareLineEdit(ConnectionLine *line)
{
    delete pendingUndo;
    pendingUndo = new undoEditConnector(this, line);
}

void SchemeHost::pushPendingUndo()
{
    if (!pendingUndo)
        return;
    undoData *command = pendingUndo;
    // Cleared before the push, so that a later prepare, drop or the destructor never deletes a
    // command already handed on.
    pendingUndo = nullptr;
    pushCommand(command);
}

void SchemeHost::commitLineEdit()
{
    // Only an edit command is finished here; when a retrace or nothing waits, the call does
    // nothing and a retrace stays pending.
    auto *edit = dynamic_cast<undoEditConnector *>(pendingUndo);
    if (!edit)
        return;
    // The line may have been replaced while the command waited: it is found
    // again by its rows.
    if (ConnectionLine *line = schemeScene->findDrawnLine(edit->sender, edit->receiver, edit->senderPlug,
                                                           edit->receiverPlug))
        edit->newPoints = line->points();
    // When no drawn line matches, newPoints keeps what it held and the command is pushed all the
    // same.
    pushPendingUndo();
}

void SchemeHost::dropPendingUndo()
{
    delete pendingUndo;
    pendingUndo = nullptr;
}

void SchemeHost::gridStepChosen(int index)
{
    // The old step is read before applyGridStep and the new one after it, read back from the host
    // rather than taken from the sum.
    auto *command = new undoChangeGrid(this, currentGridStep());
    applyGridStep(index * 10 + 10);
    command->newStep = currentGridStep();
    pushCommand(command);
    schemeChanged(true);
}

void SchemeHost::moveFromCollectionToScheme(ConnectableItem *item, QPointF position, bool findPlace, bool undoable)
{
    undoMoveFromCollectionToScheme *command = undoable ? new undoMoveFromCollectionToScheme(this, item) : nullptr;
    if (item->scene() == collectionScene)
        collectionScene->releaseItem(item);
    schemeScene->addItemAt(item, position);
    item->putOnScheme(true);
    if (findPlace)
        schemeScene->placeItem(item);
    if (command) {
        // Taken after placeItem may have moved the item, so the command holds where it ended up.
        command->pos = item->scenePos();
        pushCommand(command);
    }
    // Joins by name come first, so the drawing and routing that follow see them.
    connectionRegistry()->autoConnectSlotsByName(item->descriptor());
    schemeScene->drawBlockConnections(item, true);
    schemeScene->rerouteCrossingLines(item);
    schemeScene->routePendingLines();
}

void SchemeHost::moveFromSchemeToCollection(ConnectableItem *item, bool undoable)
{
    // The position is taken while the item still sits on the scheme, before it moves to the
    // collection's origin.
    undoMoveFromSchemeToCollection *command =
        undoable ? new undoMoveFromSchemeToCollection(this, item, item->scenePos()) : nullptr;
    leavingShapes = schemeScene->handShapedLines();
    if (item->scene() == schemeScene)
        schemeScene->releaseItem(item);
    collectionScene->addItemAt(item, QPointF(0, 0));
    item->putIntoCollection(currentGroupName());
    collectionScene->arrangeItems();
    connectionRegistry()->disconnectInterface(item->descriptor());
    leavingShapes.clear();
    if (command)
        pushCommand(command);
    if (qstrcmp(item->descriptor()->segname, "panelboard") == 0)
        schemeScene->collectWidgetBlocks(false);
}

void SchemeHost::moveBlockToScheme(SEGINTERFACES *descriptor)
{
    if (!descriptor || !descriptor->item || descriptor->item->scene() == schemeScene)
        return;
    bindSchemeSettings(schemeName(), descriptor);
    QPointF centre;
    if (!schemeScene->views().isEmpty()) {
        QGraphicsView *view = schemeScene->views().first();
        // Middle of the first view's viewport, halves rounded up: a viewport 801 wide gives x 401
        // before mapping. With no view the point stays at the origin.
        centre = view->mapToScene(QPoint((view->viewport()->width() + 1) / 2, (view->viewport()->height() + 1) / 2));
    }
    moveFromCollectionToScheme(descriptor->item, centre, true, true);
}

void SchemeHost::restoreItemOnScheme(ConnectableItem *item, QPointF position) { schemeScene->restoreItem(item, position); }

void SchemeHost::collectWidgetBlocks(bool removeFiles) { schemeScene->collectWidgetBlocks(removeFiles); }

void SchemeHost::openIOselector(SEGINTERFACES *descriptor, const SOCKETINFO *row)
{
    IOselector selector(descriptor, row, this);
    selector.exec();
    if (!selector.applied)
        return;
    if (ConnectableItem *item = MainScene::blockOf(descriptor))
        if (item->scene() == schemeScene)
            schemeScene->redrawConnections(item);
    schemeChanged(true);
}

void SchemeHost::noteSettingsToRemove(SEGINTERFACES *descriptor)
{
    if (!settingsToRemove.contains(descriptor))
        settingsToRemove.append(descriptor);
}

QList<SEGINTERFACES *> SchemeHost::takeSettingsToRemove()
{
    QList<SEGINTERFACES *> result;
    // Only descriptors not flagged OnScheme are handed back, yet all noted ones are forgotten, so
    // a block that returned to the scheme drops off the list.
    for (SEGINTERFACES *d : std::as_const(settingsToRemove))
        if (!(d->flags & OnScheme))
            result.append(d);
    settingsToRemove.clear();
    return result;
}
