#pragma once
// The sixteen widget-control libraries as data: the segment name each binds
// by (the interface name of its Ry control block), the number of callback
// slots it copies and its operations in segment order, each with the slot it
// calls. Each library is this one design built with RYW_LIBRARY naming its row.
// The first parameter of every operation is the widget's instance number.

#include <string_view>

// The value an operation takes after the instance number, or returns.
enum class Value { None, Str, Bool, Int, Uint, Float };

// How an operation calls its slot (the types of widgetcallbacks.h).
enum class Call {
    SendText,   // RyWSendText with the str parameter
    SendInt,    // RyWSendInt with the parameter's first word (bool and int)
    SendUint,   // RyWSendUint with the parameter's first word
    SendDouble, // RyWSendDouble
    SendZero,   // RyWSendZero
    AskInt,     // RyWAskInt into the result's first word
    AskUint,    // RyWAskUint into the result's first word
    AskBool,    // RyWAskBool: 0 or 1 in the result's first word
    AskDouble,  // RyWAskDouble into the result's 8 bytes
    AskText,    // RyWAskText into the result's text
    AddTexts,   // RyWSendText once for each of one or more str parameters
    // The list's data: slot the type (RyWAskInt), slot + 1 the data bits
    // (RyWAskData), slot + 2 the data as text (RyWAskText); the result takes
    // the value converted to its own type.
    GetData,
    // Gives the list's current item a bool, int, uint, float or str value:
    // slots slot to slot + 4 in that order of types.
    SetData,
};

struct Operation {
    const char *name;
    Value parameter; // after the instance number
    Value result;
    Call call;
    int slot;
};

struct LibrarySpec {
    const char *file;
    const char *segment;
    int slotCount;
    int operationCount;
    Operation operations[13];
};

