/*
 * Defines the host core's own static descriptor: a table of 24 socket rows and a SEGINTERFACES
 * record that points at it, which coreDescriptor returns. Each row pairs a name with a signature
 * string whose leading digit follows Qt's SIGNAL/SLOT macro encoding, 1 for a slot of the core and
 * 2 for a signal. One row has no name and gives only a slot signature. Both objects are static, so
 * the returned pointer stays valid for the whole process, and every caller gets the same record.
 */
#include "coredescriptor.h"

// The row count written into the descriptor must stay equal to this array's size of 24.
static SOCKETINFO coreRows[24] = {
    {nullptr, "_LocalMenuDebugSignalQString", "1localMenuDebug(QString)", 0, 0, 0},
    {nullptr, "_LocalMenuRunSignalQString", "1localMenuRun(QString)", 0, 0, 0},
    {nullptr, "addNewPlugNameQString", "2sendPlugName(QString,QString)", 1, 0, 0},
    {nullptr, "editSetting(QString,QString)", "1editSetting(QString,QString)", 0, 0, 0},
    {nullptr, "exitRequested", "1exitRequested()", 0, 0, 0},
    {nullptr, "windowShowHideQStringBool", "1windowShowHideQStringBoolSlot(QString,bool)", 0, 0, 0},
    {nullptr, "managerShowHideQStringBool", "2windowShowHideQStringBoolSignal(QString,bool)", 0, 0, 0},
    {nullptr, "_moduleDeskHiden", "1moduleDeskHiden()", 0, 0, 0},
    {nullptr, "isAnyPluginBusyInQstringOutBool", "2isAnyPliginBusy(QString,bool*)", 0, 0, 0},
    {nullptr, "newSettingsProgramsDirQStringQString", "2newSettingsProgramsDir(QString,QString)", 0, 0, 0},
    {nullptr, "IamBusyOrFreeOutQSstringQString", "2busyPlugin(QString,QString,int)", 0, 1, 0},
    {nullptr, nullptr, "1pluginBusy(QString,QString,int)", 0, 0, 0},
    {nullptr, "_changeRunningNumberBoolUint", "2changeRunningNumber(bool,uint)", 1, 0, 0},
    {nullptr, "RunOrHoldProcessingBool", "1turnSchemeOn(bool)", 0, 0, 0},
    {nullptr, "cursorOverPlugManagerQString", "1cursorOverPlugManagerQString(QString)", 0, 0, 0},
    {nullptr, "compilerErrorFoundBool", "1compilerErrorFound(bool)", 0, 0, 0},
    {nullptr, "schemeChanged(bool)", "1schemeChanged(bool)", 0, 0, 0},
    {nullptr, "saveFileIfChanged", "2saveFileIfChanged(QString)", 0, 0, 0},
    {nullptr, "deliverSignalQVariant", "1deliverSignal(const char*,uint,const char*,QVariant)", 0, 0, 0},
    {nullptr, "normalModeStarted()", "2normalModeStarted()", 0, 0, 0},
    {nullptr, "moveMeToScene(SEGINTERFACES*)", "1moveMeToScene(SEGINTERFACES*)", 0, 0, 0},
    {nullptr, "on_schemeRunHold_toggled(bool)", "1on_schemeRunHold_toggled(bool)", 0, 0, 0},
    {nullptr, "_beep()", "1_beep()", 0, 0, 0},
    {nullptr, "schemeOpened(QString)", "2schemeOpened(QString)", 0, 0, 0},
};

// Positional initialisation, so the field order must match SEGINTERFACES exactly.
static SEGINTERFACES core = {
    "Ядро",      "vorel11core", nullptr, "Системные", nullptr, coreRows, 24,      0,       1,       nullptr, 0,
    nullptr,     nullptr,       nullptr, nullptr,     nullptr, nullptr,  nullptr, nullptr, nullptr, nullptr,
};

SEGINTERFACES *coreDescriptor() { return &core; }
