// Reading a ".cp" program file into freshly reset pools, checking every
// index, count and length, then its side files.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "progfile.h"
#include "progfile_io.h"
#include "lines.h"
#include "plan.h"
#include "ry/engine.h"
#include "ry/text.h"

namespace {

// Carries the error code that ry_read_program_file stores in ry_state.error_code after clearing
// the pools.
struct Damaged {
    int code;
};

[[noreturn]] void damaged(int code)
{
    throw Damaged{code};
}

// Reads the three pages in order. The code page fills heads, used_constants and used_results,
// which the data and result pages check once their counts are known.
struct Reader {
    RyFileReader in;
    const char* source;
    size_t source_length;
    RyWord* page;     // code page begin
    RyWord* current;  // next word to append
    RyWord* end;      // end given by the page's count
    std::vector<uint32_t> heads;
    std::vector<uint32_t> used_constants, used_results;

    // byte and word turn a short read into damage with code 65 instead of returning false.
    uint8_t byte()
    {
        uint8_t b;
        if (!in.byte(&b))
            damaged(65);
        return b;
    }
    uint32_t word()
    {
        uint32_t w;
        if (!in.word(&w))
            damaged(65);
        return w;
    }

    // Appends a word at a position that nothing may have filled in advance.
    void append(RyWord w)
    {
        // The only words filled in advance are set by an array-element record, so a header word
        // landing on one means that record's target was not a parameter word.
        if (current >= end || *current != 0)
            damaged(65);
        *current++ = w;
    }

    // Appends a parameter word; one filled in advance by an array-element
    // record stays as it is.
    void append_parameter(RyWord w)
    {
        if (current >= end)
            damaged(65);
        // When the slot was filled in advance, the reference read from the file is still checked
        // by parameter but is then dropped.
        if (*current == 0)
            *current = w;
        ++current;
    }

    template <typename T>
    RyWord pool_pointer(const ARRAY& pool, uint32_t index)
    {
        // The index is bounded by the pool's capacity, not its filled count. With room for 10
        // cells, index 9 passes and 10 fails. Counts are checked after the data and result pages.
        if (index >= uint32_t((pool.limit - pool.begin) / sizeof(T)))
            damaged(65);
        return reinterpret_cast<RyWord>(pool.begin + size_t(index) * sizeof(T));
    }

    RyConverter converter()
    {
        char source_name[40], target_name[40];
        // Buffers of 40 bytes hold the 32 allowed characters and the zero.
        if (!in.inverted(source_name, 32) || !in.inverted(target_name, 32))
            damaged(65);
        RyConverter c = ry_find_conversion(typentry(source_name), typentry(target_name));
        if (!c)
            damaged(44);
        return c;
    }

    // A reference: its tag and the pointer it stands for.
    RyWord reference(uint8_t* tag)
    {
        *tag = byte();
        switch (*tag) {
        case RY_REF_TYPE: {
            uint32_t i = word();
            // A type index must lie within the type table's length.
            if (i >= ry_array_length(&ry_state.type_table))
                damaged(65);
            return reinterpret_cast<RyWord>(ry_type(int(i)));
        }
        case RY_REF_VARIABLE: return pool_pointer<VALCELL>(ry_state.variables, word());
        case RY_REF_RESULT: {
            uint32_t i = word();
            // Result and constant indices are kept for later checks against the counts of their
            // pages, which come after the code page.
            used_results.push_back(i);
            return pool_pointer<VALCELL>(ry_state.results, i);
        }
        case RY_REF_CONSTANT: {
            uint32_t i = word();
            used_constants.push_back(i);
            return pool_pointer<VALCELL>(ry_state.constants, i);
        }
        case RY_REF_CODE: return pool_pointer<RyWord>(ry_state.code_page, word());
        case RY_REF_MARKER:
        case RY_REF_OTHER: {
            uint32_t w = word();
            // These tags must carry exactly what the writer puts after them: 0xFFFFFFFF for a
            // marker, 0 for anything else.
            if (*tag == RY_REF_MARKER ? w != 0xFFFFFFFF : w != 0)
                damaged(65);
            return *tag == RY_REF_MARKER ? RY_MARKER : 0;
        }
        case RY_REF_CONVERTER: return reinterpret_cast<RyWord>(converter());
        default: damaged(65);
        }
    }

