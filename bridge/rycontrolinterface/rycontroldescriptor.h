#pragma once
// The module's descriptor, its rows and its local menu. One block per module
// copy: the menu table is changed in place by that block.

#include "plugincontract.h"

class RyControl;

extern SEGINTERFACES ryControlDescriptor;
extern MENUENTRY ryControlMenu[];
extern RyControl *ry_control_block;

enum RyControlMenuEntry { MenuEdit = 0, MenuDebug = 1, MenuRun = 2 };
extern const char ryMenuRunText[];  // "Выполнить"
extern const char ryMenuStopText[]; // "Остановить"

// Rows 0-15 are the outputs, 16-19 the inputs.
constexpr int ryFirstInputRow = 16;
