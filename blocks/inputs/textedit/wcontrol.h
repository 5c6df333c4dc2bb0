#pragma once
// The text line block: a one-line text entry.

#include <QLineEdit>

#include "widgetblock.h"

class WControl : public QLineEdit, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QLineEdit)

public:
    bool enterSends = true;
    bool saveValue = false;

protected:
    void focusOutEvent(QFocusEvent *event) override;

signals:
    void outText(QString pin, QVariant text);
    void answeredNewText(QString text);

public slots:
    void requestForText(uint instance);
    void _setText(QString pin, QVariant value);
    void _setMask(QString pin, QVariant value);
    void _setEcho(QString pin, QVariant value);
    void _outText(QString pin, QVariant value);
    void outText();

private:
    void applyEcho(int number);
    void sendText();

    int echoNumber = 0; // as given; any value but 0 hides the text from the output
    bool finishSeen = false;
};
