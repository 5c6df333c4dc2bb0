// Run control: turning the scheme on and off, busy reports, value delivery.

#include "mainwindow.h"

void MainWindow::pluginBusy(QString, QString, int) {}
void MainWindow::turnSchemeOn(bool) {}
void MainWindow::deliverSignal(const char *, uint, const char *, QVariant) {}
void MainWindow::on_schemeRunHold_toggled(bool on) { turnSchemeOn(on); }
