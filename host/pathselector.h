#pragma once
// Editor of a directory setting: the path in a line edit and a button that
// opens a directory chooser where the line edit points.

#include "selectorform.h"

class PathSelector : public QWidget {
    Q_OBJECT

public:
    explicit PathSelector(QWidget *parent = nullptr);

    Ui_PathSelector ui;

public slots:
    void on_pushButton_clicked();
};
