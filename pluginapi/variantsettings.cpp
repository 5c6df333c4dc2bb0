/*
 * Keeps an owner's settings as a SettingsList mirrored from a .pst INI file. The constructor loads
 * the file only when SettingsDefined is true, and storeVariant and changeVariant edit records in
 * memory. syncSettings writes every record back and marks the file complete, and the destructor
 * writes any pending change.
 */
#include "variantsettings.h"

#include <algorithm>

static const char *const kDefinedKey = "SettingsDefined";

VariantSettings::VariantSettings(const QString &name, QObject *parent)
    : QSettings(name + QStringLiteral(".pst"), QSettings::IniFormat, parent)
{
    // Keys are sorted so the list order does not depend on the file. Loaded records get type 0 and
    // no caption, and SettingsDefined itself becomes a record.
    if (value(kDefinedKey).toBool()) {
        QStringList keys = allKeys();
        std::sort(keys.begin(), keys.end());
        for (const QString &k : keys)
            storeVariant(k, value(k));
    }
    changed = false;
}

VariantSettings::~VariantSettings()
{
    if (changed)
        syncSettings();
}

void VariantSettings::storeVariant(QString key, QVariant value, int type, QString displayName,
                                   QVariant extradata1, QVariant extradata2, QString tooltip, QString doclink)
{
    QMutexLocker locker(&storeLock);
    const int i = list.indexOfKey(key);
    // An existing key keeps its type and description; only the value is replaced.
    if (i >= 0)
        list[i].value = value;
    else
        list.append(Setting{key, value, type, displayName, extradata1, extradata2, tooltip, doclink});
}

void VariantSettings::syncSettings()
{
    QMutexLocker locker(&syncLock);
    // The flag is stored before the write loop, so it lands in the file with the rest and the next
    // load accepts the file.
    storeVariant(kDefinedKey, true, Setting::Bool);
    for (const Setting &s : std::as_const(list))
        setValue(s.key, s.value);
    sync();
    changed = false;
}

void VariantSettings::changeVariant(QString key, QVariant value, bool sync, bool change)
{
    const int i = list.indexOfKey(key);
    if (i < 0)
        return;
    list[i].value = value;
    if (change)
        changed = true;
    if (sync)
        syncSettings();
    emit changeOpenVariant(key);
}

void VariantSettings::pasteValues(const SettingsList &other)
{
    for (const Setting &s : other) {
        for (Setting &mine : list) {
            if (mine.key == s.key) {
                // A pasted value is a change like any other: written when the
                // settings are saved next, followed by an open settings page.
                if (mine.type == s.type) {
                    mine.value = s.value;
                    changed = true;
                    emit changeOpenVariant(mine.key);
                }
                // The first matching record ends the search for this pasted key, whether or not
                // its type matched.
                break;
            }
        }
    }
}

QVariant VariantSettings::storedValue(const QString &key) const
{
    const int i = list.indexOfKey(key);
    return i < 0 ? QVariant() : list.at(i).value;
}

QString VariantSettings::displayNameOf(const QString &key) const
{
    const int i = list.indexOfKey(key);
    return i < 0 ? QString() : list.at(i).displayName;
}

Setting VariantSettings::setting(const QString &key) const
{
    const int i = list.indexOfKey(key);
    return i < 0 ? Setting{} : list.at(i);
}
