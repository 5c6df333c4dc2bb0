#pragma once
// Settings-list helpers of the widget blocks.

#include <Qt>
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

// The block caption of a descriptor as the host shows it (the default of "text").
QString captionText(const char *caption);

// "text": the shown caption, by default the block caption of the descriptor.
QString declareText(SettingsList &list, const char *caption, const char *displayName = ".Надпись");

// "savestate": the state is kept across starts.
bool declareSaveState(SettingsList &list, const char *help);

// A stored choice index clamped to the table of count entries.
int choiceIndex(const QVariant &value, int count);

// "halign" and "valign" (left, right, centre, justify; top, bottom, centre),
// declared and combined into the text alignment; out-of-range values clamp.
Qt::Alignment declareAlignment(SettingsList &list);

// A saved state: with save on, the stored key (hidden, default the current
// state) decides; otherwise the start state does.
QVariant savedOrStart(SettingsList &list, bool save, const QString &key, int type, const QVariant &current,
                      const QVariant &start);
