#include <climits>

#include "blocktexts.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_INPUT("Задание значения", "setValue"),
    WCONTROL_INPUT("Задание системы счисления", "setBase"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("LCD-целое", "panellcdint", rows);

namespace {

const QLCDNumber::Mode bases[] = {QLCDNumber::Hex, QLCDNumber::Dec, QLCDNumber::Oct, QLCDNumber::Bin};

} // namespace

void WControl::initBlock() { initLcd(this); }

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list, false);
    const QVariantList range = limits(INT_MIN, INT_MAX);
    minimum = list.declare(QStringLiteral("min"), INT_MIN, Setting::Int, wtr(".Минимальное значение"), range, 1,
                           wtr(blocktexts::lcdMinHelp))
                  .toInt();
    maximum = list.declare(QStringLiteral("max"), INT_MAX, Setting::Int, wtr(".Максимальное значение"), range, 1,
                           wtr(blocktexts::lcdMaxHelp))
                  .toInt();
    if (minimum > maximum)
        maximum = minimum;
    displayChecked(
        list.declare(QStringLiteral("value"), 0, Setting::Int, wtr(".Значение"), limits(minimum, maximum), 1).toInt());
    exchangeLcdDigits(this, list);
    setMode(bases[choiceIndex(list.declare(QStringLiteral("base"), 1, Setting::Choice, wtr(".Система счисления"),
                                           QStringList{wtr("Шестнадцатиричная"), wtr("Десятичная"),
                                                       wtr("Восьмеричная"), wtr("Двоичная")},
                                           0),
                              4)]);
    exchangeLcdTail(this, list);
    return list;
}

QString WControl::getSomeText() { return hoverText(QString::number(value(), 'g', 6)); }

void WControl::displayChecked(int number)
{
    display(number);
    if (number < minimum || number > maximum)
        emit overflow();
}

void WControl::blink() { hideDigits(this); }
void WControl::showZeros() { showDigits(this); }

void WControl::reset()
{
    endBlinkCycle(this);
    displayChecked(int(value()));
}

void WControl::setValue(QString, QVariant value) { displayChecked(value.toInt()); }

// A base outside the four is ignored.
void WControl::setBase(QString, QVariant value)
{
    const uint base = value.toUInt();
    if (base < 4)
        setMode(bases[base]);
}
