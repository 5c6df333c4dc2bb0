// Segment _dyndataserv: assignment, array filling and sizes, clearing, the
// trace switches, the clock and the sort.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "opvalues.h"

namespace {

// Copies x into v. A different source type goes through ry_assign_value, with the source first and
// the destination second, and a matching type through the type's assign slot. When a result cell
// is wanted, v's new value is then assigned to it as well.
int op_assign(void* reference, void** p, uint32_t)
{
    VALCELL* v = ry_param(p, 0);
    VALCELL* x = ry_param(p, 1);
    if (!v || !x)
        return ry_fail(39);
    TYPDESC* t = v->type;
    // The shortcut is taken only when reference is null, because it returns before the result is
    // written below.
    if (t == x->type && !reference) {
        // values held in the cell: what their assign slots do
        if (t == ry_builtin(RY_T_FLOAT)) {
            v->value.f = x->value.f;
            return 1;
        }
        if (t == ry_builtin(RY_T_INT) || t == ry_builtin(RY_T_UINT) || t == ry_builtin(RY_T_BOOL)) {
            v->value.u = x->value.u;
            return 1;
        }
    }
    // This check comes before both paths, so a destination without an assign slot fails with 32
    // even when x has another type and would go through ry_assign_value.
    if (!t || !t->assign)
        return ry_fail(32);
    if (t == x->type) {
        if (!v->type->assign(v, x, 1))
            return 0;
    } else if (!ry_assign_value(x, v)) {
        return 0;
    }
    if (VALCELL* r = ry_result(reference))
        return ry_assign_value(v, r);
    return 1;
}

// The element array of an array variable, or null when it is not created.
ARRAY* elements_of(VALCELL* cell)
{
    if (!cell || (cell->flags & RY_CELL_FREE) || !(cell->flags & RY_CELL_ARRAY))
        return nullptr;
    return cell->value.a;
}

// There is no bounds check: each caller in this file keeps i below ry_array_length(a).
VALCELL* element(ARRAY* a, uint32_t i)
{
    return reinterpret_cast<VALCELL*>(a->begin) + i;
}

// Fills the array's elements in order from the parameters after the first, so parameter i goes to
// element i-1. A null parameter keeps its element unchanged but still takes its place: with the
// values 1, null and 3, elements 0 and 2 are set and element 1 is kept. More values than elements
// fail with 45 at the first value that does not fit, after the earlier ones have been written.
int op_data(void*, void** p, uint32_t count)
{
    VALCELL* array = ry_param(p, 0);
    ARRAY* a = elements_of(array);
    if (!a)
        return ry_fail(60);
    int n = ry_param_count(count);
    // With no values there is nothing to fill, and the type is not checked.
    if (n < 2)
        return 1;
    if (!array->type || !array->type->assign)
        return ry_fail(32);
    uint32_t length = ry_array_length(a);
    for (int i = 1; i < n; ++i) {
        if (uint32_t(i - 1) >= length)
            return ry_fail(45);
        VALCELL* x = ry_param(p, i);
        if (!x)
            continue;
        VALCELL* e = element(a, uint32_t(i - 1));
        int ok = x->type == array->type ? array->type->assign(e, x, 1) : ry_assign_value(x, e);
        if (!ok)
            return 0;
    }
    return 1;
}

// Less is subtracted from the length: sizeof gives the element count and sizeof-1 the last index,
// so a 10-element array gives 10 and 9.
template <uint32_t Less>
int op_sizeof(void* reference, void** p, uint32_t)
{
    ARRAY* a = elements_of(ry_param(p, 0));
    if (!a)
        return ry_fail(60);
    if (VALCELL* r = ry_result(reference))
        r->value.u = ry_array_length(a) - Less;
    return 1;
}

// A type without a reset slot counts as already reset; otherwise the slot gets a one-cell list
// through &cell.
int reset(VALCELL* cell, TYPDESC* type)
{
    if (!type || !type->reset)
        return 1;
    return type->reset(nullptr, &cell, 1);
}

// Resets each given cell through its type's reset slot, and every element of an array cell; null
// and free cells are skipped. The first reset that fails stops the clearing and leaves the later
// cells as they were.
int op_clear(void*, void** p, uint32_t count)
{
    for (int i = 0; i < ry_param_count(count); ++i) {
        VALCELL* cell = ry_param(p, i);
        if (!cell || (cell->flags & RY_CELL_FREE))
            continue;
        if (cell->flags & RY_CELL_ARRAY) {
            ARRAY* a = cell->value.a;
            // An array cell whose element array is null has nothing to reset.
            uint32_t length = a ? ry_array_length(a) : 0;
            for (uint32_t k = 0; k < length; ++k)
                if (!reset(element(a, k), cell->type))
                    return 0;
        } else if (!reset(cell, cell->type)) {
            return 0;
        }
    }
    return 1;
}

int op_trace(void*, void** p, uint32_t count)
{
    auto flag = [&](int i) {
        VALCELL* c = ry_optional(p, count, i);
        return c ? int(c->value.u != 0) : 0;
    };
    ry_state.trace_on = flag(0);
    ry_state.trace_arrays = flag(1);
    ry_state.trace_pause = flag(2);
    // verbose is read only when a fourth parameter is counted; otherwise it is switched off.
    ry_state.trace_verbose = ry_param_count(count) >= 4 ? flag(3) : 0;
    return 1;
}

// Sleeps in short slices so that a stop request ends the wait; inside the
// stop handler only a new stop does.
int op_delay(void*, void** p, uint32_t)
{
    VALCELL* ms = ry_param(p, 0);
    if (!ms)
        return ry_fail(39);
    // The millisecond count is a float truncated toward zero, and zero, negative and NaN counts
    // return at once because !(wanted > 0) holds for each of them.
    double wanted = std::trunc(ms->value.f);
    if (!(wanted > 0))
        return 1;
    // Longer waits are cut to this many milliseconds, which keeps the conversion to uint64_t in
    // range; a request of 1e12 waits 4294967294 ms.
    constexpr double longest = 4294967294.0;
    auto remaining = static_cast<uint64_t>(wanted < longest ? wanted : longest);
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::milliseconds(remaining);
    // The stop word is read before every slice, so a stop that is asked for ends the wait within
    // about 50 ms. RY_STOP_HELD does not count as waiting, so a delay inside the stop handler
    // keeps running.
    while (!ry_stop_waiting(ry_state.stop_flag.load(std::memory_order_relaxed))) {
        auto now = clock::now();
        if (now >= end)
            break;
        // Slices last at most 50 ms and the last one is whatever time is left: a 120 ms wait
        // sleeps 50, 50 and then 20.
        auto slice = std::min<clock::duration>(end - now, std::chrono::milliseconds(50));
        std::this_thread::sleep_for(slice);
    }
    return 1;
}

bool local_now(std::tm* out)
{
    std::time_t now = std::time(nullptr);
    return localtime_r(&now, out) != nullptr;
}

// Gives the low byte of the first optional parameter, or fallback when that parameter is absent.
char separator(void** p, uint32_t count, char fallback)
{
    VALCELL* s = ry_optional(p, count, 0);
    return s ? char(s->value.u & 0xFF) : fallback;
}

// Replaces the text result and puts its position at the end.
int clock_text(void* reference, const char* text)
{
    VALCELL* r = ry_result(reference);
    // Without a result cell or its text value there is nothing to write, and the call still
    // succeeds.
    if (!r || !r->value.s)
        return 1;
    ry_str_set_text(text, r->value.s);
    r->value.s->position = r->value.s->end;
    return 1;
}

int op_date(void* reference, void** p, uint32_t count)
{
    std::tm t{};
    if (!local_now(&t))
        return ry_fail(1);
    char sep = separator(p, count, '-');
    char text[32];
    // The month comes first and each field is zero-padded: month 3 and day 9 with '-' give
    // "03-09-" followed by the four-digit year.
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", t.tm_mon + 1, sep, t.tm_mday, sep, t.tm_year + 1900);
    return clock_text(reference, text);
}

int op_time(void* reference, void** p, uint32_t count)
{
    std::tm t{};
    if (!local_now(&t))
        return ry_fail(1);
    char sep = separator(p, count, ':');
    char text[32];
    // Hours, minutes and seconds are zero-padded: 9, 5 and 7 give "09:05:07".
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", t.tm_hour, sep, t.tm_min, sep, t.tm_sec);
    return clock_text(reference, text);
}

// The timer mark lives as long as the engine module.
std::time_t timer_mark = 0;

// Returns the whole seconds since the mark, truncated to 32 bits, and only then moves the mark to
// now when the optional parameter is 1, so the reading taken before the restart is the one
// returned. The mark starts at 0, so a first reading gives the whole std::time value.
int op_timer(void* reference, void** p, uint32_t count)
{
    std::time_t now = std::time(nullptr);
    if (VALCELL* r = ry_result(reference))
        r->value.u = uint32_t(now - timer_mark);
    VALCELL* restart = ry_optional(p, count, 0);
    if (restart && restart->value.u == 1)
        timer_mark = now;
    return 1;
}

int op_floatstyle(void*, void** p, uint32_t count)
{
    VALCELL* precision = ry_param(p, 0);
    if (!precision)
        return ry_fail(39);
    VALCELL* fixed = ry_optional(p, count, 1);
    // When fixed is absent, -1 is passed, which is distinct from the 0 or 1 that a given bool
    // yields.
    ry_set_float_style(int32_t(precision->value.u), fixed ? int(fixed->value.u != 0) : -1);
    return 1;
}

// Stable merge sort of whole cells; "not ordered" counts as equal, so the
// order never depends on a strict ordering the type may not have.
struct CellOrder {
    RyCompareSlot compare;
    bool descending;
    // true when b must come before a
    bool before(VALCELL* b, VALCELL* a) const
    {
        // A result of 2 never moves b ahead. Descending only flips the sign test, so equal and
        // unordered cells keep their input order in both directions.
        int c = compare(b, a, 2);
        if (c == 2)
            return false;
        return descending ? c > 0 : c < 0;
    }
};

// Sorts n cells in place. Runs of at most 8 cells are insertion sorted. Longer runs sort both
// halves, then copy only the left half to scratch and merge it back into cells; the right half can
// stay where it is because out never overtakes right.
void merge_sort(VALCELL* cells, VALCELL* scratch, uint32_t n, const CellOrder& order)
{
    if (n < 2)
        return;
    if (n <= 8) {
        for (uint32_t i = 1; i < n; ++i) {
            VALCELL moving = cells[i];
            uint32_t j = i;
            for (; j > 0 && order.before(&moving, &cells[j - 1]); --j)
                cells[j] = cells[j - 1];
            cells[j] = moving;
        }
        return;
    }
    uint32_t half = n / 2;
    merge_sort(cells, scratch, half, order);
    merge_sort(cells + half, scratch, n - half, order);
    // With halves [1,3] and [4,6], 4 is not before 3, so the merge is skipped.
    if (!order.before(&cells[half], &cells[half - 1]))
        return;  // already in order
    std::copy(cells, cells + half, scratch);
    VALCELL* left = scratch;
    VALCELL* left_end = scratch + half;
    VALCELL* right = cells + half;
    VALCELL* right_end = cells + n;
    VALCELL* out = cells;
    while (left < left_end && right < right_end)
        *out++ = order.before(right, left) ? *right++ : *left++;
    // Leftover right cells are already in their final places, so only the left remainder is copied
    // back.
    while (left < left_end)
        *out++ = *left++;
}

// Sorts the array's elements in place with the type's compare slot, ascending unless the second
// parameter is nonzero.
int op_sort(void*, void** p, uint32_t count)
{
    VALCELL* array = ry_param(p, 0);
    ARRAY* a = elements_of(array);
    if (!a)
        return ry_fail(60);
    if (!array->type || !array->type->compare)
        return ry_fail(32);
    VALCELL* descending = ry_optional(p, count, 1);
    CellOrder order{array->type->compare, descending && descending->value.u != 0};
    uint32_t n = ry_array_length(a);
    if (n < 2)
        return 1;
    // n/2+1 cells hold the largest left half at any level of the recursion; for n=9 that is 5
    // cells for a top-level half of 4.
    auto* scratch = static_cast<VALCELL*>(std::malloc(sizeof(VALCELL) * (n / 2 + 1)));
    if (!scratch)
        return ry_fail(1);
    merge_sort(element(a, 0), scratch, n, order);
    std::free(scratch);
    return 1;
}

#define PAR(t, f) {{t}, f, 0, nullptr, nullptr}

// 0x01 marks a variable-only parameter; 0x09 adds array-only use and 0x05 allows an array,
// following the RY_PAR bits.
PARDESC assign_pars[] = {PAR(nullptr, 0x01), PAR(nullptr, 0)};
PARDESC array_pars[] = {PAR(nullptr, 0x09), PAR(nullptr, 0)};
PARDESC clear_par[] = {PAR(nullptr, 0x05)};
PARDESC trace_pars[] = {PAR("bool", 0), PAR("bool", 0), PAR("bool", 0), PAR("bool", 0)};
PARDESC float_par[] = {PAR("float", 0)};
PARDESC uint_par[] = {PAR("uint", 0)};
PARDESC bool_par[] = {PAR("bool", 0)};
PARDESC style_pars[] = {PAR("uint", 0), PAR("bool", 0)};
PARDESC sort_pars[] = {PAR(nullptr, 0x09), PAR("bool", 0)};

// The flag bytes combine the RY_OP bits: = has 0x96, which is value, infix, tied and droppable,
// and the 0x08 entries take a varying count.
FUNCDESC entries[] = {
    {"=", op_assign, {nullptr}, 2, 0, assign_pars, 0x96, {}, nullptr, nullptr},
    {"data", op_data, {nullptr}, 2, 32, array_pars, 0x10, {}, nullptr, nullptr},
    {"sizeof", op_sizeof<0>, {"uint"}, 1, 0, array_pars, 0x12, {}, nullptr, nullptr},
    {"sizeof-1", op_sizeof<1>, {"uint"}, 1, 0, array_pars, 0x12, {}, nullptr, nullptr},
    {"clear", op_clear, {nullptr}, 1, 32, clear_par, 0x00, {}, nullptr, nullptr},
    {"trace", op_trace, {nullptr}, 1, 4, trace_pars, 0x08, {}, nullptr, nullptr},
    {"delay", op_delay, {nullptr}, 1, 0, float_par, 0x00, {}, nullptr, nullptr},
    {"date", op_date, {"str"}, 0, 1, uint_par, 0x0A, {}, nullptr, nullptr},
    {"time", op_time, {"str"}, 0, 1, uint_par, 0x0A, {}, nullptr, nullptr},
    {"timer", op_timer, {"uint"}, 0, 1, bool_par, 0x8A, {}, nullptr, nullptr},
    {"floatstyle", op_floatstyle, {nullptr}, 1, 2, style_pars, 0x08, {}, nullptr, nullptr},
    {"sort", op_sort, {nullptr}, 1, 2, sort_pars, 0x08, {}, nullptr, nullptr},
};

} // namespace

// Hands the loader this table as segment _dyndataserv with its twelve entries, in table order.
RY_SEGMENT_GETTER(ry_get_dyndataserv, "_dyndataserv", entries)
