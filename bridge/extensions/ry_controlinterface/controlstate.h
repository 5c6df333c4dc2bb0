#pragma once
// What the control-interface library keeps of the block it is bound to and
// of the last value handed over to the program.

#include "ryextframe.h"

namespace control {

// The block's entries (send, wait, wake, index, pause), copied once.
extern RyControlTable block;
// The handler each input runs when a value arrives there, or null.
extern VALCELL *handlers[RY_CONTROL_INPUTS];

// Written by the input thread before the block releases its "ready" permit,
// read by the program after taking it.
extern VALCELL receivedValue;
extern VALCELL senderName;
extern int lastInput;
int hasData();
void setHasData(int value);

// Takes one value arriving at an input (entry 0 of the block's table).
int receiveInput(int type, const char *sender, RyHandedValue value, int input);
// Writes the library's entries into the block's table and resets the cells.
void bind(void **table);
// True when the run is to stop: the engine's flag, or the block has stopped it.
bool runStopped();

} // namespace control
