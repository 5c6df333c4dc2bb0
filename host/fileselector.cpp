/*
 * Opens a chooser that is not modal, for one existing file, read-only, starting in startDir and
 * filtered by nameFilter. A chosen path is written straight into the line edit.
 */
#include "fileselector.h"

#include <QFileDialog>

FileSelector::FileSelector(const QString &startDir, const QString &nameFilter, QWidget *parent)
    : QWidget(parent), startDir(startDir), nameFilter(nameFilter)
{
    ui.setupUi(this);
}

void FileSelector::on_pushButton_clicked()
{
    // Not modal; the chooser lives as long as its parent.
    auto *dialog = new QFileDialog(parentWidget() ? parentWidget() : this, QString(), startDir, nameFilter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ReadOnly, true);
    connect(dialog, &QFileDialog::fileSelected, ui.lineEdit, &QLineEdit::setText);
    dialog->show();
}
