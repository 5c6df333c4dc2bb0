// Loading of block plug-ins and their instances.

#include "mainwindow.h"

void MainWindow::loadModule(const QString &path) { emit loadingLib(path); }
