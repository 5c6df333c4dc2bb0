// The undo commands of scheme editing.

#include "undocommands.h"

#include <QCoreApplication>
#include <QUndoStack>

#include "connectableitem.h"
#include "connectionline.h"
#include "connectionplug.h"
#include "connectionregistry.h"
#include "mainscene.h"
#include "schemehost.h"

// Looks the Russian source text up under the "QObject" translation context.
// QCoreApplication::translate returns the source text unchanged when no translation is loaded.
static QString commandText(const char *source) { return QCoreApplication::translate("QObject", source); }

namespace {
// Set while a command is undone or redone. A step that such a command causes
// and that would record itself is carried out unrecorded: a push from inside
// an undo would cut off the command that is running.
int replaying = 0;
// A scope guard held by every undo and redo in this file. It counts rather than sets a flag, so
// nested replays keep pushRecorded blocked until the outermost one ends: outer 0→1, inner 1→2,
// inner ends 2→1, still blocked.
struct Replay {
    Replay() { ++replaying; }
    ~Replay() { --replaying; }
};
} // namespace

// Takes ownership of command. During a replay the step it records is already part of the running
// command, so it is dropped instead of pushed.
void pushRecorded(QUndoStack *stack, undoData *command)
{
    if (replaying) {
        delete command;
        return;
    }
    // QUndoStack::push calls redo() at once. The flag lets redo see that the step was already
    // carried out by the caller and skip it.
    command->pushing = true;
    stack->push(command);
    command->pushing = false;
}

// Captures the hand-shaped lines before the grid changes, and only when a scene exists. The caller
// must fill newStep before any later redo, since redo is skipped while the command is being
// pushed.
undoChangeGrid::undoChangeGrid(SchemeHost *w, int old) : oldStep(old)
{
    window = w;
    setText(commandText("Изменение шага сетки"));
    if (w->schemeScene)
        shapes = w->schemeScene->handShapedLines();
}

void undoChangeGrid::redo()
{
    const Replay replay;
    if (pushing)
        return;
    // Applies the step first, then selects the same value.
    window->applyGridStep(newStep);
    window->selectGridStep(newStep);
}

void undoChangeGrid::undo()
{
    const Replay replay;
    window->applyGridStep(oldStep);
    window->selectGridStep(oldStep);
    // Runs after the old step is applied, because applying a grid routes the lines afresh and
    // would overwrite the restored shapes.
    window->schemeScene->restoreHandShapes(shapes);
}

// The command is made while the block's lines still run as before the change.
undoPlugData::undoPlugData(ConnectableItem *i, const SOCKETINFO *s) : socket(s)
{
    // The shapes are taken only for an item on the scheme. Otherwise the list stays empty and
    // undoTo restores nothing.
    item = i;
    if (item->isOnScheme())
        shapes = item->host()->schemeScene->handShapedLines();
}

// The plugs below the changed one move: the block's lines follow.
void undoPlugData::setHidden(bool hidden)
{
    // The socket is kept const, but hidePlug and unhidePlug take a writable row.
    auto *row = const_cast<SOCKETINFO *>(socket);
    hidden ? item->hidePlug(row, false) : item->unhidePlug(row, false);
    if (item->isOnScheme())
        item->host()->schemeScene->redrawConnections(item);
}

void undoPlugData::undoTo(bool hidden)
{
    setHidden(hidden);
    // Must follow setHidden, whose redraw would otherwise replace the restored hand shapes.
    if (item->isOnScheme())
        item->host()->schemeScene->restoreHandShapes(shapes);
}

undoShowPlug::undoShowPlug(ConnectableItem *i, const SOCKETINFO *s) : undoPlugData(i, s)
{
    setText(commandText("Показать соединитель"));
}

void undoShowPlug::redo()
{
    const Replay replay;
    if (!pushing)
        setHidden(false);
}

void undoShowPlug::undo()
{
    const Replay replay;
    // Undoing a show hides the plug again and puts back the old line shapes.
    undoTo(true);
}

undoHidePlug::undoHidePlug(ConnectableItem *i, const SOCKETINFO *s) : undoPlugData(i, s)
{
    setText(commandText("Скрыть соединитель"));
}

void undoHidePlug::redo()
{
    const Replay replay;
    if (!pushing)
        setHidden(true);
}

