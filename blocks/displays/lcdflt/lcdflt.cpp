/*
 * Declares the float LCD block's one value input and applies its settings through the shared LCD
 * helpers, which also drive blinking via blink, showZeros and reset.
 */
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_INPUT("Задание значения", "setValue"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("LCD-вещественное", "panellcdflt", rows);

namespace {

// Same bound as the header's default minimum and maximum, so the declared range covers the whole
// default span.
const double largest = 1.79769e+308;

} // namespace

void WControl::initBlock() { initLcd(this); }

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list, false);
    exchangeLcdRange(this, list, Setting::Double, -largest, largest, 1.0);
    exchangeLcdDigits(this, list);
    setSmallDecimalPoint(
        list.declare(QStringLiteral("setpoint"), false, Setting::Bool, wtr(".Компактная запись")).toBool());
    exchangeLcdTail(this, list);
    return list;
}

// Six significant digits, e.g. 3.14159265 shows as 3.14159.
QString WControl::getSomeText() { return hoverText(QString::number(value(), 'g', 6)); }

// A NaN is neither below nor above the range.
void WControl::blink() { hideDigits(this); }
void WControl::showZeros() { showDigits(this); }

void WControl::reset() { endBlinkCycle(this); }

void WControl::setValue(QString, QVariant value) { showChecked(this, value.toDouble()); }
