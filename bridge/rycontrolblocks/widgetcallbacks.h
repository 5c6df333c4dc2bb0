#pragma once
// The calls a widget-control library makes into the callback table of its Ry
// control block, in the program's thread. The instance number of the
// addressed widget is always the last argument. Plain C++, shared by the
// control blocks and their libraries.

#include <cstdint>

// Settings: the block hands the value to the widget's method and returns at once.
using RyWSendText = void (*)(const char *text, uint32_t instance); // national 8-bit text
using RyWSendInt = void (*)(int32_t value, uint32_t instance);     // also a truth value: its low byte
using RyWSendUint = void (*)(uint32_t value, uint32_t instance);
using RyWSendDouble = void (*)(double value, uint32_t instance);
using RyWSendZero = void (*)(uint32_t instance);

// Readings: the block asks the widget and waits a little for its answer;
// without one it returns the last answer it has.
using RyWAskInt = int32_t (*)(uint32_t instance);
using RyWAskUint = uint32_t (*)(uint32_t instance);
using RyWAskBool = bool (*)(uint32_t instance);
using RyWAskDouble = double (*)(uint32_t instance);
// Writes at most RYW_TEXT_BYTES bytes into buffer, with a closing zero only
// when the text is shorter.
using RyWAskText = void (*)(char *buffer, uint32_t instance);
// The list's current item data as the bits of the engine value whose type the
// list answered: a truth value in the low byte, int and uint in the low word,
// a float as its 64 bits; zero for anything else.
using RyWAskData = uint64_t (*)(uint32_t instance);

constexpr int RYW_TEXT_BYTES = 1024;
// How long a reading waits for the widget's answer.
constexpr int RYW_ANSWER_WAIT_MS = 10;
