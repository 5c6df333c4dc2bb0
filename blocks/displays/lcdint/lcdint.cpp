/*
 * Declares the integer LCD block's value and base inputs. Settings go through the shared LCD
 * helpers with an Int range over the full int span, and the display mode is picked from a
 * four-entry base table.
 */
#include <climits>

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

// Both the Choice setting and setBase index this table in the order of the choice labels: 0 hex, 1
// decimal (the declared default), 2 octal, 3 binary.
const QLCDNumber::Mode bases[] = {QLCDNumber::Hex, QLCDNumber::Dec, QLCDNumber::Oct, QLCDNumber::Bin};

} // namespace

void WControl::initBlock() { initLcd(this); }

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list, false);
    exchangeLcdRange(this, list, Setting::Int, INT_MIN, INT_MAX, 1);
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

void WControl::blink() { hideDigits(this); }
void WControl::showZeros() { showDigits(this); }

void WControl::reset() { endBlinkCycle(this); }

void WControl::setValue(QString, QVariant value) { showChecked(this, value.toInt()); }

// A base outside the four is ignored.
void WControl::setBase(QString, QVariant value)
{
    // A non-numeric value converts to 0 and selects hex, and a negative one wraps to a large
    // unsigned value and is ignored; e.g. 2 gives octal, 7 changes nothing.
    const uint base = value.toUInt();
    if (base < 4)
        setMode(bases[base]);
}
