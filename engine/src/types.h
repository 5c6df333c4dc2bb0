// Engine-internal: the built-in type records copied into the type table.
#pragma once

#include "ry/records.h"
#include "ry/engine.h"

extern const TYPDESC ry_builtin_types[RY_BUILTIN_TYPES];

// The converter from built-in type s to built-in type t (null where there is
// none), by index; filled when the type table is built.
extern RyConverter ry_builtin_conversions[RY_BUILTIN_TYPES][RY_BUILTIN_TYPES];
