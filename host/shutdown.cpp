// Shutdown: ask who can object, switch the scheme off, stop every plug-in,
// wait for their reports, keep the window places, leave the event loop.

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include "connectableitem.h"
#include "mainwindow.h"
#include "messages.h"
#include "variantsettings.h"

namespace {

constexpr int answerPollMs = 200;

// How long the plug-ins may take to report that they have stopped.
int stopTimeLimitMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VOREL15_STOP_TIMEOUT_MS", &ok);
    return ok && ms > 0 ? ms : 10000;
}

} // namespace

bool MainWindow::canExit() { return confirmCloseScheme(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (stopping || ended)
        return; // already stopping: the reports or the time limit end the program
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        if ((d->flags & PanelWidgetBlock) || !hasMethod(d->object, "canExit()"))
            continue;
        bool agrees = false;
        if (QMetaObject::invokeMethod(d->object, "canExit", Qt::AutoConnection, Q_RETURN_ARG(bool, agrees)) &&
            !agrees)
            return;
    }
    if (stopCount <= 0) {
        shutDown();
        return;
    }
    stopping = true;
    on_schemeRunHold_toggled(false);
    schemeScene->removeAllConnectableItems();
    QTimer::singleShot(stopTimeLimitMs(), this, &MainWindow::stopTimedOut);
    emit stop();
}

void MainWindow::pluginDead(SEGINTERFACES *)
{
    if (stopCount > 0)
        --stopCount;
    if (stopping && stopCount == 0)
        shutDown();
}

void MainWindow::stopTimedOut()
{
    if (ended)
        return;
    if (QApplication::activeModalWidget()) {
        awaitAnswerBeforeTimeLimit();
        return;
    }
    showMessage(MessageKind::Warning, this, tr("ВНИМАНИЕ!"),
                tr("Не все модули завершили работу за отведённое время.\nПрограмма будет закрыта."));
    shutDown();
}

// A plug-in asking the user while it stops (where to save a changed program)
// is not stuck: its time starts again once the question is answered.
void MainWindow::awaitAnswerBeforeTimeLimit()
{
    if (ended)
        return;
    if (QApplication::activeModalWidget())
        QTimer::singleShot(answerPollMs, this, &MainWindow::awaitAnswerBeforeTimeLimit);
    else
        QTimer::singleShot(stopTimeLimitMs(), this, &MainWindow::stopTimedOut);
}

// Every settings object with changes not yet on disk, the parked own settings
// of blocks on a scheme included.
void MainWindow::writePendingSettings()
{
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        if (d->settings && d->settings->isChanged())
            d->settings->syncSettings();
        auto *block = d->object ? static_cast<PluginInterface *>(d->object->qt_metacast(VOREL_PLUGIN_IID)) : nullptr;
        auto *own = block ? qobject_cast<VariantSettings *>(block->homeSettings) : nullptr;
        if (own && own->isChanged())
            own->syncSettings();
    }
}

void MainWindow::shutDown()
{
    if (ended)
        return;
    ended = true;
    schemeScene->removeAllConnectableItems();
    writeGeometryFile(ui.openedScheme->text());
    for (SEGINTERFACES *d : std::as_const(*allInterfaces))
        if (!(d->segname && qstrcmp(d->segname, "RY_DBG") == 0))
            saveWindowGeometry(d);
    writePendingSettings();
    QCoreApplication::exit(0);
}
