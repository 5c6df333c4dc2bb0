/*
 * Floating-point edit block. exchangeSettings reads the precision first, rounds the minimum,
 * maximum, step and start value to it with roundTo, and sets the range with signals blocked. It
 * then leaves the start value and the remaining shared settings to exchangeEditTail. Finishing an
 * edit sends the value through _sendVal.
 */
#include <cmath>

#include "numberedit.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForDouble", "answeredNewDouble(double)"),
    WCONTROL_OUTPUT("Значение", "outValue"),
    WCONTROL_INPUT("Выдать значение", "_outValue"),
    WCONTROL_INPUT("Начальное значение", "setVal"),
    WCONTROL_INPUT("Минимальное значение", "setMin"),
    WCONTROL_INPUT("Максимальное значение", "setMax"),
    WCONTROL_INPUT("Шаг изменения", "setStep"),
    WCONTROL_INPUT("Точность", "setPrec"),
    WCONTROL_INPUT("Задание префикса", "_setPrefix"),
    WCONTROL_INPUT("Задание суффикса", "_setSuffix"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Вещественное", "panelfltedit", rows);

namespace {

// Just under the largest finite double, so the default range covers nearly every double.
const double largest = 1.79769e+308;

const char *const precisionHelp =
    "Внимание! Установка точности (числа знаков после запятой)\nвлияет на все операции с вещественными числами, "
    "производимыми\nв этом (и только в этом!) поле ввода, включая минимальное,\nмаксимальное и значение шага. "
    "Причем это также влияет на \nустановку этих значений программно. Все устанавливаемые значения\nбудут "
    "математически округляться до указанной здесь точности.";

// x rounded to p decimals, halves up. A precision beyond the double range
// leaves x as it is instead of giving NaN.
double roundTo(double x, unsigned p)
{
    // Example: x = 1.25 and p = 1 give 12.5 + 0.5 = 13, so the result is 1.3. For -1.25, -12.5 +
    // 0.5 = -12 gives -1.2, because halves round towards plus infinity.
    const double scale = std::pow(10.0, double(p));
    const double scaled = x * scale + 0.5;
    const double rounded = std::floor(scaled) / scale;
    // With p = 323 the scale overflows to infinity, and inf / inf (or 0 × inf) is NaN, so x comes
    // back unrounded.
    return std::isnan(rounded) ? x : rounded;
}

} // namespace

void WControl::initBlock() { connect(this, &QAbstractSpinBox::editingFinished, this, &WControl::_sendVal); }

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list);

    // Precision is declared first because every later number is rounded to it.
    const unsigned p = list.declare(QStringLiteral("precision"), 2, Setting::Int, wtr(".Точность"), limits(0, 323),
                                    1, wtr(precisionHelp))
                           .toUInt();
    setDecimals(int(qMin(p, 323u)));
    const QVariantList range = limits(-largest, largest);
    const double mn = roundTo(list.declare(QStringLiteral("min"), -largest, Setting::Double, wtr(".Минимальное"),
                                           range, 1.0)
                                  .toDouble(),
                              p);
    double mx = roundTo(
        list.declare(QStringLiteral("max"), largest, Setting::Double, wtr(".Максимальное"), range, 1.0).toDouble(),
        p);
    // A minimum above the maximum lifts the maximum to it: min 5 and max 3 give the range 5..5.
    if (mn > mx)
        mx = mn;
    const double st =
        roundTo(list.declare(QStringLiteral("step"), 1.0, Setting::Double, wtr(".Шаг"), range, 1.0).toDouble(), p);
    // The start value is offered within the rounded range and changed in steps of the rounded
    // step.
    const double sv = roundTo(list.declare(QStringLiteral("startvalue"), 0.0, Setting::Double,
                                           wtr(".Начальное значение"), limits(mn, mx), st)
                                  .toDouble(),
                              p);
    {
        // Signals stay blocked while the step and range change, so any clamping of the current
        // value emits nothing.
        const QSignalBlocker blocker(this);
        setSingleStep(st);
        setMaximum(mx);
        setMinimum(mn);
    }

    exchangeEditTail(this, list, Setting::Double, sv);

    design.exchangeColorSettings(list);
    return list;
}

// Six significant digits, so 1234567 shows as 1.23457e+06.
QString WControl::getSomeText() { return hoverText(QString::number(value(), 'g', 6)); }

void WControl::requestForDouble(uint instance)
{
    if (addressed(instance))
        emit answeredNewDouble(value());
}

// The pin clamps the precision to 323, as the setting does.
void WControl::setPrec(QString, QVariant v) { setDecimals(int(qMin(v.toUInt(), 323u))); }
