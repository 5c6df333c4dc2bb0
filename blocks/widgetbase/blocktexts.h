#pragma once
// Help texts shared by several widget blocks (source texts for translation).

namespace blocktexts {

// "entersends" of the number edits.
extern const char *const enterSendsHelp;
// "exitsends" of the number edits.
extern const char *const exitSendsHelp;
// "savevalue" of the number edits, the slider and the dial.
extern const char *const saveValueHelp;
// "tracking" of the slider and the dial.
extern const char *const trackingHelp;

// "min" and "max" of the LCD numbers.
extern const char *const lcdMinHelp;
extern const char *const lcdMaxHelp;
// "savestate" of the check box and the radio button.
extern const char *const saveStateHelp;

} // namespace blocktexts