    static bool is_cell(uint8_t tag)
    {
        return tag == RY_REF_VARIABLE || tag == RY_REF_RESULT || tag == RY_REF_CONSTANT;
    }

    // Index of the code word a pointer designates.
    uint32_t code_index(RyWord p) { return uint32_t(reinterpret_cast<RyWord*>(p) - page); }

    // A variable holds the type of its declaration before that runs, as it
    // does straight after compiling: a block run earlier that reads it finds
    // a variable without a value, not a cell of no type.
    static void type_declared(const RyWord* parameters, uint32_t n, TYPDESC* type)
    {
        const ARRAY& vars = ry_state.variables;
        for (uint32_t i = 0; i < n; ++i) {
            auto* p = reinterpret_cast<char*>(parameters[i]);
            // A marker is followed by the array and its size. The array is typed and the size is
            // skipped. Example: A, marker, B, n types A and B and never treats n as a cell.
            if (p == RY_MARKER_PTR) {
                ++i;  // the array; its size follows
                p = i < n ? reinterpret_cast<char*>(parameters[i]) : nullptr;
                ++i;
            }
            // Only pointers into the variables pool are typed, and a cell that already has a type
            // keeps it.
            if (p < vars.begin || p >= vars.limit)
                continue;  // an initial value
            auto* cell = reinterpret_cast<VALCELL*>(p);
            if (!cell->type)
                cell->type = type;
        }
    }

    // Checks the parameter's tag against the kind of record. internal is -1 for an operation of
    // the table and 0 to 3 for the internal ones.
    void parameter(int internal, uint32_t i, uint32_t params)
    {
        uint8_t tag;
        RyWord p = reference(&tag);
        // A slot filled in advance already holds the element pointer, so the file holds whatever
        // the writer saw there: a code reference or an empty word.
        bool prefilled = current < end && *current != 0;
        bool ok;
        switch (internal) {
        case 0:  // conversion: converter, source cell
            // The first parameter must be a converter. The second must be a cell, unless its slot
            // was filled in advance.
            ok = i == 0 ? tag == RY_REF_CONVERTER : (is_cell(tag) || (prefilled && (tag == RY_REF_OTHER || tag == RY_REF_CODE)));
            break;
        case 1:  // finaliser: the block's variables
            ok = tag == RY_REF_VARIABLE;
            break;
        case 2:  // array element: array cell, index
            ok = i == 0 ? is_cell(tag) : (is_cell(tag) || (prefilled && (tag == RY_REF_OTHER || tag == RY_REF_CODE)));
            break;
        default:  // an operation of the table
            // A code reference is allowed only where the slot was filled in advance.
            ok = is_cell(tag) || tag == RY_REF_TYPE || tag == RY_REF_MARKER || tag == RY_REF_OTHER ||
                 (tag == RY_REF_CODE && prefilled);
        }
        (void)params;
        if (!ok)
            damaged(65);
        append_parameter(p);
    }

