// Small value helpers shared by the operation segments.
#pragma once

#include "ry/ops.h"

// Type record of a built-in type; equality of types is equality of records.
inline TYPDESC* ry_builtin(int index)
{
    return reinterpret_cast<TYPDESC*>(ry_state.type_table.begin) + index;
}

inline bool ry_has_type(const VALCELL* cell, int index)
{
    return cell->type == ry_builtin(index);
}

inline VALCELL* ry_result(void* reference)
{
    return static_cast<VALCELL*>(reference);
}

// Parameter i when it was given (an omitted parameter is a null slot).
inline VALCELL* ry_optional(void** parameters, uint32_t count, int i)
{
    return i < ry_param_count(count) ? ry_param(parameters, i) : nullptr;
}

// False when one of the first n parameters was omitted.
inline bool ry_all_given(void** parameters, int n)
{
    for (int i = 0; i < n; ++i)
        if (!parameters[i])
            return false;
    return true;
}

// Replaces a text result and puts its position at the start.
inline void ry_set_text_result(VALCELL* result, const char* text)
{
    if (!result || !result->value.s)
        return;
    ry_str_set_text(text, result->value.s);
    result->value.s->position = result->value.s->begin;
}

// Stores a value held in the cell (bool, int, uint, float) into the result
// cell: directly when the result has its type, else through the conversions.
inline int ry_store(VALCELL* value, VALCELL* result)
{
    if (!result)
        return 1;
    if (result->type == value->type) {
        // copy the width the type uses: reading 8 bytes just after 4 were
        // written stalls the store forwarding on every call
        if (value->type == ry_builtin(RY_T_FLOAT))
            result->value.f = value->value.f;
        else
            result->value.u = value->value.u;
        return 1;
    }
    return ry_assign_value(value, result);
}
