#pragma once
// What the integer and the float LCD share: the range, digits, segment style,
// blinking while out of range and the two colours. Each module's WControl (a
// QLCDNumber) passes itself; it has the members `minimum` and `maximum` (of
// its number type), `digitColour`, `blinkStep`, `blinkTimer` and
// `blinkConnected`, and the slots blink(), showZeros() and reset().

#include <QLCDNumber>
#include <QPalette>
#include <QTimer>

#include "blocktexts.h"
#include "widgetsettings.h"

// One blink cycle at a time: digits hidden for 300 ms, shown for 300 ms, then
// the number is checked again. Overflows during a cycle join it.
enum class LcdBlink { Idle, Hidden, Shown };

constexpr int lcdBlinkMs = 300;

inline void setWindowText(QWidget *w, const QColor &colour)
{
    QPalette palette = w->palette();
    palette.setBrush(QPalette::WindowText, QBrush(colour));
    w->setPalette(palette);
}

template <class Lcd> void initLcd(Lcd *lcd)
{
    lcd->resize(100, 40);
    lcd->setAutoFillBackground(true);
    lcd->blinkTimer.setSingleShot(true);
    lcd->blinkTimer.setInterval(lcdBlinkMs);
    QObject::connect(&lcd->blinkTimer, &QTimer::timeout, lcd, [lcd] {
        if (lcd->blinkStep == LcdBlink::Hidden)
            QMetaObject::invokeMethod(lcd, "showZeros", Qt::DirectConnection);
        else
            QMetaObject::invokeMethod(lcd, "reset", Qt::DirectConnection);
    });
}

template <class Lcd> void hideDigits(Lcd *lcd)
{
    if (lcd->blinkStep != LcdBlink::Idle)
        return;
    setWindowText(lcd, lcd->palette().color(QPalette::Window));
    lcd->blinkStep = LcdBlink::Hidden;
    lcd->blinkTimer.start();
}

template <class Lcd> void showDigits(Lcd *lcd)
{
    setWindowText(lcd, lcd->digitColour);
    lcd->blinkStep = LcdBlink::Shown;
    lcd->blinkTimer.start();
}

// Shows the number; one outside the range raises overflow() as one too long
// for the digits does. A NaN is neither below nor above the range.
template <class Lcd, class Number> void showChecked(Lcd *lcd, Number number)
{
    lcd->display(number);
    if (number < lcd->minimum || number > lcd->maximum)
        emit lcd->overflow();
}

// The end of a cycle: the number is shown again with the range check, which
// starts the next cycle while it is still out of range.
template <class Lcd> void endBlinkCycle(Lcd *lcd)
{
    lcd->blinkStep = LcdBlink::Idle;
    showChecked(lcd, static_cast<decltype(lcd->minimum)>(lcd->value()));
}

// "min", "max" (raised to the minimum below it, the stored value kept) and
// "value", shown with the range check.
template <class Lcd>
void exchangeLcdRange(Lcd *lcd, SettingsList &list, int type, const QVariant &lowest, const QVariant &highest,
                      const QVariant &step)
{
    using Number = decltype(lcd->minimum);
    const QVariantList range = limits(lowest, highest);
    lcd->minimum = list.declare(QStringLiteral("min"), lowest, type, wtr(".Минимальное значение"), range, step,
                                wtr(blocktexts::lcdMinHelp))
                       .template value<Number>();
    lcd->maximum = list.declare(QStringLiteral("max"), highest, type, wtr(".Максимальное значение"), range, step,
                                wtr(blocktexts::lcdMaxHelp))
                       .template value<Number>();
    if (lcd->minimum > lcd->maximum)
        lcd->maximum = lcd->minimum;
    showChecked(lcd, list.declare(QStringLiteral("value"), QVariant::fromValue(Number(0)), type, wtr(".Значение"),
                                  limits(lcd->minimum, lcd->maximum), step)
                         .template value<Number>());
}

// "digits" and "style". QLCDNumber holds at most 99 digits.
template <class Lcd> void exchangeLcdDigits(Lcd *lcd, SettingsList &list)
{
    const int digits =
        list.declare(QStringLiteral("digits"), 5, Setting::Int, wtr(".Количество разрядов"), limits(1, 256), 1).toInt();
    lcd->setDigitCount(qBound(1, digits, 99));
    static const QLCDNumber::SegmentStyle styles[] = {QLCDNumber::Outline, QLCDNumber::Filled, QLCDNumber::Flat};
    lcd->setSegmentStyle(styles[choiceIndex(list.declare(QStringLiteral("style"), 1, Setting::Choice,
                                                         wtr(".Стиль сегментов"),
                                                         QStringList{wtr("Контурный"), wtr("Выдавленный"),
                                                                     wtr("Плоский")},
                                                         0),
                                            3)]);
}

// "blink", "foreground" and "background".
template <class Lcd> void exchangeLcdTail(Lcd *lcd, SettingsList &list)
{
    const bool blink =
        list.declare(QStringLiteral("blink"), true, Setting::Bool, wtr(".Мигать при переполнении")).toBool();
    if (blink && !lcd->blinkConnected)
        lcd->blinkConnected = bool(QObject::connect(lcd, SIGNAL(overflow()), lcd, SLOT(blink())));
    else if (!blink && lcd->blinkConnected)
        lcd->blinkConnected = !QObject::disconnect(lcd, SIGNAL(overflow()), lcd, SLOT(blink()));
    lcd->digitColour =
        list.declare(QStringLiteral("foreground"), QColor(Qt::yellow), Setting::Color, wtr(".Цвет цифр")).template value<QColor>();
    const QColor background =
        list.declare(QStringLiteral("background"), QColor(Qt::black), Setting::Color, wtr(".Цвет фона")).template value<QColor>();
    QPalette palette = lcd->palette();
    palette.setBrush(QPalette::WindowText, QBrush(lcd->digitColour));
    palette.setBrush(QPalette::Window, QBrush(background));
    lcd->setPalette(palette);
}

