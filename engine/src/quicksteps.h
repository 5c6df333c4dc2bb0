// Operations the executor does in place for their usual case: numbers held
// in cells of the types the operation works on, the result where the
// operation would put it. Each answers false for anything else, and the
// executor then calls the operation, which does the rest (and the errors).
#pragma once

#include <type_traits>

#include "../ops/intmath.h"
#include "ry/callframe.h"
#include "ry/engine.h"
#include "plan.h"
#include "types.h"

namespace quick {

// The records of bool, int, uint and float, consecutive in the type table,
// read from it when plans are dropped (a run starts, a program is compiled
// or loaded), so that a step need not read the table's address each time.
// Until then it is null, and no cell's type matches.
inline TYPDESC* held_types = nullptr;
static_assert(RY_T_BOOL + 1 == RY_T_INT && RY_T_INT + 1 == RY_T_UINT &&
              RY_T_UINT + 1 == RY_T_FLOAT);

inline void remember_types()
{
    held_types = ry_type(RY_T_BOOL);
}

inline TYPDESC* int_type()
{
    return held_types + (RY_T_INT - RY_T_BOOL);
}

inline TYPDESC* uint_type()
{
    return held_types + (RY_T_UINT - RY_T_BOOL);
}

inline TYPDESC* float_type()
{
    return held_types + (RY_T_FLOAT - RY_T_BOOL);
}

inline VALCELL* cell(void* p)
{
    return static_cast<VALCELL*>(p);
}

// int or uint (consecutive in the type table: one comparison).
inline bool is_integer(const TYPDESC* t)
{
    return uintptr_t(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(int_type())) <=
           sizeof(TYPDESC);
}

// bool, int, uint or float.
inline bool is_held(const TYPDESC* t)
{
    return uintptr_t(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(held_types)) <=
           (RY_T_FLOAT - RY_T_BOOL) * sizeof(TYPDESC);
}

// A held built-in that is not an array.
inline bool is_held_cell(const VALCELL* c)
{
    return is_held(c->type) && !(c->flags & RY_CELL_ARRAY);
}

// x op y into a result of x's type, as the arithmetic chain of two does.
template <RyStepKind Kind>
inline bool arithmetic(OPERHEADER* record)
{
    void** p = ry_record_parameters(record);
    VALCELL* x = cell(p[0]);
    VALCELL* y = cell(p[1]);
    VALCELL* r = cell(record->reference);
    if (!x || !y || !r || !is_integer(x->type) || r->type != x->type)
        return false;
    uint32_t a = x->value.u, b = y->value.u;
    if constexpr (Kind == RY_STEP_ADD)
        r->value.u = a + b;
    else if constexpr (Kind == RY_STEP_SUB)
        r->value.u = a - b;
    else if constexpr (Kind == RY_STEP_MUL)
        r->value.u = a * b;
    else {
        if (b == 0)
            return false;
        r->value.u = x->type == int_type() ? int_rem(a, b) : a % b;
    }
    return true;
}

// v += x, v -= x, v ++, v -- with no result asked for.
template <RyStepKind Kind>
inline bool update(OPERHEADER* record)
{
    void** p = ry_record_parameters(record);
    VALCELL* v = cell(p[0]);
    if (record->reference || !v || !is_integer(v->type))
        return false;
    if constexpr (Kind == RY_STEP_INC)
        v->value.u += 1;
    else if constexpr (Kind == RY_STEP_DEC)
        v->value.u -= 1;
    else {
        VALCELL* x = cell(p[1]);
        if (!x)
            return false;
        if constexpr (Kind == RY_STEP_ADD_TO)
            v->value.u += x->value.u;
        else
            v->value.u -= x->value.u;
    }
    return true;
}

template <RyStepKind Kind, typename T>
inline bool holds(T x, T y)
{
    switch (Kind) {
    case RY_STEP_LESS: return x < y;
    case RY_STEP_LESS_EQUAL: return x <= y;
    case RY_STEP_GREATER: return x > y;
    case RY_STEP_GREATER_EQUAL: return x >= y;
    case RY_STEP_EQUAL: return x == y;
    default: return x != y;
    }
}

// The comparisons of two int or two uint values.
template <RyStepKind Kind>
inline bool comparison(OPERHEADER* record)
{
    void** p = ry_record_parameters(record);
    VALCELL* a = cell(p[0]);
    VALCELL* b = cell(p[1]);
    if (!a || !b || a->type != b->type)
        return false;
    bool result;
    if (a->type == int_type())
        result = holds<Kind>(a->value.i, b->value.i);
    else if (a->type == uint_type())
        result = holds<Kind>(a->value.u, b->value.u);
    else
        return false;
    if (VALCELL* r = cell(record->reference))
        r->value.u = result;
    return true;
}

inline bool negation(OPERHEADER* record)
{
    VALCELL* x = cell(ry_record_parameters(record)[0]);
    if (!x)
        return false;
    if (VALCELL* r = cell(record->reference))
        r->value.u = x->value.u == 0;
    ry_state.error_code = 0;
    return true;
}

// What assigning between two cells of one held type does: the width the
// type uses (reading 8 bytes just after 4 were written stalls the store
// forwarding).
inline void copy_held(const VALCELL* from, VALCELL* to)
{
    if (from->type == float_type())
        to->value.f = from->value.f;
    else
        to->value.u = from->value.u;
}

// v = x of one held type, no result asked for.
inline bool assignment(OPERHEADER* record)
{
    void** p = ry_record_parameters(record);
    VALCELL* v = cell(p[0]);
    VALCELL* x = cell(p[1]);
    if (record->reference || !v || !x || v->type != x->type || !is_held(v->type))
        return false;
    copy_held(x, v);
    return true;
}

// v = x where v is an element of an array of the given type, just found.
inline bool element_assignment(OPERHEADER* record, const TYPDESC* type)
{
    void** p = ry_record_parameters(record);
    VALCELL* v = cell(p[0]);
    VALCELL* x = cell(p[1]);
    if (record->reference || !x || x->type != type || !is_held(type))
        return false;
    if (type == float_type())
        v->value.f = x->value.f;
    else
        v->value.u = x->value.u;
    return true;
}

// The steps whose cells the plan found given and of the operation's types:
// only what may change while a program runs, a value, is looked at.
namespace known {

inline VALCELL* operand(OPERHEADER* record, int i)
{
    return cell(ry_record_parameters(record)[i]);
}

inline VALCELL* result(OPERHEADER* record)
{
    return cell(record->reference);
}

// x + y, x - y, x * y of int or uint.
template <RyStepKind Kind>
inline void arithmetic(OPERHEADER* record)
{
    uint32_t a = operand(record, 0)->value.u, b = operand(record, 1)->value.u;
    if constexpr (Kind == RY_STEP_ADD)
        result(record)->value.u = a + b;
    else if constexpr (Kind == RY_STEP_SUB)
        result(record)->value.u = a - b;
    else
        result(record)->value.u = a * b;
}

// x % y of int or uint: false for a divisor of 0, which the operation reports.
template <bool Signed>
inline bool remainder(OPERHEADER* record)
{
    uint32_t a = operand(record, 0)->value.u, b = operand(record, 1)->value.u;
    if (b == 0)
        return false;
    result(record)->value.u = Signed ? int_rem(a, b) : a % b;
    return true;
}

// v += x, v -= x, v ++, v -- of int or uint, no result asked for.
template <RyStepKind Kind>
inline void update(OPERHEADER* record)
{
    VALCELL* v = operand(record, 0);
    if constexpr (Kind == RY_STEP_INC)
        v->value.u += 1;
    else if constexpr (Kind == RY_STEP_DEC)
        v->value.u -= 1;
    else if constexpr (Kind == RY_STEP_ADD_TO)
        v->value.u += operand(record, 1)->value.u;
    else
        v->value.u -= operand(record, 1)->value.u;
}

// A comparison of two int (T int32_t) or two uint, into its result.
template <RyStepKind Kind, typename T>
inline void comparison(OPERHEADER* record)
{
    T a, b;
    if constexpr (std::is_signed_v<T>)
        a = operand(record, 0)->value.i, b = operand(record, 1)->value.i;
    else
        a = operand(record, 0)->value.u, b = operand(record, 1)->value.u;
    result(record)->value.u = holds<Kind>(a, b);
}

// v = x of one held type, no result asked for.
template <bool Float>
inline void assignment(OPERHEADER* record)
{
    if constexpr (Float)
        operand(record, 0)->value.f = operand(record, 1)->value.f;
    else
        operand(record, 0)->value.u = operand(record, 1)->value.u;
}

} // namespace known

// The address of an element into the reference slot; 0 with the error code
// set when the array is not created or the index is past its end.
inline int array_element(void* reference, void** parameters)
{
    auto* array = cell(parameters[0]);
    auto* index = cell(parameters[1]);
    // an array that is not free, in one test of its flags
    if ((array->flags & (RY_CELL_ARRAY | RY_CELL_FREE)) != RY_CELL_ARRAY || !array->value.a)
        return ry_state.error_code = 60, 0;
    uint32_t i = index->value.u;
    // i < length, without dividing by the element size on every access
    const ARRAY* a = array->value.a;
    if ((uint64_t(i) + 1) * sizeof(VALCELL) > uint64_t(a->end - a->begin) || i > RY_MAX_ARRAY)
        return ry_state.error_code = 45, 0;
    *static_cast<void**>(reference) = a->begin + size_t(i) * sizeof(VALCELL);
    return 1;
}

// The converter from one held built-in to another, or null (either is not
// one, or no converter is listed, and assigning goes through the slots).
inline RyConverter held_conversion(const TYPDESC* from, const TYPDESC* to)
{
    if (!is_held(from) || !is_held(to))
        return nullptr;
    return ry_builtin_conversions[RY_T_BOOL + (from - held_types)][RY_T_BOOL + (to - held_types)];
}

// The argument a "par#" reads, or null when the operation must run (no
// such argument, or no result cell).
inline VALCELL* parameter(OPERHEADER* record)
{
    VALCELL* index = cell(ry_record_parameters(record)[0]);
    if (!index || !record->reference)
        return nullptr;
    return ry_call_argument(index->value.u);
}

inline int conversion(OPERHEADER* record)
{
    void** p = ry_record_parameters(record);
    auto convert = reinterpret_cast<RyConverter>(p[0]);
    return convert(cell(p[1]), cell(record->reference));
}

} // namespace quick
