/*
 * Declares the integer spin box block. editingFinished leads to _sendVal and the outValue signal,
 * and requestForInt answers through answeredNewInt. The key press and focus out handlers of
 * QSpinBox are overridden.
 */
#pragma once
// The integer edit block: a spin box for a whole number on the instrument panel.

#include <QSpinBox>

#include "widgetblock.h"

class WControl : public QSpinBox, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QSpinBox)

public:
    bool enterSends = true;
    bool exitSends = true;
    bool saveValue = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

signals:
    void outValue(QString pin, QVariant value);
    void answeredNewInt(int value);

private slots:
    void _sendVal();

public slots:
    void requestForInt(uint instance);
    void setVal(QString pin, QVariant value);
    void setMin(QString pin, QVariant value);
    void setMax(QString pin, QVariant value);
    void setStep(QString pin, QVariant value);
    void _setPrefix(QString pin, QVariant value);
    void _setSuffix(QString pin, QVariant value);
    void _outValue(QString pin, QVariant value);

private:
    bool finishSeen = false;
};
