#include "blocktexts.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_INPUT("Задание значения", "setValue"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("LCD-вещественное", "panellcdflt", rows);

namespace {

const double largest = 1.79769e+308;

} // namespace

void WControl::initBlock() { initLcd(this); }

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list, false);
    const QVariantList range = limits(-largest, largest);
    minimum = list.declare(QStringLiteral("min"), -largest, Setting::Double, wtr(".Минимальное значение"), range, 1.0,
                           wtr(blocktexts::lcdMinHelp))
                  .toDouble();
    maximum = list.declare(QStringLiteral("max"), largest, Setting::Double, wtr(".Максимальное значение"), range, 1.0,
                           wtr(blocktexts::lcdMaxHelp))
                  .toDouble();
    if (minimum > maximum)
        maximum = minimum;
    displayValue(list.declare(QStringLiteral("value"), 0.0, Setting::Double, wtr(".Значение"),
                              limits(minimum, maximum), 1.0)
                     .toDouble());
    exchangeLcdDigits(this, list);
    setSmallDecimalPoint(
        list.declare(QStringLiteral("setpoint"), false, Setting::Bool, wtr(".Компактная запись")).toBool());
    exchangeLcdTail(this, list);
    return list;
}

QString WControl::getSomeText() { return hoverText(QString::number(value(), 'g', 6)); }

// A NaN is neither below nor above the range.
void WControl::displayValue(double number)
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
    displayValue(value());
}

void WControl::setValue(QString, QVariant value) { displayValue(value.toDouble()); }
