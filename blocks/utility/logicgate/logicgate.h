#pragma once
// A two-operand boolean element with one input: each value is combined with the
// previous one (the first time with the start state) by AND, OR or XOR.

#include <QObject>
#include <QVariant>

#include "plugincontract.h"

class LogicGate : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    Q_INVOKABLE LogicGate();

signals:
    void output(QString pin, QVariant value);
    void notoutput(QString pin, QVariant value);
    void editSetting(QString pin, QString key);

public slots:
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key) override;
    void itemDoubleClicked();
    void in00(QString sender, QVariant value);

private:
    int mode = 0; // 0 AND, 1 OR, 2 XOR
    bool previous = false;
};
