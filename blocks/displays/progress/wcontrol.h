#pragma once
// The progress block: a progress bar whose every value input is answered with
// the value the bar shows, as text.

#include <QProgressBar>

#include "widgetblock.h"

class WControl : public QProgressBar, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QProgressBar)

signals:
    void sendText(QString pin, QVariant value);
    void answeredNewProgress(QString text);

public slots:
    void setVal(QString pin, QVariant value);
    void setMin(QString pin, QVariant value);
    void setMax(QString pin, QVariant value);
    void requestForProgress(uint instance);
};