namespace ryw {

constexpr Call sendOf(Value v)
{
    switch (v) {
    case Value::Str: return Call::SendText;
    case Value::Uint: return Call::SendUint;
    case Value::Float: return Call::SendDouble;
    case Value::None: return Call::SendZero;
    default: return Call::SendInt;
    }
}
constexpr Call askOf(Value v)
{
    switch (v) {
    case Value::Str: return Call::AskText;
    case Value::Bool: return Call::AskBool;
    case Value::Float: return Call::AskDouble;
    default: return Call::AskInt;
    }
}

// A setting passes its value as the slot takes it; a reading returns what the slot answers.
constexpr Operation set(const char *name, Value v, int slot) { return {name, v, Value::None, sendOf(v), slot}; }
constexpr Operation get(const char *name, Value v, int slot) { return {name, Value::None, v, askOf(v), slot}; }
// A setting or reading whose slot takes or gives another type than the program sees.
constexpr Operation setAs(const char *name, Value v, Call call, int slot) { return {name, v, Value::None, call, slot}; }
constexpr Operation getAs(const char *name, Value v, Call call, int slot) { return {name, Value::None, v, call, slot}; }

constexpr Value S = Value::Str, B = Value::Bool, I = Value::Int, U = Value::Uint, F = Value::Float;

// clang-format off
constexpr LibrarySpec libraries[] = {
    {"ry_panelcombo", "rywcomboctrlctrl", 16, 10, {
        get("comboGetText", S, 14), get("comboGetCurrent", I, 15),
        {"comboGetCurrentData", Value::None, Value::None, Call::GetData, 11},
        {"comboAddText", S, Value::None, Call::AddTexts, 0}, set("comboClearAll", Value::None, 1),
        setAs("comboSetCurrent", U, Call::SendInt, 2), {"comboSetCurrentData", Value::None, Value::None, Call::SetData, 3},
        set("comboSetToolTip", S, 8), set("comboSetEnabled", B, 9), set("comboSetVisible", B, 10)}},
    {"ry_panelfltedit", "ryfloateditctrl", 12, 12, {
        set("floateditOutValue", B, 11), get("floateditGetValue", F, 7), set("floateditSetValue", F, 0),
        set("floateditSetMin", F, 1), set("floateditSetMax", F, 2), set("floateditSetStep", F, 3),
        set("floateditSetPrecision", U, 4), set("floateditSetPrefix", S, 5), set("floateditSetSuffix", S, 6),
        set("floateditSetToolTip", S, 8), set("floateditSetEnabled", B, 9), set("floateditSetVisible", B, 10)}},
    {"ry_paneldial", "rywdialcontrol", 12, 12, {
        get("dialerGetValue", I, 11), set("dialerSetValue", I, 0), set("dialerSetMin", I, 1), set("dialerSetMax", I, 2),
        set("dialerSetStep", I, 3), set("dialerSetInterval", I, 4), set("dialerSetPage", I, 5),
        set("dialerSetTicks", I, 6), set("dialerSetTrack", B, 7), set("dialerSetToolTip", S, 8),
        set("dialerSetEnabled", B, 9), set("dialerSetVisible", B, 10)}},
    {"ry_panelslider", "rywslidercontrol", 13, 13, {
        set("sliderSetOrient", B, 0), set("sliderSetValue", I, 1), set("sliderSetMin", I, 2), set("sliderSetMax", I, 3),
        set("sliderSetStep", I, 4), set("sliderSetInterval", I, 5), set("sliderSetPage", I, 6),
        set("sliderSetTicks", I, 7), set("sliderSetTrack", B, 8), get("sliderGetValue", I, 12),
        set("sliderSetToolTip", S, 9), set("sliderSetEnabled", B, 10), set("sliderSetVisible", B, 11)}},
    {"ry_panelintedit", "ryinteditctrl", 11, 11, {
        set("inteditOutValue", B, 10), get("inteditGetValue", I, 6), set("inteditSetValue", I, 0),
        set("inteditSetMin", I, 1), set("inteditSetMax", I, 2), set("inteditSetStep", I, 3),
        set("inteditSetPrefix", S, 4), set("inteditSetSuffix", S, 5), set("inteditSetToolTip", S, 7),
        set("inteditSetEnabled", B, 8), set("inteditSetVisible", B, 9)}},
    {"ry_paneltextedit", "rytxteditctrl", 8, 8, {
        get("texteditGetText", S, 4), set("texteditSetText", S, 0), set("texteditSetMask", S, 1),
        set("texteditSetEcho", I, 2), set("texteditOutText", B, 3), set("texteditSetToolTip", S, 5),
        set("texteditSetEnabled", B, 6), set("texteditSetVisible", B, 7)}},
    {"ry_panelprogress", "ryprogressbarctrl", 7, 7, {
        get("progressGetText", S, 0), set("progressSetValue", I, 1), set("progressSetMin", I, 2),
        set("progressSetMax", I, 3), set("progressSetToolTip", S, 4), set("progressSetEnabled", B, 5),
        set("progressSetVisible", B, 6)}},
    {"ry_panelcheckbox", "rywcheckboxcontrol", 6, 6, {
        getAs("checkGetValue", I, Call::AskUint, 5), set("checkSetText", S, 0), set("checkSetToolTip", S, 1),
        set("checkSetChecked", B, 2), set("checkSetEnabled", B, 3), set("checkSetVisible", B, 4)}},
    {"ry_paneltextlabel", "rytxtlabelctrl", 8, 8, {
        set("textlabelSetText", S, 0), set("textlabelSetOn", B, 1), set("textlabelSetOnColor", U, 2),
        set("textlabelSetOffColor", U, 3), set("textlabelSetForm", U, 4), set("textlabelSetToolTip", S, 5),
        set("textlabelSetEnabled", B, 6), set("textlabelSetVisible", B, 7)}},
    {"ry_panelbutton", "rywbuttoncontrol", 6, 6, {
        get("buttonGetValue", B, 5), set("buttonSetText", S, 0), set("buttonSetToolTip", S, 1),
        set("buttonSetChecked", B, 2), set("buttonSetEnabled", B, 3), set("buttonSetVisible", B, 4)}},
    {"ry_panelradiobtn", "rywradiobtncontrol", 6, 6, {
        get("radioGetValue", B, 5), set("radioSetText", S, 0), set("radioSetToolTip", S, 1),
        set("radioSetChecked", B, 2), set("radioSetEnabled", B, 3), set("radioSetVisible", B, 4)}},
    {"ry_panellcdint", "rylcdintegerctrl", 5, 5, {
        set("lcdintSetValue", I, 0), setAs("lcdintSetBase", I, Call::SendUint, 1), set("lcdintSetToolTip", S, 2),
        set("lcdintSetEnabled", B, 3), set("lcdintSetVisible", B, 4)}},
    {"ry_panellcdflt", "rylcdfloatctrl", 4, 4, {
        set("lcdfloatSetValue", F, 0), set("lcdfloatSetToolTip", S, 1), set("lcdfloatSetEnabled", B, 2),
        set("lcdfloatSetVisible", B, 3)}},
    {"ry_panelconsole", "rywconsolectrl", 5, 5, {
        set("miniconsoleAddText", S, 0), set("miniconsoleClearAll", Value::None, 1), set("miniconsoleSetToolTip", S, 2),
        set("miniconsoleSetEnabled", B, 3), set("miniconsoleSetVisible", B, 4)}},
    {"ry_panelline", "rywlinectrl", 5, 5, {
        set("lineSetWidth", U, 0), set("lineSetDirection", B, 1), set("lineSetStyle", U, 2),
        set("lineSetEnabled", B, 3), set("lineSetVisible", B, 4)}},
    // The push button's names would hide these (the engine takes the first
    // operation of a name), so the group box has its own.
    {"ry_pgroupbox", "rywgrboxcontrol", 5, 5, {
        set("groupboxSetText", S, 0), set("groupboxSetToolTip", S, 1), set("groupboxSetChecked", B, 2),
        set("groupboxSetEnabled", B, 3), set("groupboxSetVisible", B, 4)}},
};
// clang-format on

constexpr const LibrarySpec &library(std::string_view file)
{
    for (const LibrarySpec &l : libraries)
        if (file == l.file)
            return l;
    throw "no such widget-control library"; // a compile-time error where it is used
}

} // namespace ryw
