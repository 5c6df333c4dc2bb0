// The window's settings command: a new settings dialog each time; applied
// settings take the console's line limit at once and redraw the program.
#include "debuggerviews.h"
#include "mainwindow.h"
#include "setingsdlg.h"

void MainWindow::slShowSettings()
{
    auto* dialog = new setingsdlg;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &setingsdlg::applied, this, [this](int maxConsoleLines) {
        dock5->setMaxLines(maxConsoleLines);
        refreshView();
    });
}
