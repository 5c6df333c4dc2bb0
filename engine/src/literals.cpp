// Named literals: the built-in block and the file "littable.set".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lines.h"
#include "ry/engine.h"
#include "ry/text.h"

namespace {

// The type stays unset here; ry_reset_literal_table resolves it from type_name.
LITDESC make(const char* name, const char* type, uint32_t u)
{
    LITDESC l{};
    l.name = const_cast<char*>(name);
    l.value.u = u;
    l.type_name = type;
    return l;
}

LITDESC make_float(const char* name, double f)
{
    LITDESC l{};
    l.name = const_cast<char*>(name);
    l.value.f = f;
    l.type_name = "float";
    return l;
}

// The count 34 recurs in ry_reset_literal_table. FALSE and TRUE must stay at indexes 0 and 1,
// which that function makes the value group of bool.
LITDESC builtin_literals[34] = {
    make("FALSE", "bool", 0), make("TRUE", "bool", 1),
    make_float("PI", 3.141592653589793), make_float("PI/2", 1.5707963267948966),
    make_float("_1/PI", 0.3183098861837907), make_float("SQRT2", 1.4142135623730951),
    make_float("_1/SQRT2", 0.7071067811865476), make_float("LOG2E", 1.4426950408889634),
    make_float("LOG10E", 0.4342944819032518), make_float("LOG2", 0.6931471805599453),
    make_float("LOG10", 2.302585092994046), make_float("E", 2.718281828459045),
    make("BLACK", "uint", 0x000000), make("RED", "uint", 0xFF0000), make("GREEN", "uint", 0x00FF00),
    make("BLUE", "uint", 0x0000FF), make("YELLOW", "uint", 0xFFFF00), make("MAGENTA", "uint", 0xFF00FF),
    make("CYAN", "uint", 0x00FFFF), make("WHITE", "uint", 0xFFFFFF), make("DARKRED", "uint", 0x7F0000),
    make("DARKGREEN", "uint", 0x007F00), make("DARKBLUE", "uint", 0x00007F), make("DEEPRED", "uint", 0x7F0000),
    make("DEEPGREEN", "uint", 0x007F00), make("DEEPBLUE", "uint", 0x00007F), make("BROWN", "uint", 0x7F7F00),
    make("VIOLET", "uint", 0x7F007F), make("DARKCYAN", "uint", 0x007F7F), make("GRAY", "uint", 0x7F7F7F),
    make("STR", "uint", 0), make("INT", "uint", 1), make("UINT", "uint", 2), make("FLOAT", "uint", 3),
};

// Blank lines and lines starting with a backquote carry no data.
bool counted(const char* line)
{
    return line[0] && line[0] != '`';
}

bool read_counted(FILE* f, char* line, size_t size)
{
    while (ry_read_line(f, line, size))
        if (counted(line))
            return true;
    return false;
}

// Skips physical lines, so blank and comment lines inside a rejected record count among them.
bool skip_raw(FILE* f, int lines, char* line, size_t size)
{
    for (int i = 0; i < lines; ++i)
        if (!ry_read_line(f, line, size))
            return false;
    return true;
}

char* copy_text(const char* text)
{
    size_t n = std::strlen(text) + 1;
    char* c = static_cast<char*>(std::malloc(n));
    if (c)
        std::memcpy(c, text, n);
    return c;
}

void free_entries(LITDESC* entries, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        std::free(entries[i].name);
        std::free(entries[i].second_name);
    }
    std::free(entries);
}

} // namespace

// Points the table at the static array and marks it not owned, so ry_free_literal_table leaves it
// alone. Each entry's type is resolved by name again.
void ry_reset_literal_table()
{
    ry_array_init(&ry_state.literal_table, builtin_literals, sizeof(LITDESC), 34);
    ry_state.literal_table_owned = false;
    for (LITDESC& l : builtin_literals)
        l.type = typentry(l.type_name);
    TYPDESC* b = typentry("bool");
    if (b) {
        b->first_literal = 0;
        b->group_size = 2;
    }
}

