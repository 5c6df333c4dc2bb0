/*
 * Declares settings into the list, keyed on the first record with the key. A stored value survives
 * unconverted while its type, captions and extra data are replaced, and new keys go to the end.
 */
#include "settingslist.h"

QVariant SettingsList::declare(const QString &key, const QVariant &defaultValue, int type,
                               const QString &displayName, const QVariant &extradata1,
                               const QVariant &extradata2, const QString &tooltip, const QString &doclink)
{
    const int i = indexOfKey(key);
    if (i < 0) {
        append(Setting{key, defaultValue, type, displayName, extradata1, extradata2, tooltip, doclink});
        return defaultValue;
    }
    Setting &stored = (*this)[i];
    stored.type = type;
    stored.displayName = displayName;
    stored.extradata1 = extradata1;
    stored.extradata2 = extradata2;
    stored.tooltip = tooltip;
    stored.doclink = doclink;
    return stored.value;
}

int SettingsList::indexOfKey(const QString &key) const
{
    for (int i = 0; i < size(); ++i)
        if (at(i).key == key)
            return i;
    // -1 marks an absent key; the search is linear.
    return -1;
}
