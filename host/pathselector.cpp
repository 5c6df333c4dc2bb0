/*
 * When the button is clicked, a directory chooser opens at the path in the line edit, and the
 * directory picked is written back into that line edit.
 */
#include "pathselector.h"

#include <QFileDialog>

PathSelector::PathSelector(QWidget *parent) : QWidget(parent) { ui.setupUi(this); }

void PathSelector::on_pushButton_clicked()
{
    // Not modal; the chooser lives as long as its parent.
    auto *dialog = new QFileDialog(parentWidget() ? parentWidget() : this, QString(), QString(), QString());
    dialog->setDirectory(ui.lineEdit->text());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    connect(dialog, &QFileDialog::fileSelected, ui.lineEdit, &QLineEdit::setText);
    dialog->show();
}
