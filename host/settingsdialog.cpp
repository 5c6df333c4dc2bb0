// The settings dialog of every block and of the host.

#include "mainwindow.h"

void MainWindow::editSetting(QString, QString) { settingsClosed(); }
