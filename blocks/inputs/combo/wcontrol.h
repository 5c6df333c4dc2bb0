/*
 * Declares the list block. The pin signals carry the pin name with a variant, and the answeredNew
 * signals carry the plain values that the request slots send back. _currentIdx and _currentTxt are
 * the internal ends of the combo box's activation signals.
 */
#pragma once
// The list block: a drop-down list of text items, each carrying a data value.

#include <QComboBox>

#include "widgetblock.h"

class WControl : public QComboBox, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QComboBox)

public:
    // Set by exchangeSettings; when true, each user choice is written back as the "currentindex"
    // setting.
    bool saveIndex = false;

signals:
    void currentIdx(QString pin, QVariant index);
    void currentTxt(QString pin, QVariant text);
    void currentData(QString pin, QVariant data);
    void answeredNewIdx(int index);
    void answeredNewTxt(QString text);
    void answeredNewType(int kind);
    void answeredNewStr(QString text);
    void answeredNewData(QVariant data);

private slots:
    void _currentIdx(int index);
    void _currentTxt(QString text);

public slots:
    void addText(QString pin, QVariant value);
    void clearAll(QString pin, QVariant value);
    void setCurrentIdx(QString pin, QVariant value);
    void addItemData(QString pin, QVariant value);
    void requestForTxt(uint instance);
    void requestForIdx(uint instance);
    void requestForType(uint instance);
    void requestForStr(uint instance);
    void requestForData(uint instance);
    void _setText(QString pin, QVariant value);
};
