// Records shared by the Ry engine, its operation segments, the extension
// libraries, the source editor and the debugger. Field order is binding;
// widths are the natural C++ ones, so walk tables by element size or type.
#pragma once

#include <cstddef>
#include <cstdint>

struct TYPDESC;
struct FUNCDESC;
struct VALCELL;

// Table header. Readers walk begin..end.
struct ARRAY {
    char* begin;
    char* current;
    char* end;
    char* limit;
    uint32_t elsize;
    uint32_t reserved;
};

// Text value held by a str cell.
struct ry_str_value {
    uint8_t flags;  // bits 0-1: 1 views a text it does not own, 2 owns its buffer
    char* begin;
    char* end;      // one past the last character; *end == 0
    char* limit;    // last usable byte of the buffer; always 0
    char* position; // cursor inside begin..end
};
enum : uint8_t { RY_STR_VIEW = 0x01, RY_STR_OWNED = 0x02, RY_STR_OWNERSHIP = 0x03 };

// The 8 value bytes of a cell or a named literal.
union RyValue {
    int32_t i;
    uint32_t u;
    double f;
    void* p;
    ry_str_value* s;
    ARRAY* a;
    uintptr_t* code;
    uint8_t bytes[8];
};

struct VALCELL {
    RyValue value;
    TYPDESC* type;
    uint8_t flags;
    uint8_t reserved[7];
};

enum : uint8_t {
    RY_CELL_FREE = 0x01,
    RY_CELL_BLOCK = 0x02,
    RY_CELL_CONST = 0x04,
    RY_CELL_RESULT = 0x08,  // on a block constant while compiling: body not compiled yet
    RY_CELL_ARRAY = 0x10,
    RY_CELL_ELEMENT = 0x20,
    RY_CELL_HIDDEN_BLOCK = 0x40,
};

// A type named by text as stored in a segment, replaced in place by its
// record when the segment is registered.
union RyTypeRef {
    const char* name;
    TYPDESC* type;
};

// Every operation, built-in or from a library: nonzero = success,
// 0 = failure with the code in the engine's error slot.
using RyOperation = int (*)(void* reference, void** parameters, uint32_t count);

struct PARDESC {
    union {
        const char* name;   // single type name (bits 5-15 of flags zero)
        RyTypeRef* list;    // that many names, no terminator
        TYPDESC* type;      // after registration
    } type;
    uint32_t flags;         // bit 0 variable only; bits 2-3 array use; bits 5-15 list length
    uint32_t reserved;
    char* display_name;
    char* description;
};
enum : uint32_t {
    RY_PAR_VARIABLE = 0x01,
    RY_PAR_ARRAY_MASK = 0x0C,
    RY_PAR_ARRAY_ALLOWED = 0x04,
    RY_PAR_ARRAY_ONLY = 0x08,
};
inline uint32_t ry_pardesc_list_length(const PARDESC& p) { return (p.flags >> 5) & 0x7FF; }

struct FUNCDESC {
    const char* name;
    RyOperation function;
    RyTypeRef return_type;  // 0 = no fixed type
    uint32_t minimum;
    uint32_t maximum;
    PARDESC* parameters;
    uint8_t flags;
    uint8_t reserved[3];
    char* display_name;
    char* description;
};
enum : uint8_t {
    RY_OP_TYPE = 0x01,
    RY_OP_VALUE = 0x02,
    RY_OP_INFIX = 0x04,
    RY_OP_VARCOUNT = 0x08,
    RY_OP_TIED = 0x10,
    RY_OP_CONTEXT_TYPE = 0x40,
    RY_OP_DROPPABLE = 0x80,
};

struct FUNCSEG {
    const char* name;
    FUNCDESC* entries;
    uint32_t count;
    uint32_t registered;
};

// Byte form of a value in a program file.
struct RyBytes {
    void* data;
    uint32_t length;
    uint8_t flags;  // bit 0: the caller frees data after use
};

using RyCellSlot = int (*)(void* ignored, VALCELL** cell, int count);
using RyAssignSlot = int (*)(VALCELL* destination, VALCELL* source, int count);
using RyCompareSlot = int (*)(VALCELL* a, VALCELL* b, int mode);
using RyToTextSlot = int (*)(ry_str_value* out, VALCELL* cell);
using RyFromTextSlot = int (*)(ry_str_value* in, VALCELL* cell);
using RyBytesSlot = int (*)(RyBytes* bytes, VALCELL* cell);
using RyConverter = int (*)(VALCELL* source, VALCELL* destination);

struct RyConverterPair {
    const char* type_name;
    RyConverter converter;  // null ends the list
};

struct TYPDESC {
    const char* name;
    RyCellSlot create;
    RyCellSlot reset;
    RyAssignSlot assign;
    RyCompareSlot compare;
    RyCellSlot destroy;
    RyToTextSlot to_text;
    RyFromTextSlot from_text;
    RyBytesSlot to_bytes;
    RyBytesSlot from_bytes;
    RyConverterPair* converters_out;
    RyConverterPair* converters_in;
    uint32_t first_literal;
    uint32_t group_size;
    uint8_t flags;  // bit 0: value held in the cell
    uint8_t reserved[3];
    FUNCDESC* conversion_operation;
};
enum : uint8_t { RY_TYPE_IN_CELL = 0x01 };

struct LITDESC {
    char* name;
    char* second_name;
    RyValue value;
    const char* type_name;  // built-in block only
    TYPDESC* type;
};

// One record in the code page: four slots, then the parameter slots.
struct OPERHEADER {
    const char* location;
    RyOperation function;
    uintptr_t count;
    void* reference;
};
inline void** ry_record_parameters(OPERHEADER* r) { return reinterpret_cast<void**>(r + 1); }

// The code page has one pointer-sized slot per code word.
using RyWord = uintptr_t;
constexpr RyWord RY_MARKER = ~RyWord(0);  // end of block, array-declaration marker
inline void* const RY_MARKER_PTR = reinterpret_cast<void*>(RY_MARKER);

static_assert(sizeof(RyValue) == 8);
static_assert(sizeof(VALCELL) == 8 + 2 * sizeof(void*) || sizeof(VALCELL) == 24);
static_assert(offsetof(VALCELL, type) == 8);
static_assert(sizeof(OPERHEADER) == 4 * sizeof(RyWord));
static_assert(sizeof(RyWord) == sizeof(void*));
static_assert(offsetof(FUNCDESC, function) == sizeof(void*));
