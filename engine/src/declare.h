// Declarations of variables: the usual case of the built-in types held in
// the cell, shared by the declaring operations and the executor.
#pragma once

#include <cstring>

#include "ry/engine.h"

// The whole declaration from parameter `first` on: arrays, initial values and
// every check, through the type's slots except where noted.
int ry_declare_from(void** parameters, uint32_t first, uint32_t n, TYPDESC* type);

// The usual declaration of a held built-in: plain variables, each perhaps
// with an initial value, done in place without slot calls or calls of any
// kind, so nothing needs saving on entry. Anything else (an array, a value
// that cannot be given) goes on in ry_declare_from from where it was met, which
// does the same for what comes before.
template <bool IsFloat>
inline int ry_declare_held(void** parameters, uint32_t n, TYPDESC* type)
{
    VALCELL* previous = nullptr;
    for (void** p = parameters; p < parameters + n; ++p) {
        auto* cell = static_cast<VALCELL*>(*p);
        if (reinterpret_cast<uintptr_t>(cell) + 1 <= 1) [[unlikely]] {  // left out, or an array's marker
            if (cell)
                return ry_declare_from(parameters, uint32_t(p - parameters), n, type);
            previous = nullptr;
            continue;
        }
        if (cell->flags & (RY_CELL_CONST | RY_CELL_RESULT)) {
            if (!previous || (previous->flags & RY_CELL_ARRAY)) [[unlikely]]
                return ry_declare_from(parameters, uint32_t(p - parameters), n, type);
            if constexpr (IsFloat)
                previous->value.f = cell->value.f;
            else
                previous->value.u = cell->value.u;
        } else {
            cell->value.f = 0;
            cell->flags &= 0xEE;
            cell->type = type;
        }
        previous = cell;
    }
    return 1;
}

// The same where the parameters are known to be plain variables only, or
// each variable followed by its initial value: the variable is made (what
// the create slot of a held built-in does) and given the value, which for
// a 4-byte value leaves the upper bytes zero, as making it did.
inline void ry_declare_plain(void** parameters, uint32_t n, TYPDESC* type)
{
    for (uint32_t i = 0; i < n; ++i) {
        auto* cell = static_cast<VALCELL*>(parameters[i]);
        cell->value.f = 0;
        cell->flags &= 0xEE;
        cell->type = type;
    }
}

inline void ry_declare_pairs(void** parameters, uint32_t n, TYPDESC* type, bool is_float)
{
    for (uint32_t i = 0; i < n; i += 2) {
        auto* cell = static_cast<VALCELL*>(parameters[i]);
        auto* value = static_cast<const VALCELL*>(parameters[i + 1]);
        if (is_float) {
            cell->value.f = value->value.f;
        } else {
            uint64_t bits = value->value.u;
            std::memcpy(&cell->value, &bits, sizeof bits);
        }
        cell->flags &= 0xEE;
        cell->type = type;
    }
}
