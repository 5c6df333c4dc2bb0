// Pools, arrays, declarations, deletion and assignment with conversion.
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "ry/engine.h"
#include "declare.h"
#include "types.h"

// Allocates a header and a zeroed block of count+1 elements; the array starts empty with limit
// after count elements, leaving one zeroed element past limit. If either allocation fails, both
// are freed, error_code becomes 1 and null is returned.
ARRAY* ry_new_array(uint32_t elsize, uint32_t count)
{
    auto* header = static_cast<ARRAY*>(std::calloc(1, sizeof(ARRAY)));
    char* block = header ? static_cast<char*>(std::calloc(size_t(count) + 1, elsize)) : nullptr;
    if (!block) {
        std::free(header);
        ry_state.error_code = 1;
        return nullptr;
    }
    header->begin = header->current = header->end = block;
    header->limit = block + size_t(count) * elsize;
    header->elsize = elsize;
    return header;
}

// Lays a header over a caller's block as a full array: end equals limit, so ry_array_length gives
// count at once, unlike ry_new_array.
void ry_array_init(ARRAY* header, void* block, uint32_t elsize, uint32_t count)
{
    header->begin = header->current = static_cast<char*>(block);
    header->end = header->limit = static_cast<char*>(block) + size_t(count) * elsize;
    header->elsize = elsize;
    header->reserved = 0;
}

uint32_t ry_array_length(const ARRAY* header)
{
    // A zero element size gives 0 instead of dividing by zero; 48 bytes of 16-byte elements give
    // 3.
    return header->elsize ? uint32_t((header->end - header->begin) / header->elsize) : 0;
}

// A non-zero make_room opens one element at current by moving the tail up, returning 0 when end
// already reached limit. A zero make_room removes the element at current, moving the tail down and
// zeroing the last element, returning 0 when current is at end.
int ry_array_shift(ARRAY* array, int make_room)
{
    size_t size = array->elsize;
    if (make_room) {
        if (array->end >= array->limit)
            return 0;
        std::memmove(array->current + size, array->current, size_t(array->end - array->current));
        array->end += size;
        return 1;
    }
    if (array->current >= array->end)
        return 0;
    std::memmove(array->current, array->current + size, size_t(array->end - array->current) - size);
    std::memset(array->end - size, 0, size);
    return 1;
}

void ry_free_array(ARRAY* array)
{
    if (!array)
        return;
    std::free(array->begin);
    std::free(array);
}

namespace {

struct PoolSizes {
    uint32_t variables, constants, results, value_slots, code_bytes;
};
PoolSizes pool_sizes;

// Empties the pool and resets every cell up to limit, not just those in use, to a default cell
// marked free, the mark that deletion skips and array declaration requires.
void reset_cells(ARRAY& pool)
{
    pool.current = pool.end = pool.begin;
    for (auto* c = reinterpret_cast<VALCELL*>(pool.begin); c < reinterpret_cast<VALCELL*>(pool.limit); ++c) {
        *c = VALCELL{};
        c->flags = RY_CELL_FREE;
    }
}

// Uses the same layout as ry_new_array but fills an existing header: count+1 zeroed elements,
// empty, with limit after count. On failure the header is left unchanged.
bool allocate(ARRAY& pool, uint32_t elsize, uint32_t count)
{
    char* block = static_cast<char*>(std::calloc(size_t(count) + 1, elsize));
    if (!block)
        return false;
    pool.begin = pool.current = pool.end = block;
    pool.limit = block + size_t(count) * elsize;
    pool.elsize = elsize;
    return true;
}

// Because the header is zeroed after the free, a second release of the same pool frees only null.
void release(ARRAY& pool)
{
    std::free(pool.begin);
    pool = ARRAY{};
}

void release_pools()
{
    release(ry_state.value_slots);
    std::free(ry_state.text_buffer);
    ry_state.text_buffer = nullptr;
    release(ry_state.code_page);
    release(ry_state.results);
    release(ry_state.constants);
    release(ry_state.variable_names);
    release(ry_state.variables);
}

} // namespace

