#pragma once
// Asked when a block wants a program edited that has neither a source nor a
// project file: create a new project or a new program under that name.

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>

class ryporry : public QDialog {
    Q_OBJECT

public:
    ryporry(const QString &name, QWidget *parent);

    QDialogButtonBox *buttonBox;
    QRadioButton *radioButton;
    QRadioButton *radioButton_2;
    QLabel *label;

signals:
    void rypselected(bool isProject, QString name);

private slots:
    void on_buttonBox_accepted();

private:
    QString name;
};
