// Shutdown: ask who can object, switch the scheme off, stop every plug-in,
// wait for their reports, keep the window places, end.

#include <QCloseEvent>
#include <cstdio>
#include <cstdlib>

#include "mainwindow.h"
#include "variantsettings.h"

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (stopping)
        return; // every plug-in was told to stop already; their reports end the process
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        if ((d->flags & PanelWidgetBlock) || !d->object)
            continue;
        bool agrees = false;
        if (QMetaObject::invokeMethod(d->object, "canExit", Qt::AutoConnection, Q_RETURN_ARG(bool, agrees)) &&
            !agrees)
            return;
    }
    if (stopCount == 0) {
        shutDown();
        return;
    }
    stopping = true;
    on_schemeRunHold_toggled(false);
    removeAllBlocksFromScheme();
    emit stop();
}

void MainWindow::pluginDead(SEGINTERFACES *)
{
    if (--stopCount <= 0 && stopping)
        shutDown();
}

void MainWindow::removeAllBlocksFromScheme()
{
    if (schemeScene)
        schemeScene->removeAllConnectableItems();
}

void MainWindow::shutDown()
{
    removeAllBlocksFromScheme();
    writeViewFileOnExit();
    for (SEGINTERFACES *d : std::as_const(*allInterfaces))
        if (!(d->segname && qstrcmp(d->segname, "RY_DBG") == 0))
            saveWindowGeometry(d);
    // The process ends without running destructors: write what is still pending.
    for (SEGINTERFACES *d : std::as_const(*allInterfaces))
        if (d->settings && d->settings->isChanged())
            d->settings->syncSettings();
    std::fflush(nullptr);
    std::exit(0);
}
