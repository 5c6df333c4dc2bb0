#pragma once
// Recolouring of the LED pictures: a grey lamp becomes a lamp of one colour.

#include <QColor>
#include <QRgb>
#include <algorithm>

// One pixel of the picture (not premultiplied) in the colour. The flat look
// scales the colour by the grey level; the lit look reaches the full colour at
// grey 170 and rises from there towards white. Every component is clamped to
// 0-255, so dark colours do not wrap to bright fringes at grey 170.
inline QRgb ledPixel(QRgb picture, const QColor &colour, bool lit)
{
    const int grey = qBlue(picture);
    const auto component = [grey, lit](int c) {
        long double value;
        if (!lit) {
            const float s = float(grey) / 255.0f;
            value = static_cast<long double>(s) * c;
        } else if (grey < 170) {
            const float s = float(grey) / 170.0f;
            value = static_cast<long double>(s) * c;
        } else {
            const float s = float(grey - 170) / 86.0f;
            value = static_cast<long double>(s) * (255 - c) + c - 1;
        }
        return std::clamp(int(value), 0, 255);
    };
    return qRgba(component(colour.red()), component(colour.green()), component(colour.blue()), qAlpha(picture));
}
