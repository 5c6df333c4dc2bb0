// Engine-internal: the built-in type records copied into the type table.
#pragma once

#include "ry/records.h"
#include "ry/engine.h"

extern const TYPDESC ry_builtin_types[RY_BUILTIN_TYPES];
