#pragma once
// The settings selector: a check list of one block's shown settings, of which
// the ticked ones are copied.

#include <QDialog>

#include "plugincontract.h"

class QListWidget;
class Ui_Dialog;

class Setselector : public QDialog {
    Q_OBJECT

public:
    Setselector(SEGINTERFACES *descriptor, QWidget *window);
    ~Setselector() override;

    QListWidget *listWidget;
    QStringList keys;
    Ui_Dialog *form;
    QWidget *window;
    SettingsList chosen;
    SEGINTERFACES *descriptor;
    bool applied = false;

public slots:
    void accept() override;
    void reject() override;
};