    void record(uint32_t head_index, std::vector<uint32_t>& finalisers)
    {
        uint32_t offset;
        // The source offset is read with raw_word, so it stays outside the page sum, as on
        // writing.
        if (!in.raw_word(&offset))
            damaged(65);
        const char* location = nullptr;
        // An offset past the source, or a file read without a source, gives no location. Then a
        // table operation uses its name and an internal one the empty string.
        if (offset != 0xFFFFFFFF && source && offset <= source_length)
            location = source + offset;
        uint8_t identity = byte();
        RyOperation function;
        int internal = -1;
        const FUNCDESC* op = nullptr;
        if (identity == 1) {
            char name[1032];
            if (!in.inverted(name, 1024))
                damaged(65);
            // A linear search by name; the first match wins.
            for (auto* e = reinterpret_cast<FUNCDESC*>(ry_state.operation_table.begin);
                 e < reinterpret_cast<FUNCDESC*>(ry_state.operation_table.end); ++e)
                if (std::strcmp(e->name, name) == 0) {
                    op = e;
                    break;
                }
            if (!op)
                damaged(65);
            function = op->function;
            if (!location)
                location = op->name;
        } else if (identity == 0) {
            uint32_t index = word();
            // Internal operations are indexed 0 to 3 in ry_internal_operations.
            if (index >= 4)
                damaged(65);
            internal = int(index);
            function = ry_internal_operations[index];
            if (!location)
                location = "";
        } else {
            damaged(65);
        }
        uint32_t length = word();
        uint8_t b[4];
        // The count must come as a 4-byte block, as the writer puts it, so its bytes are summed as
        // signed bytes.
        if (length != 4 || !in.block_bytes(b, 4))
            damaged(65);
        uint32_t count = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        // A conversion keeps no temporaries, and an array element always has exactly one. For an
        // array element, a count of 0x00050002 becomes 0x00010002.
        if (internal == 0)
            count &= 0xFFFF;
        if (internal == 2)
            count = (count & 0xFFFF) | 0x10000;
        uint32_t params = count & RY_COUNT_MASK;
        uint32_t temporaries = count >> 16;
        // parameter counts within the operation's limits
        switch (internal) {
        case 0:
        case 2:
            if (params != 2)
                damaged(65);
            break;
        case 3:
            if (params != 0)
                damaged(65);
            break;
        case 1: break;
        default: {
            bool varcount = op->flags & RY_OP_VARCOUNT;
            // Without a maximum, a variable-count operation takes up to 32 parameters and any
            // other takes exactly its minimum. Example: minimum 2, no maximum and no flag lets
            // only 2 pass.
            uint32_t most = op->maximum ? op->maximum : (varcount ? 32 : op->minimum);
            if (params > 32 || params > most || params < op->minimum)
                damaged(65);
        }
        }
        // Every record occupies 4 + params words: location, function, count, the fourth word, then
        // the parameters.
        RyWord* start = current;
        append(reinterpret_cast<RyWord>(location));
        append(reinterpret_cast<RyWord>(function));
        append(count);
        if (params == RY_COUNT_MASK)
            damaged(65);
        uint8_t tag;
        RyWord reference3 = reference(&tag);
        switch (internal) {
        case 0:
            if (!is_cell(tag))
                damaged(65);
            break;
        case 1:
        case 3: {
            if (tag != RY_REF_RESULT)
                damaged(65);
            auto* first = reinterpret_cast<VALCELL*>(reference3);
            // The block's temporaries start at this result and must all fit inside the results
            // pool's capacity.
            if (first + temporaries > reinterpret_cast<VALCELL*>(ry_state.results.limit))
                damaged(65);
            // the block's temporaries, none of them when it has none
            used_results.pop_back();
            if (temporaries)
                used_results.push_back(uint32_t(first - reinterpret_cast<VALCELL*>(ry_state.results.begin)) +
                                       temporaries - 1);
            break;
        }
        case 2:
            // the parameter word that receives the element: a later word of the page
            if (tag != RY_REF_CODE || reinterpret_cast<RyWord*>(reference3) < start + 4 + params ||
                reinterpret_cast<RyWord*>(reference3) >= end)
                damaged(65);
            break;
        default:
            if (!(tag == RY_REF_OTHER || is_cell(tag)))
                damaged(65);
        }
        append(reference3);
        for (uint32_t i = 0; i < params; ++i) {
            parameter(internal, i, params);
            // After the array cell is appended, the target word receives the address of that
            // cell's slot. When the reader later reaches the target, append_parameter keeps this
            // pointer, and append refuses it if it landed on a header word.
            if (internal == 2 && i == 0) {
                auto* target = reinterpret_cast<RyWord*>(reference3);
                *target = reinterpret_cast<RyWord>(current - 1);
            }
        }
        if (internal == 1)
            finalisers.push_back(code_index(reinterpret_cast<RyWord>(start + 1)));
        // A typing operation whose fourth word is empty gives its declared variables their type
        // before any run.
        if (op && (op->flags & RY_OP_TYPE) && !reference3)
            type_declared(start + 4, params, op->return_type.type);
        (void)head_index;
    }

