/*
 * Helpers that declare the settings shared by the widget blocks and turn stored setting values
 * into what the blocks use: caption text, alignment flags, clamped choice indices and text forms.
 * Each declare call hands back the value the list holds for its key, which the helper converts.
 */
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
    // A remainder of exactly 5 rounds down: 45 gives 40, 46 gives 50.
    return value % 10 > 5 ? (q + 1) * 10 : q * 10;
}

QString wtr(const char *text) { return QCoreApplication::translate("WControl", text); }

QString variantText(const QVariant &value)
{
    const int type = value.typeId();
    // Both float and double are widened and printed in 'g' form with up to 15 significant digits;
    // other types use QVariant's own text.
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QVariantList limits(const QVariant &minimum, const QVariant &maximum) { return QVariantList{minimum, maximum}; }

QString captionText(const char *caption) { return QCoreApplication::translate("", caption); }

// With count 4, a stored 7 gives 3 and -1 gives 0.
int choiceIndex(const QVariant &value, int count) { return qBound(0, value.toInt(), count - 1); }

Qt::Alignment declareAlignment(SettingsList &list)
{
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
    const QVariant h = list.declare(QStringLiteral("halign"), 2, Setting::Choice, wtr(".Выравнивание по горизонтали"),
                                    QStringList{wtr("Влево"), wtr("Вправо"), wtr("По центру"), wtr("Рястянуть")}, 0);
    const QVariant v = list.declare(QStringLiteral("valign"), 2, Setting::Choice, wtr(".Выравнивание по вертикали"),
                                    QStringList{wtr("Вверх"), wtr("Вниз"), wtr("По центру")}, 0);
    // The tables must stay in the order of the choice lists above; the defaults 2 and 2 give
    // AlignHCenter | AlignVCenter.
    return horizontal[choiceIndex(h, 4)] | vertical[choiceIndex(v, 3)];
}

QVariant savedOrStart(SettingsList &list, bool save, const QString &key, int type, const QVariant &current,
                      const QVariant &start)
{
    // With save off the key is not declared at all, so the start state is used whatever the list
    // holds.
    return save ? list.declare(key, current, type, QString()) : start;
}

QString declareText(SettingsList &list, const char *caption, const char *displayName)
{
    return list.declare(QStringLiteral("text"), captionText(caption), Setting::String, wtr(displayName)).toString();
}

bool declareSaveState(SettingsList &list, const char *help)
{
    return list.declare(QStringLiteral("savestate"), false, Setting::Bool, wtr(".Сохранять состояние"), 0, 0, wtr(help))
        .toBool();
}
