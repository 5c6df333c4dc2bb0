// Getters of the built-in operation segments, in operation-table order. Each
// copies its segment record into the caller's buffer, as the extension
// export _ry_getfuncseg does. Each lives in its own file under engine/ops/.
#pragma once

#include "ry/records.h"

void ry_get_dyncmn(FUNCSEG* out);        // conversion and declaration operations
void ry_get_dynlogserv(FUNCSEG* out);    // logic
void ry_get_dyndataserv(FUNCSEG* out);   // data
void ry_get_dynintserv(FUNCSEG* out);    // integer and arithmetic
void ry_get_dynmathserv(FUNCSEG* out);   // mathematical
void ry_get_dynflowcntrl(FUNCSEG* out);  // flow control
void ry_get_dynstserv(FUNCSEG* out);     // string, console and file

constexpr int RY_BUILTIN_SEGMENTS = 7;
extern void (*const ry_builtin_segment_getters[RY_BUILTIN_SEGMENTS])(FUNCSEG*);
