#pragma once
// The source editor's plug-in object: one instance without an icon; it owns
// the editor window and declares the editor's settings.

#include <QObject>

#include "plugincontract.h"

class EditWindow;

class TextEdit : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    Q_INVOKABLE TextEdit();
    ~TextEdit() override;

    EditWindow *window = nullptr;

public slots:
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key) override;
};
