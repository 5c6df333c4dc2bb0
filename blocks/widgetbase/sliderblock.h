#pragma once
// What the slider and the dial share: their range keys, the keys after their
// own, and sending every change of the value. Each module's WControl passes itself.

#include <QSignalBlocker>
#include <climits>

#include "blocktexts.h"
#include "widgetsettings.h"

// "min", "max", "step" and "pagestep", applied silently.
template <class Slider> void exchangeSliderRange(Slider *slider, SettingsList &list, int defaultMin, int defaultMax)
{
    const QSignalBlocker blocker(slider);
    const QVariantList range = limits(INT_MIN, INT_MAX);
    slider->setMinimum(
        list.declare(QStringLiteral("min"), defaultMin, Setting::Int, wtr(".Минимальное значение"), range, 1).toInt());
    slider->setMaximum(
        list.declare(QStringLiteral("max"), defaultMax, Setting::Int, wtr(".Максимальное значение"), range, 1).toInt());
    slider->setSingleStep(
        list.declare(QStringLiteral("step"), 1, Setting::Int, wtr(".Шаг изменения"), range, 1).toInt());
    slider->setPageStep(
        list.declare(QStringLiteral("pagestep"), 10, Setting::Int, wtr(".Шаг изменения PgUp/PgDn"), range, 10)
            .toInt());
}

inline int declareStartValue(SettingsList &list)
{
    return list.declare(QStringLiteral("startvalue"), 0, Setting::Int, wtr(".Начальное значение"),
                        limits(INT_MIN, INT_MAX), 1)
        .toInt();
}

inline bool declareTracking(SettingsList &list)
{
    return list.declare(QStringLiteral("tracking"), true, Setting::Bool, wtr(".Отслеживание изменения"), 0, 0,
                        wtr(blocktexts::trackingHelp))
        .toBool();
}

// Every change of the value: store it when "savevalue" is on, then send it.
template <class Slider> void sendSliderValue(Slider *slider, int value)
{
    slider->sentSinceExchange = true;
    if (slider->saveValue)
        emit slider->changeVariant(QStringLiteral("value"), value, false, true);
    emit slider->sendValue(slider->pinName(), value);
}

// The common keys without font, "savevalue" and "value", then the value. A
// range that moved the value silently still makes one change to send.
template <class Slider> void finishSliderExchange(Slider *slider, SettingsList &list, int start, int before)
{
    slider->design.exchangeCommonSettings(list, false);
    slider->saveValue = list.declare(QStringLiteral("savevalue"), false, Setting::Bool, wtr(".Сохранять значение"), 0,
                                     0, wtr(blocktexts::saveValueHelp))
                            .toBool();
    if (slider->saveValue)
        start = list.declare(QStringLiteral("value"), slider->value(), Setting::Int, QString()).toInt();
    slider->sentSinceExchange = false;
    slider->setValue(start);
    if (!slider->sentSinceExchange && slider->value() != before)
        sendSliderValue(slider, slider->value());
}
