#pragma once
// The radio-button block: a captioned radio button that reports press, release
// and checked state, and whose set, kept and answered state is its down look.

#include <QRadioButton>

#include "widgetblock.h"

class WControl : public QRadioButton, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QRadioButton)

signals:
    void sendBool(QString pin, QVariant value);
    void answeredNewRadio(bool state);

private slots:
    void _pressed();
    void _released();
    void _toggled(bool on);

public slots:
    void _setText(QString pin, QVariant value);
    void _setChecked(QString pin, QVariant value);
    void requestForRadio(uint instance);

private:
    bool saveState = false;
};
