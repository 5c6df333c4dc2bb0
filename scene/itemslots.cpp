// Block item: the slots behind the block menu and the plug menus, hiding and
// showing plugs, and joining two rows from a plug drag.

#include <QCoreApplication>
#include <QWidget>

#include "connectableitem.h"
#include "connectionplug.h"
#include "connectionregistry.h"
#include "mainscene.h"
#include "schemehost.h"

void ConnectableItem::putOnScheme(bool invokeOnScene)
{
    calcrect();
    show();
    interface->flags |= OnScheme;
    SchemeHost *h = host();
    if (interface->window && !(h && h->isLoadingScheme()))
        interface->window->show();
    // The name is checked with "()" added, so only a method that takes no arguments is invoked.
    if (invokeOnScene && interface->onSceneMethod &&
        hasMethod(interface->object, QByteArray(interface->onSceneMethod) + "()"))
        QMetaObject::invokeMethod(interface->object, interface->onSceneMethod, Qt::AutoConnection);
}

void ConnectableItem::putIntoCollection(const QString &currentGroup)
{
    // The block object is told to turn off before it goes back to the collection.
    if (hasMethod(interface->object, "turnMeOn(bool)"))
        QMetaObject::invokeMethod(interface->object, "turnMeOn", Qt::AutoConnection, Q_ARG(bool, false));
    hovered = false;
    // Clears every hidden flag. Each unhide still pushes an undo entry, but redraw false skips all
    // line work.
    unhideAllPlugs(false);
    calcrect();
    // The block is visible only if its translated group matches the group the collection shows
    // now.
    setVisible(translated("ConnectableItem", interface->group) == currentGroup);
    if (interface->window)
        interface->window->hide();
    interface->flags &= ~uint32_t(OnScheme);
    if (interface->offSceneMethod && hasMethod(interface->object, QByteArray(interface->offSceneMethod) + "()"))
        QMetaObject::invokeMethod(interface->object, interface->offSceneMethod, Qt::AutoConnection);
}

void ConnectableItem::connectSockets(SEGINTERFACES *a, const SOCKETINFO *rowA, SEGINTERFACES *b,
                                     const SOCKETINFO *rowB)
{
    SchemeHost *h = host();
    if (!h)
        return;
    // Puts the signal side first. Example: a drag from an input plug to an output plug swaps the
    // two ends, so connectUndoable always gets the sender first.
    if (!isSignalRow(rowA)) {
        std::swap(a, b);
        std::swap(rowA, rowB);
    }
    h->connectUndoable(a, rowA, b, rowB);
    ConnectableItem *from = MainScene::blockOf(a);
    ConnectableItem *to = MainScene::blockOf(b);
    // A line is drawn only when the scheme scene exists and both ends have blocks. connectPlugs
    // also refuses ends whose plugs are off the scheme.
    if (h->schemeScene && from && to)
        h->schemeScene->connectPlugs(a, b, from->plugOf(rowA), to->plugOf(rowB));
    h->schemeChanged(true);
}

void ConnectableItem::disconnectLine()
{
    SchemeHost *h = host();
    if (!isOnScheme() || !h || !menuLineSender)
        return;
    // The registry change and the line removal both use the four menuLine fields, so those must
    // describe the line the menu was opened on.
    h->disconnectUndoable(menuLineSender, menuLineSenderSocket, menuLineReceiver, menuLineReceiverSocket);
    h->schemeScene->removeLine(menuLineSender, menuLineSenderSocket, menuLineReceiver, menuLineReceiverSocket);
    h->schemeChanged(true);
}

void ConnectableItem::connectPlug()
{
    SchemeHost *h = host();
    if (!isOnScheme() || !h || !menuPlug)
        return;
    h->openIOselector(socketOwner(interface, menuPlug->row()), menuPlug->row());
}

void ConnectableItem::disconnectPlug()
{
    SchemeHost *h = host();
    if (!isOnScheme() || !h || !menuPlug)
        return;
    h->connectionRegistry()->requestDisconnect(socketOwner(interface, menuPlug->row()), menuPlug->row());
    // Only the lines at this one plug of this block are removed from the scheme.
    h->schemeScene->removeConnections(this, menuPlug);
    h->schemeChanged(true);
}

// The key counts every plug of its direction of the same descriptor, hidden
// ones included, so a hidden earlier plug does not shift it onto another key.
void ConnectableItem::renamePlug()
{
    SchemeHost *h = host();
    if (!isOnScheme() || !h || !menuPlug)
        return;
    SEGINTERFACES *owner = socketOwner(interface, menuPlug->row());
    // Example: if the owner's plugs come in the order output, input, output and the last output is
    // menuPlug, index becomes 1 and the key is "KeySignal.1".
    int index = 0;
    for (ConnectionPlug *plug : std::as_const(plugs)) {
        if (plug == menuPlug)
            break;
        if (plug->isOutput() == menuPlug->isOutput() && socketOwner(interface, plug->row()) == owner)
            ++index;
    }
    const QString key = QString::fromLatin1(menuPlug->isOutput() ? "KeySignal" : "KeySlot") + QLatin1Char('.') +
                        QString::number(index);
    // The setting is found by the owner's translated caption followed by ".instance".
    const QString name = translated("ConnectableItem", owner->caption) + QStringLiteral(".%1").arg(owner->instance);
    h->editSetting(name, key);
}