void undoHidePlug::undo()
{
    const Replay replay;
    // Undoing a hide shows the plug again and puts back the old line shapes.
    undoTo(false);
}

// Copies the plugs, descriptors and edited flag at creation. The line can later be rebuilt from
// these even after `line` is replaced by a new object.
undoLineData::undoLineData(SchemeHost *w, ConnectionLine *l)
    : line(l), senderPlug(l->plugFrom), receiverPlug(l->plugTo), sender(l->descFrom), receiver(l->descTo),
      wasEdited(l->edited)
{
    window = w;
}

// Stores the line redrawLine returns, because a redraw can yield a different object than the one
// held.
void undoLineData::rerouteLine() { line = window->schemeScene->redrawLine(sender, senderPlug, receiver, receiverPlug); }

void undoLineData::restoreAlong(const QList<QPointF> &corners)
{
    MainScene *scene = window->schemeScene;
    // Removes the current line by its plug rows before building the new one, so the pair never
    // carries two lines.
    scene->removeLine(sender, senderPlug->row(), receiver, receiverPlug->row());
    line = scene->restoreLine(sender, senderPlug, receiver, receiverPlug, corners);
    // restoreLine may return null; nothing is added to the scene then.
    if (line)
        line->addToScene();
}

// The corners are taken before the retrace. Undo rebuilds along them only if the line had been
// shaped by hand.
undoRetrace::undoRetrace(SchemeHost *w, ConnectionLine *l) : undoLineData(w, l), points(l->points())
{
    setText(commandText("Проводка соединителя"));
}

void undoRetrace::redo()
{
    const Replay replay;
    if (!pushing)
        rerouteLine();
}

void undoRetrace::undo()
{
    const Replay replay;
    // A line never shaped by hand returns to its automatic route, so rerouting is enough.
    if (!wasEdited)
        rerouteLine();
    else
        restoreAlong(points);
}

// newPoints must be set by the pusher after the edit; redo rebuilds the line along them.
undoEditConnector::undoEditConnector(SchemeHost *w, ConnectionLine *l) : undoLineData(w, l), oldPoints(l->points())
{
    setText(commandText("Редактирование соединителя"));
}

void undoEditConnector::redo()
{
    const Replay replay;
    if (!pushing)
        restoreAlong(newPoints);
}

void undoEditConnector::undo()
{
    const Replay replay;
    if (!wasEdited)
        rerouteLine();
    else
        restoreAlong(oldPoints);
}

undoConnect::undoConnect(SchemeHost *w, SEGINTERFACES *s, const SOCKETINFO *sig, SEGINTERFACES *r,
                         const SOCKETINFO *sl, bool joinFirst)
    : sender(s), receiver(r), signalSocket(sig), slotSocket(sl), registry(w->connectionRegistry()), joins(joinFirst)
{
    window = w;
    // joinFirst picks the direction: with false, redo parts the sockets and undo joins them.
    setText(commandText(joinFirst ? "Подключение сигнала" : "Отключение сигнала"));
}

void undoConnect::join()
{
    // The registry changes first. The line is drawn only when both descriptors have a block on the
    // scene, and only then are the stored shapes put back.
    registry->connectSockets(sender, signalSocket, receiver, slotSocket);
    ConnectableItem *from = MainScene::blockOf(sender);
    ConnectableItem *to = MainScene::blockOf(receiver);
    if (from && to) {
        window->schemeScene->connectPlugs(sender, receiver, from->plugOf(signalSocket), to->plugOf(slotSocket));
        window->schemeScene->restoreHandShapes(shapes);
    }
}

void undoConnect::part()
{
    registry->disconnectSockets(sender, signalSocket, receiver, slotSocket);
    // Registry first, then the drawn line, mirroring join.
    window->schemeScene->removeLine(sender, signalSocket, receiver, slotSocket);
}

void undoConnect::redo()
{
    const Replay replay;
    if (pushing)
        return;
    joins ? join() : part();
}

void undoConnect::undo()
{
    const Replay replay;
    joins ? part() : join();
}

undoDisconnect::undoDisconnect(SchemeHost *w, SEGINTERFACES *s, const SOCKETINFO *sig, SEGINTERFACES *r,
                               const SOCKETINFO *sl)
    : undoConnect(w, s, sig, r, sl, false)
{
}

