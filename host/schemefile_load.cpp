// Reading a scheme file into the running system: blocks placed, rows hidden,
// connections joined and hand-made lines restored.

#include <QDir>
#include <QFile>

#include "connectableitem.h"
#include "connectionregistry.h"
#include "mainwindow.h"
#include "messages.h"
#include "schemefile.h"

namespace {

// Passes each reading step on to the main window: its interface list, its scheme scene, its
// connection registry and its message boxes. It owns nothing, and the window must outlive it.
// readSchemeFile keeps it on the stack for one read only.
class WindowTarget : public SchemeFileTarget {
public:
    explicit WindowTarget(MainWindow *window) : window(window) {}

    SEGINTERFACES *findInterface(const QString &segname, uint instance) override
    {
        // Searches every loaded interface in list order and returns the first one whose instance
        // and segment name both match. Entries without a segment name are passed over.
        for (SEGINTERFACES *d : std::as_const(*window->interfaces()))
            if (d->segname && d->instance == instance && QLatin1String(d->segname) == segname)
                return d;
        return nullptr;
    }

    void placeBlock(SEGINTERFACES *iface, QPointF position) override
    {
        ConnectableItem *item = iface->item;
        if (!item)
            return;
        // A block that is already on the scheme is only moved. A block that is anywhere else is
        // carried over from the collection to the scheme at the read position.
        if (item->scene() == window->schemeScene)
            item->setPos(position);
        else
            window->moveFromCollectionToScheme(item, position, false, false);
    }

    void hideRow(SEGINTERFACES *iface, int row) override
    {
        // Nothing happens when the interface has no block. The row index is used as given, so it
        // must be below the interface's socket count.
        if (ConnectableItem *item = MainScene::blockOf(iface))
            item->hidePlug(&iface->sockets[row], false);
    }

    bool isConnected(SEGINTERFACES *sender, int signalRow, SEGINTERFACES *receiver, int slotRow) override
    {
        return window->connectionRegistry()->isConnectedAt(sender, signalRow, receiver, slotRow);
    }

    void connectRows(SEGINTERFACES *sender, int signalRow, SEGINTERFACES *receiver, int slotRow) override
    {
        window->connectionRegistry()->connectSocketsAt(sender, signalRow, receiver, slotRow);
    }

    void restoreLine(SEGINTERFACES *sender, int signalRow, SEGINTERFACES *receiver, int slotRow,
                     const QList<QPointF> &corners) override
    {
        ConnectableItem *from = MainScene::blockOf(sender);
        ConnectableItem *to = MainScene::blockOf(receiver);
        if (!from || !to || corners.size() < 2)
            return; // routed afresh with all other lines
        ConnectionPlug *senderPlug = from->plugOf(&sender->sockets[signalRow]);
        ConnectionPlug *receiverPlug = to->plugOf(&receiver->sockets[slotRow]);
        // The hand-made line is only restored when both rows have a plug on their blocks.
        // Otherwise the connection keeps the line that is routed for it.
        if (senderPlug && receiverPlug)
            window->schemeScene->restoreLine(sender, senderPlug, receiver, receiverPlug, corners);
    }

    void setGridStep(int step, uint index) override
    {
        window->applyGridStep(step);
        // The blocker keeps the combo from emitting its change signals while the index is set. A
        // step value past the last entry, for example 5 with three entries, sets index -1, which
        // shows no selection.
        const QSignalBlocker blocker(window->ui.gridStepComboBox);
        window->ui.gridStepComboBox->setCurrentIndex(index < uint(window->ui.gridStepComboBox->count()) ? int(index)
                                                                                                      : -1);
    }

    bool ignoreFault(const QString &text) override
    {
        // Only the Ignore button continues reading. Cancel, or closing the box, makes the reader
        // stop.
        return showMessage(MessageKind::Critical, window, MainWindow::tr("ВНИМАНИЕ!"), text,
                           QMessageBox::Cancel | QMessageBox::Ignore) == QMessageBox::Ignore;
    }

    void reportError(const QString &text) override
    {
        showMessage(MessageKind::Critical, window, MainWindow::tr("ВНИМАНИЕ!"), text);
    }

private:
    MainWindow *window;
};

} // namespace

SchemeReadResult MainWindow::readSchemeFile(const QString &name)
{
    // The path is relative to the current directory. For the name "Lab" it is "Lab/Lab.vl11".
    QFile file(QDir(name).filePath(name + QStringLiteral(".vl11")));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A failed open also sets the error, so this one check covers both a missing file and a failed
    // read.
    if (file.error() != QFileDevice::NoError) {
        showMessage(MessageKind::Critical, this, tr("ВНИМАНИЕ!"),
                    tr("Ошибка чтения схемы ") + name + QStringLiteral("\n") + file.errorString());
        return SchemeReadResult::Failed;
    }
    WindowTarget target(this);
    // An empty or unparsable file reaches the reader anyway. The reader then reports it as no
    // scheme.
    return readSchemeDocument(bytes, name, target);
}
