#pragma once
// The block that ry_hostconsole is bound to. It never sits on the scheme: its
// callbacks, called in a program's run thread, only emit signals, which reach
// the system console queued in the GUI thread.

#include <QByteArray>
#include <QObject>

#include "plugincontract.h"

class RyUIext : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    RyUIext();
    ~RyUIext() override;

signals:
    void _msgToText(QByteArray text);
    void _setColor(int rgb);
    void _clearText();
};
