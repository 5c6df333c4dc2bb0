#pragma once
// The line block: a horizontal or vertical separating line of the frame's own
// line shapes.

#include <QFrame>

#include "widgetblock.h"

class WControl : public QFrame, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QFrame)

public slots:
    void _setWidth(QString pin, QVariant value);
    void _setDirection(QString pin, QVariant value);
    void _setStyle(QString pin, QVariant value);

private:
    void setThickness(uint value);
    void setDirection(bool vertical);
    void setStyle(uint index);
};
