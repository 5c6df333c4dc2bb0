#pragma once
// The push-button block: a plain button reporting press and release, or a
// latching one reporting and optionally keeping its state.

#include <QPushButton>

#include "widgetblock.h"

class WControl : public QPushButton, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QPushButton)

signals:
    void sendBool(QString pin, QVariant value);
    void sendText(QString pin, QVariant value);
    void answeredNewButton(bool state);

private slots:
    void _pressed();
    void _released();
    void _toggled(bool on);

public slots:
    void _setText(QString pin, QVariant value);
    void _setChecked(QString pin, QVariant value);
    void requestForButton(uint instance);

private:
    QString stateCaption() const { return isChecked() ? latchedCaption : releasedCaption; }

    QString releasedCaption;
    QString latchedCaption;
    bool saveState = false;
};
