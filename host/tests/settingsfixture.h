#pragma once
// Test blocks with settings: a block object whose exchangeSettings runs a given
// declaration, bound to a settings file in a temporary directory.

#include <QDir>
#include <QObject>
#include <functional>

#include "plugincontract.h"
#include "variantsettings.h"

using Declarer = std::function<void(SettingsList &list, QString *message, QString *key)>;

class FixtureBlock : public QObject, public PluginInterface {
    Q_OBJECT
    Q_INTERFACES(PluginInterface)

public:
    // caption, segname and group must outlive the block (string literals).
    FixtureBlock(const char *caption, const char *segname, const char *group, uint instance, Declarer declarer,
                 const QString &settingsDir)
        : declarer(std::move(declarer))
    {
        SEGINTERFACES d{};
        d.caption = caption;
        d.segname = segname;
        d.group = group;
        d.instanceCount = 1;
        copyDescriptor(d);
        descriptor.instance = instance;
        descriptor.object = this;
        auto *settings = new VariantSettings(
            QDir(settingsDir).filePath(QString::fromLatin1(segname) + QLatin1Char('.') + QString::number(instance)),
            this);
        QString message, key;
        settings->setSettingsList(exchangeSettings(settings->settingsList(), &message, &key));
        descriptor.settings = settings;
        exchanges.clear();
    }

    VariantSettings *settings() const { return descriptor.settings; }

    QList<SettingsList> exchanges; // every list handed in, in call order

public slots:
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key) override
    {
        exchanges.append(list);
        declarer(list, message, key);
        return list;
    }

private:
    Declarer declarer;
};
