#pragma once
// The slider block: an integer slider that sends every change of its value.

#include <QSlider>

#include "widgetblock.h"

class WControl : public QSlider, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QSlider)

public:
    bool saveValue = false;
    bool sentSinceExchange = false; // a value went out since the exchange began

signals:
    void sendValue(QString pin, QVariant value);
    void answeredNewSlider(int value);

private slots:
    void _sendVal(int value);

public slots:
    void setOrient(QString pin, QVariant value);
    void setVal(QString pin, QVariant value);
    void setMin(QString pin, QVariant value);
    void setMax(QString pin, QVariant value);
    void setStep(QString pin, QVariant value);
    void setInterval(QString pin, QVariant value);
    void setPage(QString pin, QVariant value);
    void setTicks(QString pin, QVariant value);
    void setTrack(QString pin, QVariant value);
    void requestForSlider(uint instance);

private:
    void orient(bool vertical);
};
