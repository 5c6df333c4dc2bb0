#pragma once
// The settings file object of one settings owner: one ".pst" INI file and the
// owner's records in memory. A file is complete only when "SettingsDefined" is true.

#include <QMutex>
#include <QSettings>

#include "settingslist.h"

class VariantSettings : public QSettings {
    Q_OBJECT

public:
    // name: the file path without the ".pst" extension.
    VariantSettings(const QString &name, QObject *parent);
    ~VariantSettings() override;

    bool isEmpty() const { return list.isEmpty(); }
    SettingsList settingsList() const { return list; }
    void setSettingsList(const SettingsList &newList) { list = newList; }
    void pasteValues(const SettingsList &other);
    QVariant storedValue(const QString &key) const;
    QString displayNameOf(const QString &key) const;
    Setting setting(const QString &key) const;
    void clearList() { list.clear(); }
    bool isChanged() const { return changed; }

    SettingsList list;

signals:
    void changeOpenVariant(QString key);

public slots:
    void storeVariant(QString key, QVariant value, int type = 0, QString displayName = QString(),
                      QVariant extradata1 = 0, QVariant extradata2 = 0, QString tooltip = QString(),
                      QString doclink = QString());
    void syncSettings();
    void changeVariant(QString key, QVariant value, bool sync = false, bool change = true);

private:
    QMutex storeLock;
    QMutex syncLock;
    bool changed = false;
};