    // Reads blocks until the page's word count is reached. Each block is a head reference, then
    // records each preceded by RY_RECORD_TAG, then RY_BLOCK_END, which becomes RY_MARKER in the
    // page.
    void code_page()
    {
        char tag[12];
        char magic[16];
        uint32_t count;
        if (!in.raw(magic, 16) || !in.raw(tag, 12))
            damaged(64);
        if (std::memcmp(tag, RY_CODE_TAG, 12) != 0)
            damaged(64);
        if (!in.raw_word(&count))
            damaged(65);
        ARRAY& code = ry_state.code_page;
        page = reinterpret_cast<RyWord*>(code.begin);
        // The count may not exceed the code page's capacity in words; that failure carries code
        // 67.
        if (count > uint32_t(reinterpret_cast<RyWord*>(code.limit) - page))
            damaged(67);
        end = page + count;
        current = page;
        // The sum covers everything after the header up to the checksum.
        in.sum = 0;
        while (current < end) {
            uint32_t head_index = uint32_t(current - page);
            // Kept so that block constants on the data page can be checked to name the start of a
            // block.
            heads.push_back(head_index);
            uint8_t t;
            RyWord head = reference(&t);
            // A head is either empty or a code reference, since the head check below needs a
            // pointer into the page.
            if (!(t == RY_REF_OTHER || t == RY_REF_CODE))
                damaged(65);
            append(head);
            std::vector<uint32_t> finalisers;
            for (;;) {
                uint8_t b = byte();
                if (b == RY_BLOCK_END) {
                    append(RY_MARKER);
                    break;
                }
                if (b != RY_RECORD_TAG)
                    damaged(65);
                record(head_index, finalisers);
            }
            // the head names the function word of one of the block's finalisers
            if (head) {
                uint32_t target = code_index(head);
                bool found = false;
                for (uint32_t f : finalisers)
                    found = found || f == target;
                if (!found)
                    damaged(65);
            }
        }
        if (!in.checksum_matches())
            damaged(66);
        // Only after the checksum matches does the page's current mark the loaded program's end.
        ry_state.code_page.current = reinterpret_cast<char*>(end);
        ry_state.code_page.end = ry_state.code_page.limit;
    }

    // Reads a value page header and returns its cell count, refusing counts beyond the pool's
    // capacity with code 69. The running sum restarts after the header.
    uint32_t page_header(const char* expected, ARRAY& pool)
    {
        char magic[16], tag[12];
        uint32_t count;
        if (!in.raw(magic, 16) || !in.raw(tag, 12))
            damaged(64);
        if (std::memcmp(tag, expected, 12) != 0)
            damaged(64);
        if (!in.raw_word(&count))
            damaged(65);
        if (count > uint32_t((pool.limit - pool.begin) / sizeof(VALCELL)))
            damaged(69);
        in.sum = 0;
        return count;
    }

    bool is_head(uint32_t index)
    {
        for (uint32_t h : heads)
            if (h == index)
                return true;
        return false;
    }

