#pragma once
// The console window: a read-only text pane with its row of buttons.

#include <QMainWindow>
#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class MainWindow;
}

class UIMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit UIMainForm(QWidget *parent = nullptr);
    ~UIMainForm() override;

    QPlainTextEdit *pane() const;
    QCheckBox *showSenderBox() const;
    QCheckBox *insertSpaceBox() const;
    QPushButton *settingsButton() const;

private slots:
    void on_clearButton_clicked();

private:
    std::unique_ptr<Ui::MainWindow> form;
};
