#include "widgetsettings.h"

#include <QCoreApplication>

void setSettingValue(SettingsList &list, const QString &key, const QVariant &value)
{
    for (Setting &record : list)
        if (record.key == key)
            record.value = value;
}

unsigned roundToTen(unsigned value)
{
    const unsigned q = value / 10;
    return value % 10 > 5 ? (q + 1) * 10 : q * 10;
}

QString wtr(const char *text) { return QCoreApplication::translate("WControl", text); }

QString variantText(const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QVariantList limits(const QVariant &minimum, const QVariant &maximum) { return QVariantList{minimum, maximum}; }
