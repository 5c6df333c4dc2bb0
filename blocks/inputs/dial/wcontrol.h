#pragma once
// The dial block: a rotary knob for an integer that sends every change of its value.

#include <QDial>

#include "widgetblock.h"

class WControl : public QDial, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QDial)

public:
    bool saveValue = false;
    bool sentSinceExchange = false; // a value went out since the exchange began

signals:
    void sendValue(QString pin, QVariant value);
    void answeredNewDial(int value);

private slots:
    void _setVal(int value);

public slots:
    void setVal(QString pin, QVariant value);
    void setMin(QString pin, QVariant value);
    void setMax(QString pin, QVariant value);
    void setStep(QString pin, QVariant value);
    void setInterval(QString pin, QVariant value);
    void setPage(QString pin, QVariant value);
    void setTicks(QString pin, QVariant value);
    void setTrack(QString pin, QVariant value);
    void requestForDial(uint instance);
};