    void data_page()
    {
        ARRAY& k = ry_state.constants;
        uint32_t count = page_header(RY_DATA_TAG, k);
        k.current = k.begin;
        for (uint32_t i = 0; i < count; ++i) {
            auto* cell = reinterpret_cast<VALCELL*>(k.begin) + i;
            // k.end is kept at the cell being read, so the pool never covers a cell that is still
            // being filled.
            k.end = reinterpret_cast<char*>(cell);
            uint32_t mark = word();
            // 0xFFFFFFFF marks a free cell, as written for free or untyped constants.
            if (mark == 0xFFFFFFFF) {
                *cell = VALCELL{};
                cell->flags = RY_CELL_FREE | RY_CELL_CONST;
                continue;
            }
            if (mark != 0)
                damaged(65);
            char name[40];
            if (!in.inverted(name, 32))
                damaged(65);
            TYPDESC* type = typentry(name);
            if (!type)
                damaged(44);
            if (i == 0 && type != ry_type(RY_T_BLOCK))
                damaged(65);  // the main block
            uint32_t length = word();
            // Lengths of 0 or above 0x100000 are refused before any allocation.
            if (length == 0 || length > 0x100000)
                damaged(65);
            *cell = VALCELL{};
            cell->type = type;
            cell->flags = RY_CELL_FREE;
            RyBytes bytes{};
            bytes.length = length;
            // A type kept in the cell reads at most 8 bytes straight into its value; other types
            // go through a buffer.
            if (type->flags & RY_TYPE_IN_CELL) {
                if (length > 8 || !in.block_bytes(&cell->value, length))
                    damaged(65);
                bytes.data = &cell->value;
            } else {
                bytes.data = std::malloc(length);
                if (!bytes.data)
                    damaged(1);
                if (!in.block_bytes(bytes.data, length)) {
                    std::free(bytes.data);
                    damaged(65);
                }
                bool valid = true;
                if (type == ry_type(RY_T_STR))
                    valid = static_cast<char*>(bytes.data)[length - 1] == 0;
                if (type == ry_type(RY_T_BLOCK)) {
                    // A block value is three little-endian words in 12 bytes. A first word of 0
                    // with a second of 0xFFFFFFFF is the empty block; otherwise the first word
                    // must be one of the heads collected from the code page.
                    auto* b = static_cast<uint8_t*>(bytes.data);
                    auto le = [b](int at) {
                        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                               uint32_t(b[at + 3]) << 24;
                    };
                    // the empty block, or the head of a block of the code page
                    valid = length == 12 && ((le(0) == 0 && le(4) == 0xFFFFFFFF) || is_head(le(0)));
                }
                if (!valid) {
                    std::free(bytes.data);
                    damaged(65);
                }
            }
            // On failure, the error code set by from_bytes wins, or 65 when none was set.
            if (!type->from_bytes || !type->from_bytes(&bytes, cell)) {
                if (!(type->flags & RY_TYPE_IN_CELL))
                    std::free(bytes.data);
                damaged(ry_state.error_code ? ry_state.error_code : 65);
            }
            // When from_bytes leaves bit 1 of bytes.flags set, the buffer is freed here; otherwise
            // it stays allocated.
            if (!(type->flags & RY_TYPE_IN_CELL) && (bytes.flags & 1))
                std::free(bytes.data);
            cell->type = type;
            // The cell becomes constant and loses RY_CELL_FREE only once its value is in place.
            cell->flags = uint8_t((cell->flags | RY_CELL_CONST) & ~RY_CELL_FREE);
        }
        k.end = k.begin + size_t(count) * sizeof(VALCELL);
        if (!in.checksum_matches())
            damaged(68);
        // every constant the code names holds a value
        for (uint32_t i : used_constants)
            if (i >= count || (reinterpret_cast<VALCELL*>(k.begin)[i].flags & RY_CELL_FREE))
                damaged(65);
    }

