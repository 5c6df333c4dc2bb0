/*
 * Console window that wraps the generated form, gives access to the pane and controls, and clears
 * the pane on the clear button.
 */
#include "uimainform.h"

#include <QPlainTextEdit>
#include <QTextOption>

#include "ui_mainwindow.h"

UIMainForm::UIMainForm(QWidget *parent) : QMainWindow(parent), form(std::make_unique<Ui::MainWindow>())
{
    form->setupUi(this);
    // Long words wrap at a word boundary when possible and anywhere otherwise, so no line scrolls
    // sideways.
    form->plainTextEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The pane and its row fill the window instead of keeping the form's fixed rectangle.
    setCentralWidget(form->horizontalLayoutWidget);
}

UIMainForm::~UIMainForm() = default;

QPlainTextEdit *UIMainForm::pane() const { return form->plainTextEdit; }
QCheckBox *UIMainForm::showSenderBox() const { return form->showSender; }
QCheckBox *UIMainForm::insertSpaceBox() const { return form->insertSpace; }
QPushButton *UIMainForm::settingsButton() const { return form->settingsButton; }

// Connected by name through setupUi; this clears only the pane and leaves the options unchanged.
void UIMainForm::on_clearButton_clicked() { form->plainTextEdit->clear(); }
