#pragma once
// What the scheme editor needs of the host window. The window supplies the
// virtual part (its lists, registry, stack and the operations owned by other
// parts of the host); the editing operations that record undo entries (the
// pushers) are shared here, so every window that hosts the scenes has them.

#include <QPointF>
#include <QString>
#include <QTransform>

#include "connectionline.h"
#include "plugincontract.h"

class CollectionScene;
class ConnectableItem;
class ConnectionLine;
class ConnectionRegistry;
class MainScene;
class QUndoStack;
class QWidget;
class undoData;

class SchemeHost {
public:
    virtual ~SchemeHost();

    // The window as a widget: parent of dialogs, receiver of calls by name.
    virtual QWidget *hostWidget() = 0;
    virtual InterfaceList *interfaces() = 0;
    virtual ConnectionRegistry *connectionRegistry() = 0;
    virtual QUndoStack *undoStackPtr() = 0;
    virtual bool isLoadingScheme() const = 0;
    virtual QString currentGroupName() const = 0;
    virtual QString schemeName() const = 0;
    virtual QTransform viewTransform() const = 0;
    virtual void schemeChanged(bool changed) = 0;
    // Stores the step for both axes and re-grids the scheme scene.
    virtual void applyGridStep(int step) = 0;
    virtual int currentGridStep() const = 0;
    // Shows the step in the grid list without emitting its change.
    virtual void selectGridStep(int step) { Q_UNUSED(step); }

    // Operations of the host kept elsewhere; a host without them ignores the call.
    virtual void editSetting(QString instanceName, QString key) { Q_UNUSED(instanceName); Q_UNUSED(key); }
    virtual void bindSchemeSettings(QString scheme, SEGINTERFACES *descriptor) { Q_UNUSED(scheme); Q_UNUSED(descriptor); }
    virtual void unbindSchemeSettings(SEGINTERFACES *descriptor, bool removeFile) { Q_UNUSED(descriptor); Q_UNUSED(removeFile); }
    virtual void showBlockMenu(ConnectableItem *item) { Q_UNUSED(item); }
    virtual void copySettings(SEGINTERFACES *descriptor) { Q_UNUSED(descriptor); }
    virtual void copySomeSettings(SEGINTERFACES *descriptor) { Q_UNUSED(descriptor); }
    virtual void pasteSettings(SEGINTERFACES *descriptor) { Q_UNUSED(descriptor); }

    // Pushers: each records its step on the undo stack and carries it out.
    bool connectUndoable(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                         const SOCKETINFO *slot);
    bool disconnectUndoable(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                            const SOCKETINFO *slot);
    bool connectByIntUndoable(SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver, int slotIndex);
    bool disconnectByIntUndoable(SEGINTERFACES *sender, int signalIndex, SEGINTERFACES *receiver, int slotIndex);
    void pushShowPlug(ConnectableItem *item, const SOCKETINFO *row);
    void pushHidePlug(ConnectableItem *item, const SOCKETINFO *row);
    void prepareRetrace(ConnectionLine *line);
    void prepareLineEdit(ConnectionLine *line);
    void pushPendingUndo();
    void commitLineEdit();
    void dropPendingUndo();
    // The grid list chose index: step index x 10 + 10.
    void gridStepChosen(int index);
    void moveFromCollectionToScheme(ConnectableItem *item, QPointF position, bool findPlace, bool undoable);
    void moveFromSchemeToCollection(ConnectableItem *item, bool undoable);
    // Puts a block on the scheme at the centre of the scheme view.
    void moveBlockToScheme(SEGINTERFACES *descriptor);
    void restoreItemOnScheme(ConnectableItem *item, QPointF position);
    void collectWidgetBlocks(bool removeFiles);
    // The socket selector for one row; redraws the block's lines when applied.
    void openIOselector(SEGINTERFACES *descriptor, const SOCKETINFO *row);
    // The settings copies of blocks that left the scheme by a drag, removed
    // when the scheme is saved.
    QList<SEGINTERFACES *> takeSettingsToRemove();
    void noteSettingsToRemove(SEGINTERFACES *descriptor);

    MainScene *schemeScene = nullptr;
    CollectionScene *collectionScene = nullptr;
    undoData *pendingUndo = nullptr;
    // While a block leaving the scheme has its rows parted: its hand-shaped
    // lines as they ran, so that undoing a parting brings the shape back.
    QList<LineShape> leavingShapes;

private:
    void pushCommand(undoData *command);
    QList<SEGINTERFACES *> settingsToRemove;
};
