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

// The text a compile error of the code is shown with: the code's own text,
// but code 60, which at run time is an internal fault, is raised by the
// compiler for a declaration that reads one of its own variables before it has
// run; its text says so, with "%1" where the variable's name goes.
const char* ry_compile_error_text(unsigned code);

}  // namespace ryru
