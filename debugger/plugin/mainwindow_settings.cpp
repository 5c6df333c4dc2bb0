// The window's settings command: a new settings dialog each time; applied
// settings redraw the program.
#include "mainwindow.h"
#include "setingsdlg.h"

void MainWindow::slShowSettings()
{
    auto* dialog = new setingsdlg;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &setingsdlg::applied, this, &MainWindow::refreshView);
}
