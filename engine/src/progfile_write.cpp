// Writing a compiled program to a ".cp" file and its ".vn" and ".st" side files.
#include <cstdlib>
#include <cstring>
#include <string>

#include "progfile.h"
#include "progfile_io.h"
#include "ry/engine.h"
#include "ry/text.h"

namespace {

// Computes the index by element size from the pool's begin, up to the pool's capacity. A pool with
// no storage matches nothing.
template <typename T>
bool in_pool(const ARRAY& pool, RyWord p, uint32_t* index)
{
    auto b = reinterpret_cast<RyWord>(pool.begin);
    auto l = reinterpret_cast<RyWord>(pool.limit);
    if (!pool.begin || p < b || p >= l)
        return false;
    *index = uint32_t((p - b) / sizeof(T));
    return true;
}

// A converter by its source and target type names, in type-table order.
bool converter_names(RyWord p, const char** source, const char** target)
{
    for (auto* t = reinterpret_cast<TYPDESC*>(ry_state.type_table.begin);
         t < reinterpret_cast<TYPDESC*>(ry_state.type_table.end); ++t) {
        // Each type's outgoing list is searched before its incoming one, and both lists end at an
        // entry with no converter.
        for (RyConverterPair* c = t->converters_out; c && c->converter; ++c)
            if (reinterpret_cast<RyWord>(c->converter) == p) {
                *source = t->name;
                *target = c->type_name;
                return true;
            }
        for (RyConverterPair* c = t->converters_in; c && c->converter; ++c)
            if (reinterpret_cast<RyWord>(c->converter) == p) {
                *source = c->type_name;
                *target = t->name;
                return true;
            }
    }
    return false;
}

// The checks run in this order. A pointer in none of the pools that is not a converter, null
// included, is written as RY_REF_OTHER with 0, which the reader turns back into 0. Example: the
// sixth cell of constants is written as RY_REF_CONSTANT, then 5.
void reference(RyFileWriter& w, RyWord p)
{
    uint32_t index;
    const char *source, *target;
    if (p == RY_MARKER) {
        w.byte(RY_REF_MARKER);
        w.word(0xFFFFFFFF);
    } else if (in_pool<VALCELL>(ry_state.variables, p, &index)) {
        w.byte(RY_REF_VARIABLE);
        w.word(index);
    } else if (in_pool<VALCELL>(ry_state.constants, p, &index)) {
        w.byte(RY_REF_CONSTANT);
        w.word(index);
    } else if (in_pool<VALCELL>(ry_state.results, p, &index)) {
        w.byte(RY_REF_RESULT);
        w.word(index);
    } else if (in_pool<RyWord>(ry_state.code_page, p, &index)) {
        w.byte(RY_REF_CODE);
        w.word(index);
    } else if (in_pool<TYPDESC>(ry_state.type_table, p, &index)) {
        w.byte(RY_REF_TYPE);
        w.word(index);
    } else if (p && converter_names(p, &source, &target)) {
        w.byte(RY_REF_CONVERTER);
        w.inverted(source);
        w.inverted(target);
    } else {
        w.byte(RY_REF_OTHER);
        w.word(0);
    }
}

// Linear search for the first table entry with this function; returns null for a function not in
// the table.
const char* operation_name(RyOperation f)
{
    for (auto* op = reinterpret_cast<FUNCDESC*>(ry_state.operation_table.begin);
         op < reinterpret_cast<FUNCDESC*>(ry_state.operation_table.end); ++op)
        if (op->function == f)
            return op->name;
    return nullptr;
}

bool write_code(RyFileWriter& w, const char* source)
{
    ARRAY& code = ry_state.code_page;
    auto* p = reinterpret_cast<RyWord*>(code.begin);
    auto* end = reinterpret_cast<RyWord*>(code.current);
    // The count is the number of words up to code.current, markers included, which the reader uses
    // as the page's end.
    w.header(RY_CODE_TAG, uint32_t(end - p));
    size_t source_length = source ? ry_source_length(source) : 0;
    while (p < end) {
        reference(w, *p++);  // head
        while (p < end && *p != RY_MARKER) {
            auto* r = reinterpret_cast<OPERHEADER*>(p);
            w.byte(RY_RECORD_TAG);
            const char* loc = r->location;
            // Offsets are written with raw_word, so they stay outside the sum, and a location
            // outside the source becomes 0xFFFFFFFF.
            if (source && loc >= source && loc <= source + source_length)
                w.raw_word(uint32_t(loc - source));
            else
                w.raw_word(0xFFFFFFFF);
            int internal = ry_internal_index(r->function);
            if (internal >= 0) {
                w.byte(0);
                w.word(uint32_t(internal));
            } else {
                const char* name = operation_name(r->function);
                // A function that is neither internal nor in the table makes the whole write fail.
                if (!name)
                    return false;
                w.byte(1);
                w.inverted(name);
            }
            auto count = uint32_t(r->count);
            uint8_t bytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
            // The count goes out as a 4-byte block, so its bytes are summed as signed bytes, as
            // the reader expects.
            w.block(bytes, 4);
            uint32_t params = count & RY_COUNT_MASK;
            // Writes params + 1 references: the record's fourth word p[3], then each parameter.
            if (params != RY_COUNT_MASK)
                for (uint32_t i = 0; i <= params; ++i)
                    reference(w, p[3 + i]);
            p += 4 + params;
        }
        // A block cut off by code.current gets no RY_BLOCK_END.
        if (p < end) {
            w.byte(RY_BLOCK_END);
            ++p;
        }
    }
    w.checksum();
    return w.ok;
}

bool write_data(RyFileWriter& w)
{
    ARRAY& k = ry_state.constants;
    auto* first = reinterpret_cast<VALCELL*>(k.begin);
    auto* end = reinterpret_cast<VALCELL*>(k.end);
    w.header(RY_DATA_TAG, uint32_t(end - first));
    for (VALCELL* c = first; c < end; ++c) {
        // Free or untyped cells are written as 0xFFFFFFFF alone, which the reader restores as free
        // cells.
        if ((c->flags & RY_CELL_FREE) || !c->type) {
            w.word(0xFFFFFFFF);
            continue;
        }
        w.word(0);
        w.inverted(c->type->name);
        RyBytes bytes{};
        // An empty value fails the write, since the reader refuses length 0.
        if (!c->type->to_bytes || !c->type->to_bytes(&bytes, c) || bytes.length == 0)
            return false;
        w.block(bytes.data, bytes.length);
        if (bytes.flags & 1)
            std::free(bytes.data);
    }
    w.checksum();
    return w.ok;
}

bool write_results(RyFileWriter& w)
{
    ARRAY& r = ry_state.results;
    auto* first = reinterpret_cast<VALCELL*>(r.begin);
    auto* end = reinterpret_cast<VALCELL*>(r.end);
    w.header(RY_RESULT_TAG, uint32_t(end - first));
    for (VALCELL* c = first; c < end; ++c)
        w.inverted(c->type ? c->type->name : "");
    w.checksum();
    return w.ok;
}

bool write_text_side_file(const std::string& path, const std::string& text)
{
    return ry_write_file_atomically(path.c_str(), text.data(), text.size());
}

} // namespace

