// The small slots of the host window: zoom, view, changed state, log.

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QTextCodec>
#include <QTimer>
#include <QWheelEvent>

#include "mainwindow.h"
#include "variantsettings.h"

// Blocks report every changed value; the scenes are repainted once for a burst.
void MainWindow::updateScenes()
{
    // A zero-delay timer merges calls made in one event-loop pass into one repaint per scene; the
    // flag is cleared before repainting, so an update arriving during it schedules another.
    if (sceneUpdatePending)
        return;
    sceneUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        sceneUpdatePending = false;
        if (schemeScene)
            schemeScene->update();
        if (collectionScene)
            collectionScene->update();
    });
}

void MainWindow::settingsClosed() { settingsWait = false; }
void MainWindow::exitRequested() { close(); }
void MainWindow::moduleDeskHiden() { ui.openPlugManager->setChecked(false); }
void MainWindow::_beep() { QApplication::beep(); }
void MainWindow::_timeChecker() { emit _timeCheck(QDateTime::currentMSecsSinceEpoch()); }
void MainWindow::on_undo_clicked() { undoStack.undo(); }
void MainWindow::on_redo_clicked() { undoStack.redo(); }
void MainWindow::on_schemesCombo_currentIndexChanged(QString text) { selectedSchemeName = text; }

void MainWindow::on_openPlugManager_clicked()
{
    emit windowShowHideQStringBoolSignal(QStringLiteral("moduledesk"), false);
}

// Marks the scheme's view as changed through a dynamic property; the int argument is ignored.
void MainWindow::sceneViewportChange(int)
{
    if (schemeScene)
        schemeScene->setProperty("viewChanged", true);
}

// Keeps viewMatrix current after every zoom or pan, since eventFilter uses it for item hit-tests.
void MainWindow::noteViewChange()
{
    viewMatrix = ui.graphicsView->transform();
    sceneViewportChange(0);
}

void MainWindow::on_zoomIn_clicked()
{
    // Each step is 10 percent, so zooming in then out gives 0.99, not 1.0; only zoom11 restores
    // the exact scale.
    ui.graphicsView->scale(1.1, 1.1);
    noteViewChange();
}

void MainWindow::on_zoomOut_clicked()
{
    ui.graphicsView->scale(0.9, 0.9);
    noteViewChange();
}

void MainWindow::on_zoom11_clicked()
{
    ui.graphicsView->setTransform(QTransform());
    noteViewChange();
}

void MainWindow::on_zoomToWin_clicked()
{
    if (schemeScene)
        ui.graphicsView->fitInView(schemeScene->itemsBoundingRect(), Qt::KeepAspectRatio);
    noteViewChange();
}

void MainWindow::on_centerScene_clicked()
{
    if (schemeScene)
        ui.graphicsView->centerOn(schemeScene->sceneRect().width() / 2, schemeScene->sceneRect().height() / 2);
    noteViewChange();
}

// Only the scheme view's viewport is handled here; events for other objects go to the base filter.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui.graphicsView->viewport())
        return QMainWindow::eventFilter(watched, event);
    // A double click on empty scheme space resets the zoom to 1:1; returning false still lets
    // items see the click.
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint inViewport = ui.graphicsView->viewport()->mapFromGlobal(mouse->globalPosition().toPoint());
        const QPointF inScene = ui.graphicsView->mapToScene(inViewport);
        if (schemeScene && !schemeScene->itemAt(inScene, viewMatrix))
            on_zoom11_clicked();
        return false;
    }
    if (event->type() == QEvent::Wheel && zoomByWheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // The vertical wheel angle is used, or the horizontal one when it is zero; zero or
        // negative zooms out, so a notch of -120 scales by 0.9, and the event is consumed so the
        // view does not scroll too.
        const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
        if (delta < 1)
            on_zoomOut_clicked();
        else
            on_zoomIn_clicked();
        return true;
    }
    return false;
}

void MainWindow::schemeChanged(bool changed)
{
    // An unnamed, empty scheme never counts as changed, so a fresh window offers nothing to save.
    const bool unnamed = currentSchemeName.isEmpty() || currentSchemeName == tr("Нет имени");
    if (unnamed && schemeScene && schemeScene->items().isEmpty())
        changed = false;
    if (schemeScene) {
        schemeScene->setProperty("schemeChanged", changed);
        schemeScene->update();
    }
    ui.saveScheme->setEnabled(changed);
    ui.saveSchemeAs->setEnabled(changed);
}

void MainWindow::writeLog(int n)
{
    QFile log(QStringLiteral("log.txt"));
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    // Appends the number and a space with no newline, encoded with the locale codec when one
    // exists.
    const QString text = QStringLiteral("%1 ").arg(n, 0);
    QTextCodec *local = QTextCodec::codecForLocale();
    log.write(local ? local->fromUnicode(text) : text.toLocal8Bit());
}

void MainWindow::on_splitter_splitterMoved(int, int)
{
    // The splitter state is stored under ScenesSplitter on every move.
    if (coreSettings())
        coreSettings()->changeVariant(QStringLiteral("ScenesSplitter"), ui.splitter->saveState(), false, true);
}

void MainWindow::applyGridStep(int step)
{
    gridX = gridY = step;
    emit changeGrid(step, step);
}

void MainWindow::moveMeToScene(SEGINTERFACES *descriptor) { moveBlockToScheme(descriptor); }
