/*
 * Rotary knob block. It shares its range, start value, tracking and sending with the slider
 * through the sliderblock helpers, and adds only the notch settings and its own request answer.
 */
#include "sliderblock.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForDial", "answeredNewDial(int)"),
    WCONTROL_OUTPUT("Изменение значения", "sendValue"),
    WCONTROL_INPUT("Минимальное значение", "setMin"),
    WCONTROL_INPUT("Максимальное значение", "setMax"),
    WCONTROL_INPUT("Начальное значение", "setVal"),
    WCONTROL_INPUT("Шаг изменения", "setStep"),
    WCONTROL_INPUT("Шаг изменения PgUp/PgDn", "setPage"),
    WCONTROL_INPUT("Шаг штрихов", "setInterval"),
    WCONTROL_INPUT("Штрихи видимы", "setTicks"),
    WCONTROL_INPUT("Отслеживание изменения", "setTrack"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Ручка", "paneldial", rows);

void WControl::initBlock()
{
    resize(30, 30);
    // Every change of value, whether from the user or from a pin, goes through _setVal to
    // sendSliderValue.
    connect(this, &QAbstractSlider::valueChanged, this, &WControl::_setVal);
}

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    // Taken before any setting is applied, then handed to finishSliderExchange together with the
    // declared start value.
    const int before = value();
    exchangeSliderRange(this, list, 0, 100);
    const int start = declareStartValue(list);
    // The range defaults to 0..100 and the notch target to 10.
    setNotchTarget(list.declare(QStringLiteral("notchesnumber"), 10, Setting::Int, wtr(".Шаг штрихов"),
                                limits(INT_MIN, INT_MAX), 5)
                       .toInt());
    setNotchesVisible(
        list.declare(QStringLiteral("notchesvisible"), true, Setting::Bool, wtr(".Штрихи видимы")).toBool());
    setTracking(declareTracking(list));
    finishSliderExchange(this, list, start, before);
    return list;
}

void WControl::_setVal(int v) { sendSliderValue(this, v); }

void WControl::requestForDial(uint instance)
{
    // Answers only when addressed(instance) accepts the request.
    if (addressed(instance))
        emit answeredNewDial(value());
}

void WControl::setInterval(QString, QVariant v) { setNotchTarget(v.toInt()); }
void WControl::setTicks(QString, QVariant v) { setNotchesVisible(v.toBool()); }