// The program file is built as a temporary and renamed into place, and each side file is then
// written the same way. A failed side file returns 0 after the program file has already been
// replaced.
int ry_write_program_file(char* path, char* source)
{
    ry_state.error_code = 0;
    std::string temporary = std::string(path) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return 0;
    RyFileWriter w{f};
    bool ok = write_code(w, source) && write_data(w) && write_results(w);
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return 0;
    }
    if (ry_state.varnames_option) {
        std::string names;
        ARRAY& n = ry_state.variable_names;
        // Writes one name per slot, up to RY_NAME_SLOT characters, each line ended by CR LF for
        // read_names to read back line by line.
        for (const char* slot = n.begin; slot < n.current; slot += RY_NAME_SLOT) {
            names.append(slot, strnlen(slot, RY_NAME_SLOT));
            names += "\r\n";
        }
        if (!write_text_side_file(ry_side_file_name(path, ".vn"), names))
            return 0;
    }
    if (ry_state.strfile_option) {
        std::string texts;
        for (auto* c = reinterpret_cast<VALCELL*>(ry_state.constants.begin);
             c < reinterpret_cast<VALCELL*>(ry_state.constants.end); ++c) {
            // Uses the same selection as read_texts, so lines and constants pair up in order.
            if ((c->flags & RY_CELL_FREE) || c->type != ry_type(RY_T_STR) || !c->value.s)
                continue;
            // an escape takes at most four characters
            ry_str_value* escaped = ry_str_new(4 * ry_str_length(c->value.s) + 1);
            if (!escaped)
                return 0;
            ry_escape(escaped, c->value.s);
            texts += escaped->begin;
            texts += "\r\n";
            ry_str_free(escaped);
        }
        if (!write_text_side_file(ry_side_file_name(path, ".st"), texts))
            return 0;
    }
    return 1;
}
