#pragma once

// Russian texts of the engine's error codes, shown by the source editor's
// console and by the system console. Plain C++, no Qt: callers pass a text
// through tr() to get a QString (the texts are UTF-8).

namespace ryru {

constexpr unsigned kErrorTextCount = 81;  // codes 0 to 80

// The text of a code; any code above 80 gives the code 0 text ("Нет ошибки").
// Never null.
const char* ry_error_text(unsigned code);

// The text an extension library installed for a code, or the standard text.
// An installed table ends with a null entry: a null table, a code at or past
// that end, or a null entry give the standard text of ry_error_text.
const char* ry_error_text(const char* const* installed, unsigned code);

}  // namespace ryru
