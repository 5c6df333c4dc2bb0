#pragma once
// Editor of a file setting: the path in a line edit and a button that opens a
// chooser of one existing file in a fixed start directory.

#include "selectorform.h"

class FileSelector : public QWidget {
    Q_OBJECT

public:
    FileSelector(const QString &startDir, const QString &nameFilter, QWidget *parent = nullptr);

    QString startDir;
    QString nameFilter;
    Ui_FileSelector ui;

public slots:
    void on_pushButton_clicked();
};