// Makes the buffer an empty string and keeps its last byte a terminator; does nothing while no
// buffer is allocated.
void ry_reset_text_buffer()
{
    if (ry_state.text_buffer) {
        ry_state.text_buffer[0] = 0;
        ry_state.text_buffer[RY_TEXT_BUFFER - 1] = 0;
    }
}

// Reuses the blocks already allocated, and the size arguments are not read. Cell pools are reset
// cell by cell, while names and value slots are zeroed byte by byte.
void ry_reset_pools(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    reset_cells(ry_state.variables);
    ARRAY& names = ry_state.variable_names;
    names.current = names.end = names.begin;
    std::memset(names.begin, 0, size_t(names.limit - names.begin));
    reset_cells(ry_state.constants);
    reset_cells(ry_state.results);
    ARRAY& slots = ry_state.value_slots;
    slots.current = slots.end = slots.begin;
    std::memset(slots.begin, 0, size_t(slots.limit - slots.begin));
    ARRAY& code = ry_state.code_page;
    code.current = code.begin;
    // Unlike the other pools, the code page ends at its limit, with current back at begin.
    code.end = code.limit;
    std::memset(code.begin, 0, size_t(code.limit - code.begin));
    ry_reset_text_buffer();
    ry_state.names_loaded = 0;
}

// The first call builds any missing tables and allocates every pool. A later call only resets the
// pools and ignores new sizes. The code page gets code_bytes / 4 elements, so 4096 gives 1024.
// Returns 0 on any failure, after releasing what was allocated.
int ry_init_environment(uint32_t variables, uint32_t constants, uint32_t results, uint32_t value_slots,
                        uint32_t code_bytes)
{
    if (ry_state.environment_allocated) {
        ry_reset_pools(variables, constants, results, value_slots, code_bytes);
        return 1;
    }
    if (!ry_state.type_table.begin && !ry_build_type_tables())
        return 0;
    if (!ry_state.operation_table.begin && !ry_build_operation_table())
        return 0;
    pool_sizes = {variables, constants, results, value_slots, code_bytes};
    bool ok = allocate(ry_state.variables, sizeof(VALCELL), variables) &&
              allocate(ry_state.variable_names, RY_NAME_SLOT, variables) &&
              allocate(ry_state.constants, sizeof(VALCELL), constants) &&
              allocate(ry_state.results, sizeof(VALCELL), results) &&
              allocate(ry_state.code_page, sizeof(RyWord), code_bytes / 4) &&
              (ry_state.text_buffer = static_cast<char*>(std::calloc(RY_TEXT_BUFFER, 1))) != nullptr &&
              allocate(ry_state.value_slots, sizeof(uintptr_t), value_slots);
    if (!ok) {
        release_pools();
        return 0;
    }
    ry_reset_pools(variables, constants, results, value_slots, code_bytes);
    ry_state.environment_allocated = true;
    return 1;
}

// Deletes each cell in use from begin to end, carrying on past a failure so every live cell is
// tried; returns false when any deletion failed.
static bool delete_in_use(ARRAY& pool)
{
    bool ok = true;
    for (auto* c = reinterpret_cast<VALCELL*>(pool.begin); c < reinterpret_cast<VALCELL*>(pool.end); ++c)
        if (!(c->flags & RY_CELL_FREE) && !ry_delete_variable(c))
            ok = false;
    return ok;
}

bool ry_reset_environment()
{
    if (!ry_state.environment_allocated)
        return true;
    bool ok = delete_in_use(ry_state.variables);
    ok = delete_in_use(ry_state.results) && ok;
    ok = delete_in_use(ry_state.constants) && ok;
    ry_free_operation_help();
    return ok;
}

// The pools are released even when a deletion fails, and clearing the flag makes the next
// ry_init_environment allocate afresh.
void ry_free_environment(int with_tables)
{
    ry_reset_environment();
    release_pools();
    if (with_tables)
        ry_free_tables();
    ry_state.environment_allocated = false;
}