// Identifies the sockets by index. rowAt turns each index into a row at the time of the call.
undoConnectByInt::undoConnectByInt(SchemeHost *w, SEGINTERFACES *s, int sig, SEGINTERFACES *r, int sl, bool joinFirst)
    : sender(s), receiver(r), signalIndex(sig), slotIndex(sl), registry(w->connectionRegistry()), joins(joinFirst)
{
    window = w;
    setText(commandText(joinFirst ? "Подключение нескольких сигналов" : "Отключение нескольких сигналов"));
}

void undoConnectByInt::join()
{
    registry->connectSocketsAt(sender, signalIndex, receiver, slotIndex);
    ConnectableItem *from = MainScene::blockOf(sender);
    ConnectableItem *to = MainScene::blockOf(receiver);
    // Unlike undoConnect, no hand shapes are restored after drawing.
    if (from && to)
        window->schemeScene->connectPlugs(sender, receiver,
                                          from->plugOf(ConnectionRegistry::rowAt(sender, signalIndex)),
                                          to->plugOf(ConnectionRegistry::rowAt(receiver, slotIndex)));
}

void undoConnectByInt::part()
{
    registry->disconnectSocketsAt(sender, signalIndex, receiver, slotIndex);
    window->schemeScene->removeLine(sender, ConnectionRegistry::rowAt(sender, signalIndex), receiver,
                                    ConnectionRegistry::rowAt(receiver, slotIndex));
}

void undoConnectByInt::redo()
{
    const Replay replay;
    if (pushing)
        return;
    joins ? join() : part();
}

void undoConnectByInt::undo()
{
    const Replay replay;
    joins ? part() : join();
}

undoDisconnectByInt::undoDisconnectByInt(SchemeHost *w, SEGINTERFACES *s, int sig, SEGINTERFACES *r, int sl)
    : undoConnectByInt(w, s, sig, r, sl, false)
{
}

// The pusher sets newPos, and fills shapes with the hand-shaped lines taken before the move.
undoMoveOnScheme::undoMoveOnScheme(SchemeHost *w, ConnectableItem *i, QPointF old) : oldPos(old)
{
    window = w;
    item = i;
    setText(commandText("Взять элемент из коллекции"));
}

void undoMoveOnScheme::redo()
{
    const Replay replay;
    if (!pushing)
        window->restoreItemOnScheme(item, newPos);
}

void undoMoveOnScheme::undo()
{
    const Replay replay;
    window->restoreItemOnScheme(item, oldPos);
    // Follows the move back, which reroutes the item's lines and would overwrite the restored
    // shapes.
    window->schemeScene->restoreHandShapes(shapes);
}

// pos stays at the origin unless the pusher sets it before a later redo.
undoMoveFromCollectionToScheme::undoMoveFromCollectionToScheme(SchemeHost *w, ConnectableItem *i)
{
    window = w;
    item = i;
    setText(commandText("Перемещение из коллекции на схему"));
}

void undoMoveFromCollectionToScheme::redo()
{
    const Replay replay;
    if (pushing)
        return;
    // Binds the settings before the move, and undo unbinds them before moving back, so the two
    // directions mirror each other.
    window->bindSchemeSettings(window->schemeName(), item->descriptor());
    window->moveFromCollectionToScheme(item, pos, false, false);
}

void undoMoveFromCollectionToScheme::undo()
{
    const Replay replay;
    window->unbindSchemeSettings(item->descriptor(), false);
    window->moveFromSchemeToCollection(item, false);
}

undoMoveFromSchemeToCollection::undoMoveFromSchemeToCollection(SchemeHost *w, ConnectableItem *i, QPointF p) : pos(p)
{
    window = w;
    item = i;
    setText(commandText("Положить элемент на схему"));
}

void undoMoveFromSchemeToCollection::redo()
{
    const Replay replay;
    if (pushing)
        return;
    // The mirror of undoMoveFromCollectionToScheme. Undo puts the item back at the pos given at
    // construction.
    window->unbindSchemeSettings(item->descriptor(), false);
    window->moveFromSchemeToCollection(item, false);
}

void undoMoveFromSchemeToCollection::undo()
{
    const Replay replay;
    window->bindSchemeSettings(window->schemeName(), item->descriptor());
    window->moveFromCollectionToScheme(item, pos, false, false);
}