// Each record in littable.set is five data lines: a group line, the type name, the value text, the
// name, and a second name or '-' for none. The record count is the number of data lines divided by
// 5, so 12 data lines give 2 records and the 2 extra lines go unread.
void ry_read_literal_table()
{
    ry_reset_literal_table();
    FILE* f = std::fopen("littable.set", "r");
    if (!f)
        return;
    char line[1026];
    uint32_t lines = 0;
    while (ry_read_line(f, line, sizeof line))
        if (counted(line))
            ++lines;
    uint32_t n = lines / 5;
    std::rewind(f);
    // calloc leaves unfilled slots with null names for free_entries, and one slot is allocated
    // even for an empty file.
    auto* entries = static_cast<LITDESC*>(std::calloc(n ? n : 1, sizeof(LITDESC)));
    if (!entries) {
        std::fclose(f);
        return;
    }
    uint32_t stored = 0;
    uint32_t group = 0;
    TYPDESC* group_type = nullptr;
    bool complete = true;
    while (stored < n) {
        if (!read_counted(f, line, sizeof line)) {
            complete = false;
            break;
        }
        // A line '+T' puts the record in a run parsed by T's from_text and numbered from 1; any
        // other group line ends the run. With an unknown T, the record's other four lines are
        // skipped.
        if (line[0] == '+') {
            group_type = typentry(line + 1);
            if (!group_type) {
                if (!skip_raw(f, 4, line, sizeof line)) {
                    complete = false;
                    break;
                }
                // Each rejected record lowers n, so the loop ends once the remaining records are
                // stored and the table length equals stored.
                --n;
                continue;
            }
            ++group;
        } else {
            group = 0;
            group_type = nullptr;
        }
        if (!read_counted(f, line, sizeof line)) {
            complete = false;
            break;
        }
        TYPDESC* type = typentry(line);
        if (!type || !type->create) {
            if (!skip_raw(f, 3, line, sizeof line)) {
                complete = false;
                break;
            }
            --n;
            continue;
        }
        if (!read_counted(f, line, sizeof line)) {
            complete = false;
            break;
        }
        VALCELL scratch{};
        scratch.flags = RY_CELL_FREE;
        VALCELL* sp = &scratch;
        TYPDESC* parser = group && group_type ? group_type : type;
        bool parsed = false;
        // The value text is parsed into a scratch cell that the type's create was called on.
        if (type->create(nullptr, &sp, 1) && parser->from_text) {
            ry_str_value text{};
            ry_str_from_cstring(line, &text);
            parsed = parser->from_text(&text, &scratch) != 0;
        }
        RyValue value = scratch.value;
        if (!parsed) {
            if (!(scratch.flags & RY_CELL_FREE) && type->destroy && !(type->flags & RY_TYPE_IN_CELL))
                type->destroy(nullptr, &sp, 1);
            if (!skip_raw(f, 2, line, sizeof line)) {
                complete = false;
                break;
            }
            --n;
            continue;
        }
        LITDESC& e = entries[stored];
        e = LITDESC{};
        e.type = type;
        e.value = value;
        if (!read_counted(f, line, sizeof line) || !(e.name = copy_text(line))) {
            complete = false;
            break;
        }
        if (!read_counted(f, line, sizeof line)) {
            std::free(e.name);
            e.name = nullptr;
            complete = false;
            break;
        }
        if (line[0] != '-' && !(e.second_name = copy_text(line))) {
            complete = false;
            break;
        }
        // Three '+T' records of type U give U a first_literal at the first record's index and a
        // group_size of 3, which is the window ry_literal_of_value searches.
        if (group) {
            if (group == 1)
                type->first_literal = stored;
            type->group_size = group;
        }
        ++stored;
    }
    std::fclose(f);
    // The entries are released, the partly filled current one included, and the built-in table set
    // up above stays in place.
    if (!complete) {
        free_entries(entries, stored + 1);
        return;
    }
    ry_array_init(&ry_state.literal_table, entries, sizeof(LITDESC), n);
    ry_state.literal_table_owned = true;
}

// Only a table read from file is released; afterwards the table is empty until it is reset or read
// again.
void ry_free_literal_table()
{
    if (!ry_state.literal_table_owned)
        return;
    free_entries(reinterpret_cast<LITDESC*>(ry_state.literal_table.begin), ry_array_length(&ry_state.literal_table));
    ry_state.literal_table = ARRAY{};
    ry_state.literal_table_owned = false;
}

// A linear scan; with duplicate names, the earlier entry wins.
LITDESC* ry_find_literal(const char* name)
{
    for (auto* l = reinterpret_cast<LITDESC*>(ry_state.literal_table.begin);
         l < reinterpret_cast<LITDESC*>(ry_state.literal_table.end); ++l)
        if ((l->name && std::strcmp(l->name, name) == 0) || (l->second_name && std::strcmp(l->second_name, name) == 0))
            return l;
    return nullptr;
}

// Looks up the literal equal to a value. It goes through the type's window, from first_literal for
// group_size entries and cut at the table end. For each entry, a copy of the cell takes the
// entry's value, and compare returning 0 means a match. A bool cell tries FALSE and TRUE at
// indexes 0 and 1.
LITDESC* ry_literal_of_value(VALCELL* cell)
{
    TYPDESC* type = cell->type;
    if (!type || !type->compare)
        return nullptr;
    uint32_t length = ry_array_length(&ry_state.literal_table);
    auto* literals = reinterpret_cast<LITDESC*>(ry_state.literal_table.begin);
    for (uint32_t i = 0; i < type->group_size; ++i) {
        uint32_t index = type->first_literal + i;
        if (index >= length)
            break;
        VALCELL scratch = *cell;
        scratch.value = literals[index].value;
        if (type->compare(cell, &scratch, 0) == 0)
            return &literals[index];
    }
    return nullptr;
}