// A free cell returns 1 unchanged. An array's elements are destroyed last to first, except for
// held built-ins, and then the array is freed; any other cell is destroyed itself. A failing
// destroy returns 0 before the free mark is set.
int ry_delete_variable(VALCELL* cell)
{
    if (cell->flags & RY_CELL_FREE)
        return 1;
    if (cell->flags & RY_CELL_ARRAY) {
        ARRAY* array = cell->value.a;
        if (array) {
            auto* first = reinterpret_cast<VALCELL*>(array->begin);
            // the destroy slot of a held built-in only marks a live element
            // free, and the elements go with the array: not called for them
            const bool held = ry_is_held_builtin(cell->type);
            for (auto* e = reinterpret_cast<VALCELL*>(array->end) - 1; !held && e >= first; --e) {
                if (cell->type && cell->type->destroy && !(e->flags & RY_CELL_FREE) && !cell->type->destroy(nullptr, &e, 1))
                    return 0;
            }
            ry_free_array(array);
        }
        cell->value.a = nullptr;
        cell->flags |= RY_CELL_FREE;
        return 1;
    }
    if (cell->type && cell->type->destroy && !cell->type->destroy(nullptr, &cell, 1))
        return 0;
    cell->flags |= RY_CELL_FREE;
    return 1;
}

namespace {

// "type [count] name": an array of count elements of the type, from the
// marker at parameter i, the count and the array's cell after it.
[[gnu::noinline]] int declare_array(void** parameters, uint32_t i, uint32_t n, TYPDESC* type)
{
    // Error 39 is set when the count or array cell is missing or the count is zero or above
    // RY_MAX_ARRAY; error 71 is set when the array cell is already in use.
    if (i + 2 >= n || !parameters[i + 1] || !parameters[i + 2])
        return ry_state.error_code = 39, 0;
    uint32_t elements = static_cast<VALCELL*>(parameters[i + 1])->value.u;
    if (elements == 0)
        return ry_state.error_code = 39, 0;
    auto* cell = static_cast<VALCELL*>(parameters[i + 2]);
    if (!(cell->flags & RY_CELL_FREE))
        return ry_state.error_code = 71, 0;
    if (elements > RY_MAX_ARRAY)
        return ry_state.error_code = 39, 0;
    ARRAY* array = ry_new_array(sizeof(VALCELL), elements);
    if (!array)
        return ry_state.error_code = 1, 0;
    array->end = array->limit;
    const bool held = ry_is_held_builtin(type);
    for (auto* e = reinterpret_cast<VALCELL*>(array->begin); e < reinterpret_cast<VALCELL*>(array->end); ++e) {
        if (held) {  // what their create slot does
            e->value.f = 0;
            e->type = type;
            e->flags = uint8_t((e->flags & 0x80) | RY_CELL_ELEMENT);
            continue;
        }
        e->flags |= RY_CELL_FREE;
        // Each element is marked free before its create slot runs, as a fresh cell would be; on
        // failure the whole array is freed.
        if (!type->create(nullptr, &e, 1)) {
            ry_free_array(array);
            return 0;
        }
        e->flags = uint8_t((e->flags & 0xA0) | RY_CELL_ELEMENT);
    }
    cell->value.a = array;
    cell->flags = uint8_t((cell->flags & ~RY_CELL_FREE) | RY_CELL_ARRAY);
    cell->type = type;
    return 1;
}

} // namespace

