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

} // namespace blocktexts
