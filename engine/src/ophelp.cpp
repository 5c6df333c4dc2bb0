// Operation help files ("opnames.fn" and a program's ".fn"): display names
// (aliases in sources), parameter names and descriptions.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lines.h"
#include "ry/engine.h"
#include "ry/text.h"

namespace {

// Lines longer than the 1026-byte buffer allows are cut.
bool read_line(FILE* f, std::string& line)
{
    char buffer[1026];
    if (!ry_read_line(f, buffer, sizeof buffer))
        return false;
    line = buffer;
    return true;
}

FUNCDESC* by_name(const std::string& name)
{
    for (auto* op = reinterpret_cast<FUNCDESC*>(ry_state.operation_table.begin);
         op < reinterpret_cast<FUNCDESC*>(ry_state.operation_table.end); ++op)
        if (op->name && name == op->name)
            return op;
    return nullptr;
}

// Replaces the field with a heap copy and frees the old text; if allocation fails, the old text
// stays.
void store(char** field, const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy)
        return;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    std::free(*field);
    *field = copy;
}

} // namespace

// Returns 1 only when the file cannot be opened. A record is the operation's name, its display
// name, two lines per parameter (display name, description), '#' description lines and one closing
// line. Lines that name no known operation are skipped one by one.
int ry_read_operation_help(char* path)
{
    FILE* f = std::fopen(path, "r");
    if (!f)
        return 1;
    std::string line;
    while (read_line(f, line)) {
        if (line.empty() || line[0] == '`')
            continue;
        FUNCDESC* op = by_name(line);
        if (!op)
            continue;
        if (!read_line(f, line))
            break;
        if (!line.empty() && line[0] != '`')
            store(&op->display_name, line);
        bool varcount = op->flags & RY_OP_VARCOUNT, tied = op->flags & RY_OP_TIED;
        // A variadic, untied operation with a maximum uses that maximum; others use their minimum,
        // capped by the parameter descriptors. With n = 2, up to 4 lines are read.
        uint32_t n = (varcount && !tied && op->maximum) ? op->maximum : op->minimum;
        if (!op->parameters || n > ry_pardesc_count(op))
            n = op->parameters ? ry_pardesc_count(op) : 0;
        bool eof = false;
        for (uint32_t i = 0; i < 2 * n; ++i) {
            if (!read_line(f, line)) {
                eof = true;
                break;
            }
            if (line.empty())
                break;  // the parameter lines end early
            // A comment line still uses up its slot.
            if (line[0] == '`')
                continue;
            PARDESC& p = op->parameters[i / 2];
            store(i % 2 ? &p.description : &p.display_name, line);
        }
        if (eof)
            break;
        // description lines, then one line that ends the record
        std::string description;
        bool any = false, complete = false;
        while (read_line(f, line)) {
            if (!line.empty() && line[0] == '#') {
                if (any)
                    description += "\n";
                description += line.substr(1);
                any = true;
                continue;
            }
            complete = true;
            break;
        }
        // A file that ends before the closing line stores no description.
        if (!complete)
            break;
        if (any)
            store(&op->description, description);
    }
    std::fclose(f);
    return 0;
}
