#pragma once
// The check-box block: a captioned check box of two or three states that
// reports and optionally keeps its state.

#include <QCheckBox>

#include "widgetblock.h"

class WControl : public QCheckBox, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QCheckBox)

signals:
    void sendState(QString pin, QVariant value);
    void answeredNewCheck(uint state);

private slots:
    void _toggled(int state);

public slots:
    void _setText(QString pin, QVariant value);
    void _setChecked(QString pin, QVariant value);
    void requestForCheck(uint instance);

private:
    bool saveState = false;
};