// Redraws this block's lines, then tidies every line that was not shaped by hand. Host and scheme
// scene must exist, because neither is checked here.
void ConnectableItem::afterPlugChange()
{
    SchemeHost *h = host();
    h->schemeScene->redrawConnections(this);
    h->schemeScene->routePendingLines();
    h->schemeChanged(true);
}

void ConnectableItem::hidePlug()
{
    if (!isOnScheme() || !menuPlug)
        return;
    hidePlug(menuPlug->row(), true);
    afterPlugChange();
}

void ConnectableItem::hidePlug(SOCKETINFO *row, bool saveundo)
{
    // The hidden mark is stored on the row, and relayoutPlugs runs afterwards so the block's
    // layout picks up the change.
    row->flags |= SocketHidden;
    relayoutPlugs(false);
    if (saveundo)
        if (SchemeHost *h = host())
            h->pushHidePlug(this, row);
}

void ConnectableItem::unhidePlug(SOCKETINFO *row, bool saveundo)
{
    row->flags &= ~uint32_t(SocketHidden);
    relayoutPlugs(false);
    if (saveundo)
        if (SchemeHost *h = host())
            h->pushShowPlug(this, row);
}

bool ConnectableItem::isHiddenPlug(SOCKETINFO *row) { return row->flags & SocketHidden; }

void ConnectableItem::hideRows(bool (*pick)(ConnectableItem *, ConnectionPlug *))
{
    if (!isOnScheme())
        return;
    // The loop walks a snapshot taken before any plug is hidden, and afterPlugChange redraws just
    // once, after the last plug is hidden.
    const QList<ConnectionPlug *> all = plugs;
    for (ConnectionPlug *plug : all)
        if (pick(this, plug))
            hidePlug(plug->row(), true);
    afterPlugChange();
}

void ConnectableItem::hiddeAllInputs()
{
    hideRows([](ConnectableItem *, ConnectionPlug *p) { return !p->isOutput(); });
}

void ConnectableItem::hiddeAllOutputs()
{
    hideRows([](ConnectableItem *, ConnectionPlug *p) { return p->isOutput(); });
}

void ConnectableItem::hiddeAllUnused()
{
    // A row counts as unused when the registry holds no connection for it under its owning
    // descriptor.
    hideRows([](ConnectableItem *item, ConnectionPlug *p) {
        return item->host()
            ->connectionRegistry()
            ->connectionsOf(item->socketOwner(item->descriptor(), p->row()), p->row())
            .isEmpty();
    });
}

void ConnectableItem::showAllHidden()
{
    if (isOnScheme())
        unhideAllPlugs(true);
}

void ConnectableItem::unhideAllPlugs(bool redraw)
{
    const QList<ConnectionPlug *> all = plugs;
    for (ConnectionPlug *plug : all)
        if (plug->row()->flags & SocketHidden)
            unhidePlug(plug->row(), true);
    // Off the scheme, or with redraw false, only the flags change. Otherwise lines are redrawn,
    // lines crossing the block are rerouted and the rest are tidied.
    if (!redraw || !isOnScheme())
        return;
    SchemeHost *h = host();
    h->schemeScene->redrawConnections(this);
    h->schemeScene->rerouteCrossingLines(this);
    h->schemeScene->routePendingLines();
    h->schemeChanged(true);
}

void ConnectableItem::nameChanged()
{
    calcrect();
    if (isOnScheme()) {
        SchemeHost *h = host();
        h->schemeScene->redrawConnections(this);
        h->schemeScene->routePendingLines();
    }
}

void ConnectableItem::openAllSettings()
{
    if (hasMethod(interface->object, "itemDoubleClicked()"))
        QMetaObject::invokeMethod(interface->object, "itemDoubleClicked");
}

void ConnectableItem::copyAllSettings()
{
    if (SchemeHost *h = host())
        h->copySettings(interface);
}

void ConnectableItem::copySomeSettings()
{
    if (SchemeHost *h = host())
        h->copySomeSettings(interface);
}

void ConnectableItem::applyAllSettings()
{
    if (SchemeHost *h = host())
        h->pasteSettings(interface);
}

void ConnectableItem::selectAllSimilarType()
{
    if (DragDropScene *s = dragScene())
        s->selectAllOfSegment(interface);
}

void ConnectableItem::selectAllOnScheme()
{
    if (DragDropScene *s = dragScene())
        s->selectAllBlocks();
}

void ConnectableItem::moveToCollection()
{
    SchemeHost *h = host();
    if (!isOnScheme() || !h)
        return;
    // The block's scheme settings are unbound before it moves, and the false flag is passed on to
    // the host.
    h->unbindSchemeSettings(interface, false);
    h->moveFromSchemeToCollection(this, true);
}

void ConnectableItem::moveToScheme()
{
    if (SchemeHost *h = host())
        h->moveBlockToScheme(interface);
}
