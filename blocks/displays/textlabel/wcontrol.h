#pragma once
// The text label block: a line of text, optionally over an LED picture in one
// of five shapes, lit or unlit in two colours of the user's choice.

#include <QImage>
#include <QLabel>
#include <QSvgRenderer>
#include <memory>

#include "widgetblock.h"

class WControl : public QLabel, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QLabel)

public slots:
    void _setText(QString pin, QVariant value);
    void setOnColor(QString pin, QVariant value);
    void setOffColor(QString pin, QVariant value);
    void setOnOff(QString pin, QVariant value);
    void setForm(QString pin, QVariant value);
    void paintLED();

private slots:
    void setForm(uint index);

private:
    void drawLed(QPaintEvent *event);

    QColor onColour;
    QColor offColour;
    QColor textOnColour;
    QColor textOffColour;
    bool on = false;
    bool plastic = false;
    std::unique_ptr<QSvgRenderer> renderer; // exactly while "onled" is set
    std::unique_ptr<QImage> ledImage;
};
