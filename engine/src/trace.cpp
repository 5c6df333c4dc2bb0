// Trace of operations: the parameter dump before and after each operation.
#include <cstring>

#include "ry/engine.h"
#include "ry/text.h"

// Maps four internal operations to fixed trace indexes, and any other operation to -1, which
// ry_trace_operation reads as not internal; index 0 also makes the after-dump leave out the
// reference cell.
int ry_trace_index(RyOperation function)
{
    if (function == ry_array_element)
        return 0;
    if (function == ry_convert)
        return 1;
    if (function == ry_delete_temporaries)
        return 2;
    if (function == ry_init_temporaries)
        return 4;
    return -1;
}

namespace {

// Prints one line for a cell: its kind, its type's display name and its text form. A null, marker
// or free cell prints a placeholder only in verbose mode, and otherwise prints nothing, not even a
// newline.
void dump_value(VALCELL* cell)
{
    if (!cell) {
        if (ry_state.trace_verbose)
            ry_print("\t---\n");
        return;
    }
    if (cell == RY_MARKER_PTR) {
        if (ry_state.trace_verbose)
            ry_print("***\n");
        return;
    }
    if (cell->flags & RY_CELL_FREE) {
        if (ry_state.trace_verbose)
            ry_print("###\n");
        return;
    }
    // A scratch text per cell, freed once the line is printed; on allocation failure the cell is
    // reported and skipped.
    ry_str_value* text = ry_str_new(RY_STR_CAPACITY);
    if (!text) {
        ry_print("NO MEMORY!");
        return;
    }
    // An array cell prints "array" instead of calling its type's to_text, and a cell whose type
    // has no to_text prints N/A.
    if (cell->flags & RY_CELL_ARRAY)
        ry_str_set_text("array", text);
    else if (cell->type && cell->type->to_text)
        cell->type->to_text(text, cell);
    else
        ry_str_set_text("N/A", text);
    // The tests run in this order, so a cell flagged both result and constant prints as "result".
    const char* kind = (cell->flags & RY_CELL_RESULT)    ? "result "
                       : (cell->flags & RY_CELL_CONST)   ? "constant "
                       : (cell->flags & RY_CELL_ELEMENT) ? "element "
                                                         : "variable ";
    const char* type = ry_type_display_name(cell->type);
    ry_print(kind);
    ry_print(type ? type : "");
    ry_print(" ");
    ry_print(text->begin);
    ry_print("\n");
    ry_str_free(text);
    // With trace_arrays set, each element is dumped by recursion under a two-digit index; an array
    // of three prints lines starting "00: ", "01: " and "02: ".
    if (ry_state.trace_arrays && (cell->flags & RY_CELL_ARRAY) && cell->value.a) {
        ARRAY* a = cell->value.a;
        uint32_t n = ry_array_length(a);
        for (uint32_t i = 0; i < n; ++i) {
            ry_printf("\t\t%02u: ", i);
            dump_value(reinterpret_cast<VALCELL*>(a->begin) + i);
        }
    }
}

// Prints the optional result cell first, then each parameter under its two-digit position.
void dump_parameters(VALCELL* result, void** parameters, uint32_t count)
{
    ry_print("\n");
    if (result) {
        ry_print("\t");
        dump_value(result);
    }
    // Only the bits under RY_COUNT_MASK count parameters; the test assembler packs other data from
    // bit 16 up in the same word.
    for (uint32_t i = 0; i < (count & RY_COUNT_MASK); ++i) {
        ry_printf("\t%02u: ", i);
        dump_value(static_cast<VALCELL*>(parameters[i]));
    }
}

} // namespace

// Called once before and once after an operation. The before call prints the location's first line
// and the parameters and never pauses; the after call prints the reference and parameters, then
// may pause.
void ry_trace_operation(int internal_index, int before, const char* location, OPERHEADER* record, int,
                        VALCELL* reference, void** parameters, uint32_t count)
{
    if (!ry_state.trace_on)
        return;
    // Internal means ry_trace_index found the operation, and such operations are traced only in
    // verbose mode.
    bool internal = internal_index >= 0;
    if (before) {
        if (location) {
            if (internal && !ry_state.trace_verbose)
                return;
            if (internal)
                ry_print(ry_internal_trace_names[ry_internal_index(record->function)]);
            // Only the first line of the location is printed, cut to 511 characters so the buffer
            // keeps room for its terminator; "x = 1\ny = 2" prints as "x = 1".
            size_t n = std::strcspn(location, "\r\n");
            char line[512];
            if (n >= sizeof line)
                n = sizeof line - 1;
            std::memcpy(line, location, n);
            line[n] = 0;
            ry_print(line);
            ry_print("\n    before: ");
            dump_parameters(nullptr, parameters, count);
        } else if (ry_state.trace_verbose) {
            ry_print("---init or unknown operaton---\n");
            ry_printf("entry: %p at %p, vartable: %u, varname: %u, rettable %u", static_cast<const void*>(location),
                      static_cast<void*>(record), ry_array_length(&ry_state.variables),
                      ry_array_length(&ry_state.variable_names), ry_array_length(&ry_state.results));
        }
        return;
    }
    if (ry_state.trace_verbose || !internal) {
        ry_print("    after: ");
        // Index 0 passes no result, so the after-dump of that operation shows its parameters
        // alone.
        dump_parameters(internal_index == 0 ? nullptr : reference, parameters, count);
        ry_print("\n");
    }
    // The pause is reached after every traced operation, even an internal one whose dump was
    // skipped because verbose mode is off.
    if (ry_state.trace_pause && ry_state.pause_callback)
        ry_state.pause_callback();
}
