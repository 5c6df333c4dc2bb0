#pragma once
// Copying the settings of one block and pasting them onto others.

#include "plugincontract.h"

// Every record of the block's settings, hidden ones included; empty without settings.
SettingsList allSettingsOf(const SEGINTERFACES *descriptor);

// Copies the values of records of equal key and type into the block's settings,
// marked changed, and hands the block its list, so that it takes them over.
// Writes no file: the changed settings are written when settings are saved.
void pasteSettingsInto(SEGINTERFACES *descriptor, const SettingsList &copied);
