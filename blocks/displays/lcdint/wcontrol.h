#pragma once
// The integer LCD block: a whole number in seven-segment digits, in one of four
// bases, blinking while it lies outside its range or does not fit.

#include <QLCDNumber>
#include <climits>
#include <QTimer>

#include "lcdblock.h"
#include "widgetblock.h"

class WControl : public QLCDNumber, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QLCDNumber)

public:
    bool blinkConnected = false;
    QColor digitColour;
    int minimum = INT_MIN;
    int maximum = INT_MAX;
    LcdBlink blinkStep = LcdBlink::Idle;
    QTimer blinkTimer;

private slots:
    void blink();
    void showZeros();
    void reset();

public slots:
    void setValue(QString pin, QVariant value);
    void setBase(QString pin, QVariant value);
};
