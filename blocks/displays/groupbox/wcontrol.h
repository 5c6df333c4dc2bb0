#pragma once
// The group box block: a titled frame on the panel that carries other widget
// blocks and may have a check box in its title.

#include <QGroupBox>

#include "widgetblock.h"

class WControl : public QGroupBox, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QGroupBox)

signals:
    void sendToggled(QString pin, QVariant value);

private slots:
    void _toggled(bool on);

public slots:
    void _setText(QString pin, QVariant value);
    void _setChecked(QString pin, QVariant value);
    void _setCheckable(QString pin, QVariant value);
    int getInstance();
};
