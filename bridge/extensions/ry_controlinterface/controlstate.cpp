#include "controlstate.h"

#include <atomic>
#include <cstring>

namespace control {

RyControlTable block;
VALCELL *handlers[RY_CONTROL_INPUTS];
VALCELL receivedValue;
VALCELL senderName;
int lastInput;

namespace {

constexpr size_t textRoom = 1024;
char valueBuffer[textRoom];
char nameBuffer[textRoom];
ry_str_value valueText;
ry_str_value nameText;
std::atomic<int> dataArrived{0};
// The block's number of the run the last value arrived in.
std::atomic<int> dataRun{0};

int currentRun() { return block.pause ? block.pause(RY_PAUSE_RUN_NUMBER) : 0; }

// Copies at most textRoom - 1 bytes of text into buffer and makes value view it.
void holdText(const char *text, char *buffer, ry_str_value &value)
{
    const size_t length = text ? strnlen(text, textRoom - 1) : 0;
    std::memcpy(buffer, text ? text : "", length);
    buffer[length] = 0;
    value.flags = RY_STR_VIEW;
    value.begin = value.position = buffer;
    value.end = buffer + length;
    value.limit = buffer + textRoom - 1;
}

// The block stops the run; asked again while the stop is under way, it
// passes on a new stop, which also ends the program's stop handler.
void stopNotify()
{
    if (block.pause && block.pause(RY_PAUSE_NEW_STOP))
        ry_request_new_stop();
    else
        ry_request_stop();
}

// Before every operation the engine asks whether the block holds it (a
// handler is being posted) or has stopped the run; after a handler it has
// nothing to ask.
void interrupt(int code)
{
    RyControlPause pause = block.pause;
    if (code == RY_PAUSE_CHECK && pause && pause(RY_PAUSE_CHECK))
        ry_request_stop();
}

} // namespace

// A value of an earlier run was dropped with that run: it is no data of this one.
int hasData() { return dataArrived.load(std::memory_order_acquire) && dataRun.load() == currentRun(); }
void setHasData(int value) { dataArrived.store(value, std::memory_order_release); }

bool runStopped()
{
    if (ry_stop_requested())
        return true;
    if (block.pause && block.pause(RY_PAUSE_CHECK)) {
        // No value comes to a stopped run: in the stop handler, which the
        // stop being handled leaves alone, a wait for one would never end.
        if (ry_stop_handler_runs())
            ry_request_new_stop();
        else
            ry_request_stop();
        return true;
    }
    return false;
}

int receiveInput(int type, const char *sender, RyHandedValue value, int input)
{
    lastInput = input;
    receivedValue.value.f = 0;
    if (type == RY_HANDED_STR) {
        holdText(value.text, valueBuffer, valueText);
        receivedValue.value.s = &valueText;
    } else if (type == RY_HANDED_FLOAT) {
        receivedValue.value.f = value.f;
    } else {
        receivedValue.value.u = value.u;
    }
    receivedValue.type = ry_type_at(type);
    holdText(sender, nameBuffer, nameText);
    senderName.value.s = &nameText;
    if (input >= 0 && input < RY_CONTROL_INPUTS) {
        VALCELL *handler = RY_SLOT_LOAD(handlers[input]);
        if (handler && block.pause) {
            block.pause(RY_PAUSE_POST_BEGIN);
            ry_post_block(handler); // replaces a handler posted before and not run yet
            block.pause(RY_PAUSE_POST_END);
        }
    }
    dataRun.store(currentRun());
    setHasData(1);
    return 1;
}

void bind(void **table)
{
    receivedValue.flags = 0;
    receivedValue.value.f = 0;
    senderName.flags = 0;
    holdText("", valueBuffer, valueText);
    holdText("", nameBuffer, nameText);
    senderName.value.s = &nameText;
    senderName.type = ry_type_at(RY_HANDED_STR);
    // Published last: the input thread may call the receive entry at once.
    if (table) {
        auto *own = reinterpret_cast<RyControlTable *>(table);
        if (ry_engine.interruptCallback)
            *ry_engine.interruptCallback = interrupt;
        RY_SLOT_STORE(own->stop_notify, &stopNotify);
        RY_SLOT_STORE(own->handlers, static_cast<VALCELL **>(handlers));
        RY_SLOT_STORE(own->receive, &receiveInput);
    }
}

} // namespace control
