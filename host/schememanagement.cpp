// Scheme management: the list of schemes in the programs directory.

#include <QDir>

#include "mainwindow.h"

void MainWindow::reloadSchemesList() { QDir::setCurrent(programsDirectory); }

bool MainWindow::canExit() { return true; }

void MainWindow::writeViewFileOnExit() {}
