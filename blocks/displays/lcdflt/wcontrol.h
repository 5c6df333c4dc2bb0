#pragma once
// The float LCD block: a floating-point number in seven-segment digits,
// blinking while it lies outside its range or does not fit.

#include <QLCDNumber>
#include <QTimer>

#include "lcdblock.h"
#include "widgetblock.h"

class WControl : public QLCDNumber, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QLCDNumber)

public:
    bool blinkConnected = false;
    QColor digitColour;
    double minimum = -1.79769e+308;
    double maximum = 1.79769e+308;
    LcdBlink blinkStep = LcdBlink::Idle;
    QTimer blinkTimer;

private slots:
    void blink();
    void showZeros();
    void reset();

public slots:
    void setValue(QString pin, QVariant value);
};
