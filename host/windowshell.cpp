// The small slots of the host window.

#include <QApplication>
#include <QGraphicsScene>

#include "mainwindow.h"

void MainWindow::updateScenes()
{
    if (schemeScene)
        schemeScene->update();
    if (collectionScene)
        collectionScene->update();
}

void MainWindow::settingsClosed() { settingsWait = false; }
void MainWindow::exitRequested() { close(); }
void MainWindow::windowShowHideQStringBoolSlot(QString, bool) {}
void MainWindow::moduleDeskHiden() { ui.openPlugManager->setChecked(false); }
void MainWindow::cursorOverPlugManagerQString(QString) {}
void MainWindow::_beep() { QApplication::beep(); }

void MainWindow::schemeChanged(bool changed)
{
    ui.saveScheme->setEnabled(changed);
    ui.saveSchemeAs->setEnabled(changed);
}

void MainWindow::moveMeToScene(SEGINTERFACES *) {}
