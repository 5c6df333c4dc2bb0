/*
 * Defines the static tables the host reads to know this block: its socket rows, a local menu with
 * a rename submenu, and the descriptor tying them to the callback table. Each row gives a display
 * name (null for unnamed service connections), an argument signature, a signal or slot string in
 * Qt's SIGNAL/SLOT form, where a leading 2 marks a signal and 1 a slot, a connection type, a
 * number and flags. ryControlMenu stays writable because the block changes the disabled field of
 * its Debug and Run entries. The descriptor's row count is computed from the array, so a row added
 * or removed needs no other change.
 */
#include "rycontroldescriptor.h"

#include "handover.h"

// Arrays with external linkage, so the header's extern declarations name these objects and the Run
// entry points at ryMenuRunText.
const char ryMenuRunText[] = "Выполнить";
const char ryMenuStopText[] = "Остановить";

RyControl *ry_control_block = nullptr;

namespace {

// The values of Qt::AutoConnection and Qt::QueuedConnection.
constexpr int connectionAuto = 0, connectionQueued = 2;

// Output rows are queued, so a value emitted from the run thread is delivered later in the
// receiver's thread. Inputs begin at row 16, the index ryFirstInputRow names; a row inserted
// before them shifts that index.
SOCKETINFO rows[] = {
    {"Данные 01", "QString,QVariant", "2universalOut01(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 02", "QString,QVariant", "2universalOut02(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 03", "QString,QVariant", "2universalOut03(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 04", "QString,QVariant", "2universalOut04(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 05", "QString,QVariant", "2universalOut05(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 06", "QString,QVariant", "2universalOut06(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 07", "QString,QVariant", "2universalOut07(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 08", "QString,QVariant", "2universalOut08(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 09", "QString,QVariant", "2universalOut09(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 10", "QString,QVariant", "2universalOut10(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 11", "QString,QVariant", "2universalOut11(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 12", "QString,QVariant", "2universalOut12(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 13", "QString,QVariant", "2universalOut13(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 14", "QString,QVariant", "2universalOut14(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 15", "QString,QVariant", "2universalOut15(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 16", "QString,QVariant", "2universalOut16(QString,QVariant)", connectionQueued, 0, SocketRenamable},
    {"Данные 01", "QString,QVariant", "1universalIn01(QString,QVariant)", connectionAuto, 0, SocketRenamable},
    {"Данные 02", "QString,QVariant", "1universalIn02(QString,QVariant)", connectionAuto, 0, SocketRenamable},
    {"Данные 03", "QString,QVariant", "1universalIn03(QString,QVariant)", connectionAuto, 0, SocketRenamable},
    {"Данные 04", "QString,QVariant", "1universalIn04(QString,QVariant)", connectionAuto, 0, SocketRenamable},
    {nullptr, "debuggerWindowOpenQStringBool", "1debuggerWindowOpen(QString,bool)", connectionAuto, 0, 0},
    {nullptr, "_LocalMenuEditSignalQString", "2localMenuEdit(QString)", connectionAuto, 0, 0},
    {nullptr, "_LocalMenuDebugSignalQString", "2localMenuDebug(QString)", connectionAuto, 0, 0},
    {nullptr, "_LocalMenuRunSignalQString", "2localMenuRun(QString)", connectionAuto, 0, 0},
    {nullptr, "editSetting(QString,QString)", "2editSetting(QString,QString)", connectionAuto, 0, 0},
    {nullptr, "schemeChanged(bool)", "2schemeChanged(bool)", connectionAuto, 0, 0},
    {nullptr, "startStopDebuggerBool", "2startStopDebugger(QString,bool)", connectionAuto, 0, 0},
    {"Вкл/Выкл", "QString,QVariant", "1turnMeOn(QString,QVariant)", connectionAuto, 0, 0},
    // The extension blocks are switched through the connection the engine makes.
    {nullptr, "turnOnOffExtenders(SEGINTERFACES*,bool)", "2turnOnOffExtenders(bool)", connectionAuto, 0, 0},
    {nullptr, "onDebugRunQStringBool(QString,bool)", "1onDebugRunQStringBool(QString,bool)", connectionAuto, 0, 0},
    // Busy reports reach the block through the host, which joins the block's
    // engines to it and counts the block's own reports.
    {nullptr, "IamBusyOrFreeOutQSstringQString", "2busyPlugin(QString,QString,int)", connectionAuto, 1, 0},
    {nullptr, nullptr, "1pluginBusy(QString,QString,int)", connectionAuto, 0, 0},
};

// Entries name slots by their plain names; "-" is a separator and the all-null row ends the list.
MENUENTRY renameMenu[] = {
    {"Задать произвольное имя", "simpleRename", 0, nullptr},
    {"-", nullptr, 0, nullptr},
    {"Привязать к проекту", "bindToProject", 0, nullptr},
    {"Привязать к тексту программы", "bindToSource", 0, nullptr},
    {"Привязать к выполнимой программе", "bindToExecutable", 0, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

} // namespace

// Entry positions follow RyControlMenuEntry: Edit 0, Debug 1, Run 2; the rename entry has no slot
// and opens renameMenu instead.
MENUENTRY ryControlMenu[] = {
    {"Редактировать", "on_localMenuEdit", 0, nullptr},
    {"Отлаживать", "on_localMenuDebug", 0, nullptr},
    {ryMenuRunText, "on_localMenuRun", 0, nullptr},
    {"-", nullptr, 0, nullptr},
    {"Переименование или привязка", nullptr, 0, renameMenu},
    {nullptr, nullptr, 0, nullptr},
};

// The stop slot is given in SLOT form, the scene slots by plain name, as in the menus.
SEGINTERFACES ryControlDescriptor = {
    nullptr, "rycontrolinterface", ":/new/icon.png", "Процессоры Ry", &ry_control_table,
    rows, sizeof(rows) / sizeof(rows[0]), 0, 2, ryControlMenu, 0,
    nullptr, nullptr, nullptr, nullptr, nullptr, "1stop()", "onScene", "offScene", nullptr, nullptr,
};