    void result_page()
    {
        ARRAY& r = ry_state.results;
        uint32_t count = page_header(RY_RESULT_TAG, r);
        r.current = r.begin;
        for (uint32_t i = 0; i < count; ++i) {
            // An empty name stands for a result of no type, as the writer puts it for untyped
            // cells.
            char name[40];
            if (!in.inverted(name, 32))
                damaged(65);
            auto* cell = reinterpret_cast<VALCELL*>(r.begin) + i;
            TYPDESC* type = nullptr;
            if (name[0] && !(type = typentry(name)))
                damaged(44);
            cell->type = type;
            cell->flags = RY_CELL_FREE | RY_CELL_RESULT;
            // r.end grows cell by cell, so the pool covers only the cells already typed.
            r.end = reinterpret_cast<char*>(cell + 1);
        }
        if (!in.checksum_matches())
            damaged(68);
        // Indices from the code page, including each block's last temporary, must lie within this
        // page.
        for (uint32_t i : used_results)
            if (i >= count)
                damaged(65);
    }
};

// When the file is missing, names_loaded becomes 0 and the pool keeps what it held.
void read_names(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        ry_state.names_loaded = 0;
        return;
    }
    ARRAY& names = ry_state.variable_names;
    char* slot = names.begin;
    char line[1026];
    // Reads one name per line until the file ends or the pool is full. Each slot is cleared and
    // the line is cut to RY_NAME_SLOT - 1 characters, so a zero always ends it.
    while (slot < names.limit && ry_read_line(f, line, sizeof line)) {
        std::memset(slot, 0, RY_NAME_SLOT);
        line[RY_NAME_SLOT - 1] = 0;
        std::strcpy(slot, line);
        slot += RY_NAME_SLOT;
    }
    std::fclose(f);
    // current and end both mark the slot after the last name.
    names.current = names.end = slot;
    ry_state.names_loaded = 1;
}

// Lines are matched, in pool order, to the string constants that are not free and have a value,
// the same selection ry_write_program_file makes. A missing file keeps the texts from the data
// page.
void read_texts(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return;
    char line[RY_STR_CAPACITY + 1];  // a longer line is cut: a text holds no more
    for (auto* c = reinterpret_cast<VALCELL*>(ry_state.constants.begin);
         c < reinterpret_cast<VALCELL*>(ry_state.constants.end); ++c) {
        if ((c->flags & RY_CELL_FREE) || c->type != ry_type(RY_T_STR) || !c->value.s)
            continue;
        // A file with fewer lines leaves the remaining texts as they were, and a failed allocation
        // stops the loop the same way.
        if (!ry_read_line(f, line, sizeof line))
            break;
        char* text = static_cast<char*>(std::malloc(std::strlen(line) + 1));
        if (!text)
            break;
        uint32_t n = ry_unescape(line, text);
        ry_str_value* v = c->value.s;
        // The old text is freed and the value points at the unescaped copy, with end and limit
        // placed n - 1 bytes from its start.
        std::free(v->begin);
        v->begin = v->position = text;
        v->end = v->limit = text + n - 1;
    }
    std::fclose(f);
}

} // namespace

// Returns 1 on success. It returns 0 with error_code 0 when the file cannot be opened, or with the
// damage code once the pools have been cleared.
int ry_read_program_file(char* path, char* source)
{
    ry_forget_plans();
    ry_state.error_code = 0;
    errno = 0;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    Reader r{RyFileReader{f}, source, source ? ry_source_length(source) : 0, nullptr, nullptr, nullptr, {}, {}, {}};
    try {
        // The order matters: the data page checks the constants and block heads the code page
        // collected, and the result page checks the result indices.
        r.code_page();
        r.data_page();
        r.result_page();
    } catch (const Damaged& d) {
        std::fclose(f);
        // All three pools and the code page are emptied on any damage, so no partial program
        // stays.
        ry_destroy_constants();
        ry_state.constants.end = ry_state.constants.begin;
        // the code page may hold a partial program: clear it so nothing runs
        ARRAY& code = ry_state.code_page;
        std::memset(code.begin, 0, size_t(code.limit - code.begin));
        code.current = code.begin;
        code.end = code.limit;
        ry_state.results.end = ry_state.results.begin;
        ry_state.error_code = d.code;
        return 0;
    }
    std::fclose(f);
    std::string fn = ry_side_file_name(path, ".fn");
    // A path without ".cp" yields itself, and then that side file is not read.
    if (fn != path)
        ry_read_operation_help(const_cast<char*>(fn.c_str()));
    std::string vn = ry_side_file_name(path, ".vn");
    if (vn != path)
        read_names(vn);
    // Texts are read last because they replace values of constants that the data page created.
    std::string st = ry_side_file_name(path, ".st");
    if (st != path)
        read_texts(st);
    return 1;
}
