#pragma once
// One setting record and the ordered list an owner declares its settings into.

#include <QList>
#include <QString>
#include <QVariant>

struct Setting {
    enum Type : int {
        Bool = 1,
        Int = 2,
        UInt = 3,
        Double = 6,
        String = 10,
        ByteArray = 12,
        Color = 67, // stored number of the colour type; maps to QColor
        Directory = 0x8000,
        Choice = 0x8001,
        File = 0x8002,
        IpAddress = 0x8003,
    };

    QString key;
    QVariant value;
    int type = 0;
    QString displayName;
    QVariant extradata1;
    QVariant extradata2;
    QString tooltip;
    QString doclink;

    bool operator<(const Setting &other) const { return key < other.key; }
};

class SettingsList : public QList<Setting> {
public:
    using QList<Setting>::QList;
    SettingsList() = default;
    SettingsList(const QList<Setting> &other) : QList<Setting>(other) {}

    // Declares one setting: a stored record keeps its value and takes the declared
    // description; an absent key is appended with its default. Returns the effective value.
    QVariant declare(const QString &key, const QVariant &defaultValue, int type, const QString &displayName,
                     const QVariant &extradata1 = 0, const QVariant &extradata2 = 0,
                     const QString &tooltip = QString(), const QString &doclink = QString());

    int indexOfKey(const QString &key) const;
};