// A null parameter is skipped, and a marker starts an array that uses the next two slots. A
// constant or result initialises the variable just before it, and any other cell is created. For
// "int a 5 b", a is created, 5 assigned to a, then b created. Error 14 is set for an initial value
// without a plain variable before it, or when the type has no assign slot.
int ry_declare_from(void** parameters, uint32_t first, uint32_t n, TYPDESC* type)
{
    const bool held = ry_is_held_builtin(type);
    const bool is_float = type == ry_type(RY_T_FLOAT);
    const bool assignable = type->assign != nullptr;
    for (uint32_t i = first; i < n; ++i) {
        void* p = parameters[i];
        if (!p)
            continue;  // left out with "..."
        if (p == RY_MARKER_PTR) {
            if (!declare_array(parameters, i, n, type))
                return 0;
            i += 2;
            continue;
        }
        auto* cell = static_cast<VALCELL*>(p);
        if (cell->flags & (RY_CELL_CONST | RY_CELL_RESULT)) {
            // an initial value for the variable declared before it
            auto* target = i ? static_cast<VALCELL*>(parameters[i - 1]) : nullptr;
            if (!target || target == RY_MARKER_PTR || (target->flags & RY_CELL_ARRAY) || !assignable)
                return ry_state.error_code = 14, 0;
            if (is_float)  // what the assign slots of held built-ins do
                target->value.f = cell->value.f;
            else if (held)
                target->value.u = cell->value.u;
            else if (!type->assign(target, cell, 1))
                return 0;
            continue;
        }
        if (held)
            cell->value.f = 0;  // what their create slot does
        else if (!type->create(nullptr, &cell, 1))
            return 0;
        cell->flags &= 0xEE;
        cell->type = type;
    }
    return 1;
}

int ry_declare_variables(void*, void** parameters, uint32_t count, TYPDESC* type)
{
    // The high bits of count are not part of the parameter count.
    uint32_t n = count & RY_COUNT_MASK;
    // Float and the other held built-ins go to the ry_declare_held variants, and every other type
    // goes to ry_declare_from.
    if (type == ry_type(RY_T_FLOAT))
        return ry_declare_held<true>(parameters, n, type);
    if (ry_is_held_builtin(type))
        return ry_declare_held<false>(parameters, n, type);
    return ry_declare_from(parameters, 0, n, type);
}

namespace {

// Assignment between cells of any types, through the type's assign slot or
// a converter found by name.
[[gnu::noinline]] int assign_through_slots(VALCELL* source, VALCELL* destination)
{
    // For the same type its assign slot is used, with error 32 when there is no type or slot. For
    // different types a converter from ry_find_conversion is used, with error 61 when there is
    // none.
    TYPDESC* from = source->type;
    TYPDESC* to = destination->type;
    if (from == to) {
        if (!from || !from->assign)
            return ry_state.error_code = 32, 0;
        return from->assign(destination, source, 1);
    }
    RyConverter convert = ry_find_conversion(from, to);
    if (!convert)
        return ry_state.error_code = 61, 0;
    return convert(source, destination);
}

} // namespace

// Copies held built-ins of one type in place and uses the built-in conversion table for two
// different held built-ins; any other pair, or a null table entry, goes through
// assign_through_slots.
int ry_assign_value(VALCELL* source, VALCELL* destination)
{
    TYPDESC* from = source->type;
    TYPDESC* to = destination->type;
    // bool, int, uint and float lie side by side in the type table: one
    // subtraction and comparison tells a held built-in
    constexpr uintptr_t held_bytes = (RY_T_FLOAT - RY_T_BOOL + 1) * sizeof(TYPDESC);
    auto first_held = reinterpret_cast<uintptr_t>(ry_type(RY_T_BOOL));
    // The subtraction is unsigned, so a type placed before bool wraps to a huge value, and s <
    // held_bytes alone tells that from is one of the four.
    uintptr_t s = reinterpret_cast<uintptr_t>(from) - first_held;
    if (from == to) {
        if (s >= held_bytes)
            return assign_through_slots(source, destination);
        // what their assign slots do
        if (s == (RY_T_FLOAT - RY_T_BOOL) * sizeof(TYPDESC))
            destination->value.f = source->value.f;
        else
            destination->value.u = source->value.u;
        return 1;
    }
    uintptr_t d = reinterpret_cast<uintptr_t>(to) - first_held;
    if (s < held_bytes && d < held_bytes) {
        // below held_bytes: 32-bit divisions, which the compiler makes multiplications
        RyConverter convert = ry_builtin_conversions[RY_T_BOOL + uint32_t(s) / uint32_t(sizeof(TYPDESC))]
                                                    [RY_T_BOOL + uint32_t(d) / uint32_t(sizeof(TYPDESC))];
        if (convert)
            return convert(source, destination);
    }
    return assign_through_slots(source, destination);
}
