#pragma once
// Settings-list helpers of the widget blocks.

#include <QString>
#include <QVariant>

#include "settingslist.h"

// Gives every record with the key the value; a missing key changes nothing.
void setSettingValue(SettingsList &list, const QString &key, const QVariant &value);

// A width or height rounded to a multiple of 10 (a remainder of 6 to 9 up).
unsigned roundToTen(unsigned value);

// Translation of the widget blocks' texts.
QString wtr(const char *text);

// A value as text, doubles in the general format with 15 significant digits.
QString variantText(const QVariant &value);

// Two-value limits list of a number setting.
QVariantList limits(const QVariant &minimum, const QVariant &maximum);
