#pragma once
// The form of the directory and file selectors: a "..." button left of a line edit.

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class SelectorForm {
public:
    QWidget *layoutWidget;
    QHBoxLayout *horizontalLayout;
    QPushButton *pushButton;
    QLineEdit *lineEdit;

protected:
    void setupForm(QWidget *selector, const char *objectName, const char *buttonTip);
};

class Ui_PathSelector : public SelectorForm {
public:
    void setupUi(QWidget *selector) { setupForm(selector, "PathSelector", "Нажмите для выбора каталога"); }
};

class Ui_FileSelector : public SelectorForm {
public:
    void setupUi(QWidget *selector) { setupForm(selector, "FileSelector", "Нажмите для выбора файла"); }
};
