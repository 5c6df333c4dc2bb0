#pragma once
// The sixteen Ry control blocks as data: the interface name each is found by,
// the widget kind it drives, its requests and, slot by slot, its callback
// table. Each plug-in is this one design built with RYW_BLOCK naming its row.

#include <string_view>

// The request kinds of all blocks; each has a signal requestForX(uint) and an
// answer slot answeredNewX(T) on RyWControl.
enum class Request { Idx, Txt, Type, Str, Data, Double, Dial, Slider, Int, Text, Progress, Check, Button, Radio };
constexpr int requestKinds = 14;

// The type of each kind's answer.
enum class Answer { Int, Uint, Bool, Double, Text, Data };
constexpr Answer answerOf(Request r)
{
    switch (r) {
    case Request::Txt: case Request::Str: case Request::Text: case Request::Progress: return Answer::Text;
    case Request::Data: return Answer::Data;
    case Request::Double: return Answer::Double;
    case Request::Check: return Answer::Uint;
    case Request::Button: case Request::Radio: return Answer::Bool;
    default: return Answer::Int;
    }
}

// What a callback slot does with its arguments.
enum class Slot {
    Text,   // (text, instance): a QString decoded from the national encoding
    Bool,   // (int, instance): a bool of the value's low byte
    Int,    // (int, instance)
    Uint,   // (uint, instance)
    Double, // (double, instance)
    Zero,   // (instance): the int 0
    Ask,    // (instance) -> the number the request answers
    AskText, // (buffer, instance)
    AskData, // (instance) -> the 64 bits of the list's data
};

struct SlotSpec {
    Slot kind;
    const char *method; // the widget's method; null for the readings
    int request = -1;   // readings: the index in the block's requests
};

struct RequestSpec {
    Request kind;
    int store = -1; // the answer store it shares with an earlier request; -1 its own
};

struct BlockSpec {
    const char *plugin;
    const char *interfaceName; // the segment name of the block's library
    const char *widget;        // the segment name of the widget blocks it drives
    int requestCount;
    RequestSpec requests[5];
    int callCount;
    SlotSpec calls[16];
};

namespace ryw {

constexpr SlotSpec text(const char *method) { return {Slot::Text, method}; }
constexpr SlotSpec truth(const char *method) { return {Slot::Bool, method}; }
constexpr SlotSpec integer(const char *method) { return {Slot::Int, method}; }
constexpr SlotSpec unsignedInt(const char *method) { return {Slot::Uint, method}; }
constexpr SlotSpec real(const char *method) { return {Slot::Double, method}; }
constexpr SlotSpec zero(const char *method) { return {Slot::Zero, method}; }
constexpr SlotSpec ask(int request) { return {Slot::Ask, nullptr, request}; }
constexpr SlotSpec askText(int request) { return {Slot::AskText, nullptr, request}; }
constexpr SlotSpec askData(int request) { return {Slot::AskData, nullptr, request}; }

constexpr SlotSpec toolTip = text("_setToolTip");
constexpr SlotSpec enabled = truth("_setEnabled");
constexpr SlotSpec visible = truth("_setVisible");

// clang-format off
constexpr BlockSpec blocks[] = {
    {"rypanelcombo", "rywcomboctrlctrl", "panelcombo",
     5, {{Request::Idx}, {Request::Txt}, {Request::Type}, {Request::Str, 1}, {Request::Data}},
     16, {text("addText"), zero("clearAll"), integer("setCurrentIdx"), truth("addItemData"), integer("addItemData"),
          unsignedInt("addItemData"), real("addItemData"), text("addItemData"), toolTip, enabled, visible,
          ask(2), askData(4), askText(3), askText(1), ask(0)}},
    {"rypanelfltedit", "ryfloateditctrl", "panelfltedit",
     1, {{Request::Double}},
     12, {real("setVal"), real("setMin"), real("setMax"), real("setStep"), unsignedInt("setPrec"), text("_setPrefix"),
          text("_setSuffix"), ask(0), toolTip, enabled, visible, truth("_outValue")}},
    {"rypaneldial", "rywdialcontrol", "paneldial",
     1, {{Request::Dial}},
     12, {integer("setVal"), integer("setMin"), integer("setMax"), integer("setStep"), integer("setInterval"),
          integer("setPage"), truth("setTicks"), truth("setTrack"), toolTip, enabled, visible, ask(0)}},
    {"rypanelslider", "rywslidercontrol", "panelslider",
     1, {{Request::Slider}},
     13, {truth("setOrient"), integer("setVal"), integer("setMin"), integer("setMax"), integer("setStep"),
          integer("setInterval"), integer("setPage"), integer("setTicks"), truth("setTrack"), toolTip, enabled,
          visible, ask(0)}},
    {"rypanelintedit", "ryinteditctrl", "panelintedit",
     1, {{Request::Int}},
     11, {integer("setVal"), integer("setMin"), integer("setMax"), integer("setStep"), text("_setPrefix"),
          text("_setSuffix"), ask(0), toolTip, enabled, visible, truth("_outValue")}},
    {"rypaneltextedit", "rytxteditctrl", "paneltextedit",
     1, {{Request::Text}},
     8, {text("_setText"), text("_setMask"), integer("_setEcho"), truth("_outText"), askText(0), toolTip, enabled,
         visible}},
    {"rypanelprogress", "ryprogressbarctrl", "panelprogress",
     1, {{Request::Progress}},
     7, {askText(0), integer("setVal"), integer("setMin"), integer("setMax"), toolTip, enabled, visible}},
    {"rypanelcheckbox", "rywcheckboxcontrol", "panelcheckbox",
     1, {{Request::Check}},
     6, {text("_setText"), toolTip, truth("_setChecked"), enabled, visible, ask(0)}},
    {"rypanelbutton", "rywbuttoncontrol", "panelbutton",
     1, {{Request::Button}},
     6, {text("_setText"), toolTip, truth("_setChecked"), enabled, visible, ask(0)}},
    {"rypanelradiobtn", "rywradiobtncontrol", "panelradiobtn",
     1, {{Request::Radio}},
     6, {text("_setText"), toolTip, truth("_setChecked"), enabled, visible, ask(0)}},
    {"rypaneltextlabel", "rytxtlabelctrl", "paneltextlabel",
     0, {},
     8, {text("_setText"), truth("setOnOff"), unsignedInt("setOnColor"), unsignedInt("setOffColor"),
         unsignedInt("setForm"), toolTip, enabled, visible}},
    {"rypanellcdint", "rylcdintegerctrl", "panellcdint",
     0, {},
     5, {integer("setValue"), unsignedInt("setBase"), toolTip, enabled, visible}},
    {"rypanellcdflt", "rylcdfloatctrl", "panellcdflt",
     0, {},
     4, {real("setValue"), toolTip, enabled, visible}},
    {"rypanelconsole", "rywconsolectrl", "panelconsole",
     0, {},
     5, {text("addText"), zero("clearAll"), toolTip, enabled, visible}},
    {"rypanelline", "rywlinectrl", "panelline",
     0, {},
     5, {unsignedInt("_setWidth"), truth("_setDirection"), unsignedInt("_setStyle"), enabled, visible}},
    {"rypgroupbox", "rywgrboxcontrol", "pgroupbox",
     0, {},
     5, {text("_setText"), toolTip, truth("_setChecked"), enabled, visible}},
};
// clang-format on

constexpr const BlockSpec &block(std::string_view plugin)
{
    for (const BlockSpec &b : blocks)
        if (plugin == b.plugin)
            return b;
    throw "no such control block"; // a compile-time error where it is used
}

} // namespace ryw
