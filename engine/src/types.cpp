// The six built-in types: slots, converters, text and byte forms.
#include <cmath>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "numtext.h"
#include "ry/engine.h"
#include "ry/text.h"
#include "types.h"

// The code every block cell without code points to: a head word of 0 followed directly by the end
// marker, laid out like an assembled block with no records.
uintptr_t ry_empty_block[2] = {0, RY_MARKER};

namespace {

// Stores the error code in ry_state.error_code and returns 0, the failure result of every slot
// here, so slots can end with one return.
int fail(int code)
{
    ry_state.error_code = code;
    return 0;
}

// --- str ---

// Text values of destroyed cells, handed to the next create: loops create
// and destroy their text temporaries on every pass, and a 1025-byte
// allocation and release each time would cost more than the operations.
class TextValueCache {
public:
    // Reuses a cached value when there is one, clearing its whole buffer and resetting its
    // pointers and flags so it matches a fresh ry_str_new. When the cache is empty it allocates
    // instead, which may return null.
    ry_str_value* take()
    {
        if (count_ == 0)
            return ry_str_new(RY_STR_CAPACITY);
        ry_str_value* v = values_[--count_];
        std::memset(v->begin, 0, RY_STR_CAPACITY + 1);  // as fresh as a new one
        v->flags = RY_STR_OWNED;
        v->end = v->position = v->begin;
        v->limit = v->begin + RY_STR_CAPACITY;
        return v;
    }
    // false when the value is not one of ours or the cache is full
    bool keep(ry_str_value* v)
    {
        // Takes back only owned values of the standard capacity; for a view or a resized buffer
        // this returns false and str_destroy frees it instead.
        if (count_ == KEPT || (v->flags & RY_STR_OWNERSHIP) != RY_STR_OWNED ||
            v->limit != v->begin + RY_STR_CAPACITY)
            return false;
        values_[count_++] = v;
        return true;
    }
    ~TextValueCache()
    {
        while (count_)
            ry_str_free(values_[--count_]);
    }

private:
    // Caps how many released values are held at once.
    static constexpr int KEPT = 64;
    ry_str_value* values_[KEPT];
    // Entries values_[0] up to values_[count_ - 1] are cached values; the rest are unused.
    int count_ = 0;
};

// A static object, so its destructor frees the cached values at program exit.
TextValueCache text_values;

// The cell must be free, so a live text value is never overwritten and lost.
int str_create(void*, VALCELL** cellp, int)
{
    VALCELL* cell = *cellp;
    if (!(cell->flags & RY_CELL_FREE))
        return fail(71);
    ry_str_value* v = text_values.take();
    if (!v)
        return fail(1);
    cell->value.s = v;
    cell->type = ry_type(RY_T_STR);
    cell->flags &= ~RY_CELL_FREE;
    // On success this slot also clears error_code, which the other slots leave as it was.
    ry_state.error_code = 0;
    return 1;
}

// Empties the text in place; the buffer stays with the cell.
int str_reset(void*, VALCELL** cellp, int)
{
    ry_str_value* v = (*cellp)->value.s;
    if (!v)
        return fail(60);
    v->end = v->position = v->begin;
    *v->begin = 0;
    return 1;
}

// Returns the value to the cache when keep accepts it and frees it otherwise. Either way the cell
// is left free with a null value, so a second destroy fails.
int str_destroy(void*, VALCELL** cellp, int)
{
    VALCELL* cell = *cellp;
    if (cell->flags & RY_CELL_FREE)
        return fail(72);
    ry_str_value* v = cell->value.s;
    if (v && !text_values.keep(v)) {
        // a view of a text the engine does not own must not be freed
        if ((v->flags & RY_STR_OWNERSHIP) != RY_STR_VIEW)
            std::free(v->begin);
        // The value record itself is freed whether or not its buffer was.
        std::free(v);
    }
    cell->value.s = nullptr;
    cell->flags |= RY_CELL_FREE;
    return 1;
}

// Copies the contents; the destination keeps its own buffer.
int str_assign(VALCELL* destination, VALCELL* source, int)
{
    if (!destination->value.s || !source->value.s)
        return fail(60);
    ry_str_copy(destination->value.s, source->value.s);
    return 1;
}

// A text variable whose declaration has not run yet (a nested block can name
// variables its enclosing block declares after it) compares as the empty text.
const ry_str_value* text_or_empty(const ry_str_value* v)
{
    // Static, so the returned view never needs freeing and is never written to here.
    static char nothing[1] = {0};
    static const ry_str_value empty{RY_STR_VIEW, nothing, nothing, nothing, nothing};
    return v ? v : &empty;
}

// A null value counts as empty text, so two undeclared text variables compare as two empty texts.
int str_compare(VALCELL* a, VALCELL* b, int)
{
    return ry_str_compare(text_or_empty(a->value.s), text_or_empty(b->value.s));
}

int str_to_text(ry_str_value* out, VALCELL* cell)
{
    if (!cell->value.s)
        return fail(60);
    ry_escape(out, cell->value.s);
    return 1;
}

int str_from_text(ry_str_value* in, VALCELL* cell)
{
    if (!cell->value.s)
        return fail(60);
    ry_str_copy(cell->value.s, in);
    return 1;
}

// The bytes point into the value's own buffer with no copy, and the length counts the terminating
// zero, so "ab" gives 3 bytes.
int str_to_bytes(RyBytes* bytes, VALCELL* cell)
{
    ry_str_value* v = cell->value.s;
    bytes->data = v->begin;
    bytes->length = ry_str_length(v) + 1;
    bytes->flags &= ~1;
    return 1;
}

// Builds a value that points straight at the given bytes with no copy; end stops before the last
// byte, so 3 bytes "ab" and a zero end at that zero.
int str_from_bytes(RyBytes* bytes, VALCELL* cell)
{
    auto* v = static_cast<ry_str_value*>(std::calloc(1, sizeof(ry_str_value)));
    if (!v)
        return fail(1);
    char* data = static_cast<char*>(bytes->data);
    v->begin = v->position = data;
    v->end = v->limit = data + bytes->length - 1;
    cell->value.s = v;
    cell->type = ry_type(RY_T_STR);
    bytes->flags &= ~1;
    return 1;
}

// --- block ---

int block_create(void*, VALCELL** cellp, int)
{
    VALCELL* cell = *cellp;
    // Marks the cell as a visible block and points it at the empty block, whatever it held before.
    cell->flags = uint8_t((cell->flags & ~(RY_CELL_FREE | RY_CELL_HIDDEN_BLOCK)) | RY_CELL_BLOCK);
    cell->type = ry_type(RY_T_BLOCK);
    cell->value.code = ry_empty_block;
    return 1;
}

int block_reset(void*, VALCELL** cellp, int)
{
    (*cellp)->value.code = ry_empty_block;
    return 1;
}

int block_destroy(void*, VALCELL** cellp, int)
{
    VALCELL* cell = *cellp;
    if (cell->flags & RY_CELL_FREE)
        return fail(72);
    // Sets free and clears the block flag in a single store.
    cell->flags = uint8_t((cell->flags | RY_CELL_FREE) & ~RY_CELL_BLOCK);
    cell->value.code = ry_empty_block;
    return 1;
}

int block_assign(VALCELL* destination, VALCELL* source, int)
{
    // Both cells then share one code pointer; the code itself is not copied.
    destination->value.code = source->value.code;
    return 1;
}

// One static buffer shared by every block_to_bytes call, so each call's data lasts only until the
// next.
uint32_t block_bytes[3];

int block_to_bytes(RyBytes* bytes, VALCELL* cell)
{
    uintptr_t* code = cell->value.code;
    if (code == ry_empty_block || !code) {
        block_bytes[0] = 0;
        block_bytes[1] = 0xFFFFFFFF;
    } else {
        // The offset is counted in uintptr_t words from the start of the code page, not in bytes:
        // code at page + 5 words stores 5.
        block_bytes[0] = uint32_t(code - reinterpret_cast<uintptr_t*>(ry_state.code_page.begin));
        block_bytes[1] = 0;
    }
    // The third word carries only the hidden flag.
    block_bytes[2] = (cell->flags & RY_CELL_HIDDEN_BLOCK) ? 1 : 0;
    bytes->data = block_bytes;
    bytes->length = sizeof block_bytes;
    bytes->flags &= ~1;
    return 1;
}

// Reads little-endian whatever the host's byte order, and one byte at a time, so p needs no
// alignment.
uint32_t read_le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int block_from_bytes(RyBytes* bytes, VALCELL* cell)
{
    // Exactly three 32-bit words, as block_to_bytes writes them.
    if (bytes->length != 12)
        return fail(65);
    auto* p = static_cast<const uint8_t*>(bytes->data);
    uint32_t w0 = read_le32(p), w1 = read_le32(p + 4), w2 = read_le32(p + 8);
    auto* page = reinterpret_cast<uintptr_t*>(ry_state.code_page.begin);
    auto* page_end = reinterpret_cast<uintptr_t*>(ry_state.code_page.limit);
    // Only the exact pair (0, 0xFFFFFFFF) restores the empty block; with any other second word, w0
    // is taken as an offset.
    if (w0 == 0 && w1 == 0xFFFFFFFF) {
        cell->value.code = ry_empty_block;
    } else {
        // The offset must land inside the code page, or the cell is left unchanged and the call
        // fails.
        if (page + w0 >= page_end)
            return fail(65);
        cell->value.code = page + w0;
    }
    cell->flags |= RY_CELL_BLOCK;
    if (w2 & 1)
        cell->flags |= RY_CELL_HIDDEN_BLOCK;
    else
        cell->flags &= ~RY_CELL_HIDDEN_BLOCK;
    cell->type = ry_type(RY_T_BLOCK);
    // This sets bit 0 of the flags, where every other to_bytes and from_bytes slot here clears it.
    bytes->flags |= 1;
    return 1;
}

// --- values held in the cell ---

template <int Index>
int zero_create(void*, VALCELL** cellp, int)
{
    // Serves as both create and reset for the in-cell types. It zeroes the whole value union, so
    // an 8-byte float and a 4-byte integer both start at 0.
    VALCELL* cell = *cellp;
    std::memset(&cell->value, 0, sizeof cell->value);
    cell->type = ry_type(Index);
    cell->flags &= ~RY_CELL_FREE;
    return 1;
}

int plain_destroy(void*, VALCELL** cellp, int)
{
    // The value lives in the cell, so there is nothing to free; only the free flag changes.
    VALCELL* cell = *cellp;
    if (cell->flags & RY_CELL_FREE)
        return fail(72);
    cell->flags |= RY_CELL_FREE;
    return 1;
}

int assign4(VALCELL* destination, VALCELL* source, int)
{
    // The 4-byte types copy the u member and float copies the 8-byte f member, so each copy moves
    // exactly the width its type uses.
    destination->value.u = source->value.u;
    return 1;
}

int assign8(VALCELL* destination, VALCELL* source, int)
{
    destination->value.f = source->value.f;
    return 1;
}

int bool_compare(VALCELL* a, VALCELL* b, int)
{
    // Bool values are equal or not; 2 means they differ without an order.
    return a->value.u == b->value.u ? 0 : 2;
}

int int_compare(VALCELL* a, VALCELL* b, int)
{
    return a->value.i < b->value.i ? -1 : a->value.i > b->value.i ? 1 : 0;
}

int uint_compare(VALCELL* a, VALCELL* b, int)
{
    return a->value.u < b->value.u ? -1 : a->value.u > b->value.u ? 1 : 0;
}

int float_compare(VALCELL* a, VALCELL* b, int)
{
    double x = a->value.f, y = b->value.f;
    // NaN is unordered with everything, itself included, and gives 2 as unequal bools do.
    if (std::isnan(x) || std::isnan(y))
        return 2;
    return x < y ? -1 : x > y ? 1 : 0;
}

int write_text(ry_str_value* out, const char* text)
{
    ry_str_set_text(text, out);
    // Rewinds position so whoever reads the text next starts at its beginning.
    out->position = out->begin;
    return 1;
}

int int_to_text(ry_str_value* out, VALCELL* cell)
{
    // 16 bytes hold any 32-bit decimal with its sign: "-2147483648" is 11 characters plus the
    // terminator.
    char buffer[16];
    return write_text(out, ry_int_to_text(cell->value.i, buffer, 10, 0));
}

int uint_to_text(ry_str_value* out, VALCELL* cell)
{
    char buffer[16];
    return write_text(out, ry_uint_to_text(cell->value.u, buffer, 10, 0));
}

int float_to_text(ry_str_value* out, VALCELL* cell)
{
    // Values beyond this limit are clamped in the cell itself, so the stored value changes, not
    // only its printed form.
    constexpr double limit = 3.40282356e38;
    if (cell->value.f > limit)
        cell->value.f = limit;
    if (cell->value.f < -limit)
        cell->value.f = -limit;
    int p = ry_state.float_precision;
    // Precision 0 or below means 7 decimals and above 9 means 9: 12 gives 9, -1 gives 7 and 4
    // gives 4.
    int decimals = p <= 0 ? 7 : p >= 9 ? 9 : p;
    // Rounding to single precision makes the printed digits those of a float, not of the stored
    // double.
    double rounded = static_cast<double>(static_cast<float>(cell->value.f));
    char buffer[128];
    ry_format_float(rounded, decimals, ry_state.float_fixed != 0, buffer, sizeof buffer);
    return write_text(out, buffer);
}

int bool_to_text(ry_str_value* out, VALCELL* cell)
{
    TYPDESC* type = cell->type;
    uint32_t length = ry_array_length(&ry_state.literal_table);
    auto* literals = reinterpret_cast<LITDESC*>(ry_state.literal_table.begin);
    // Searches the type's group_size literals from first_literal for one whose value matches, and
    // prints its second name when it has one. An index past the literal table ends the search, and
    // no match fails.
    for (uint32_t i = 0; type && i < type->group_size; ++i) {
        uint32_t index = type->first_literal + i;
        if (index >= length)
            break;
        if (literals[index].value.u == cell->value.u)
            return write_text(out, literals[index].second_name ? literals[index].second_name : literals[index].name);
    }
    return fail(39);
}

int integer_from_text(ry_str_value* in, VALCELL* cell)
{
    // Serves both int and uint: the parsed 32-bit value goes into u either way.
    in->position = in->begin;
    uint32_t value;
    if (!ry_parse_integer(in->begin, in->end, &value))
        return fail(5);
    cell->value.u = value;
    return 1;
}

int float_from_text(ry_str_value* in, VALCELL* cell)
{
    double value;
    if (!ry_parse_float(in->begin, in->end, &value))
        return fail(5);
    cell->value.f = value;
    return 1;
}

int bytes4(RyBytes* bytes, VALCELL* cell)
{
    // The bytes point into the cell's own value, not a copy, so they change when the cell does.
    bytes->data = &cell->value;
    bytes->length = 4;
    bytes->flags &= ~1;
    return 1;
}

int bytes8(RyBytes* bytes, VALCELL* cell)
{
    bytes->data = &cell->value;
    bytes->length = 8;
    bytes->flags &= ~1;
    return 1;
}

int bytes_nothing(RyBytes* bytes, VALCELL*)
{
    // The from_bytes slot of the in-cell types: it leaves the cell untouched and only clears bit
    // 0.
    bytes->flags &= ~1;
    return 1;
}

// --- converters ---

int into_text(VALCELL* source, VALCELL* destination)
{
    if (!destination->value.s)
        return fail(60);
    // Writes the source's text form into the destination's existing text buffer.
    return source->type->to_text(destination->value.s, source);
}

int from_text(VALCELL* source, VALCELL* destination)
{
    if (!source->value.s)
        return fail(60);
    // The copied header lets the destination's from_text move position without moving the
    // source's.
    ry_str_value view = *source->value.s;  // the source stays untouched
    return destination->type->from_text(&view, destination);
}

int to_bool(VALCELL* source, VALCELL* destination)
{
    destination->value.u = source->value.u != 0;
    return 1;
}

int float_to_bool(VALCELL* source, VALCELL* destination)
{
    destination->value.u = source->value.f != 0.0;
    return 1;
}

int bool_to_integer(VALCELL* source, VALCELL* destination)
{
    destination->value.u = source->value.u != 0;
    return 1;
}

int bool_to_float(VALCELL* source, VALCELL* destination)
{
    destination->value.f = source->value.u != 0 ? 1.0 : 0.0;
    return 1;
}

int int_to_uint(VALCELL* source, VALCELL* destination)
{
    // Negative values clamp to 0: -5 becomes 0.
    destination->value.u = source->value.i < 0 ? 0 : uint32_t(source->value.i);
    return 1;
}

int int_to_float(VALCELL* source, VALCELL* destination)
{
    destination->value.f = source->value.i;
    return 1;
}

int uint_to_int(VALCELL* source, VALCELL* destination)
{
    // Values above INT32_MAX clamp to it: 3000000000 becomes 2147483647.
    destination->value.i = source->value.u > 2147483647u ? 2147483647 : int32_t(source->value.u);
    return 1;
}

int uint_to_float(VALCELL* source, VALCELL* destination)
{
    destination->value.f = source->value.u;
    return 1;
}

// Truncation toward zero; a value out of range (NaN included) gives the
// integer's minimum. The processor's truncating conversion does exactly
// that in one instruction, where the portable form calls trunc and compares.
int32_t truncate_to_int32(double x)
{
#if defined(__SSE2__)
    return _mm_cvttsd_si32(_mm_set_sd(x));
#else
    double v = std::trunc(x);
    return (std::isnan(v) || v < -2147483648.0 || v > 2147483647.0) ? INT32_MIN : int32_t(v);
#endif
}

int64_t truncate_to_int64(double x)
{
#if defined(__SSE2__) && defined(__x86_64__)
    return _mm_cvttsd_si64(_mm_set_sd(x));
#else
    double v = std::trunc(x);
    return (std::isnan(v) || v < -9223372036854775808.0 || v >= 9223372036854775808.0) ? INT64_MIN : int64_t(v);
#endif
}

int float_to_int(VALCELL* source, VALCELL* destination)
{
    // Truncates toward zero: 3.9 gives 3, -3.9 gives -3, and 1e10 gives INT32_MIN.
    destination->value.i = truncate_to_int32(source->value.f);
    return 1;
}

// The 64-bit step keeps 4294967295.0 whole, and -1.0 becomes int64 -1, whose low 32 bits give
// 4294967295.
int float_to_uint(VALCELL* source, VALCELL* destination)
{
    // Through a 64-bit integer; out of its range the conversion yields its
    // minimum, whose low 32 bits are 0.
    destination->value.u = uint32_t(uint64_t(truncate_to_int64(source->value.f)));
    return 1;
}

// Each table ends with a null pair. A str converts out only to the three number types, all through
// from_text; none lists no converters.
RyConverterPair str_out[] = {{"int", from_text}, {"uint", from_text}, {"float", from_text}, {nullptr, nullptr}};
RyConverterPair none[] = {{nullptr, nullptr}};
RyConverterPair bool_out[] = {
    {"str", into_text}, {"int", bool_to_integer}, {"uint", bool_to_integer}, {"float", bool_to_float}, {nullptr, nullptr}};
RyConverterPair int_out[] = {
    {"str", into_text}, {"bool", to_bool}, {"uint", int_to_uint}, {"float", int_to_float}, {nullptr, nullptr}};
RyConverterPair uint_out[] = {
    {"str", into_text}, {"bool", to_bool}, {"int", uint_to_int}, {"float", uint_to_float}, {nullptr, nullptr}};
RyConverterPair float_out[] = {
    {"str", into_text}, {"bool", float_to_bool}, {"int", float_to_int}, {"uint", float_to_uint}, {nullptr, nullptr}};

} // namespace

int ry_value_from_literal(ry_str_value* text, VALCELL* cell)
{
    // The whole text must name a literal of the cell's own type. A miss returns 0 without setting
    // error_code, unlike fail.
    LITDESC* literal = ry_find_literal(text->begin);
    if (!literal || literal->type != cell->type)
        return 0;
    cell->value = literal->value;
    return 1;
}

// Block has no compare, to_text or from_text slot. Bool is the only record with group size 2,
// which bounds bool_to_text's literal search, and the four value types carry RY_TYPE_IN_CELL.
const TYPDESC ry_builtin_types[RY_BUILTIN_TYPES] = {
    {"str", str_create, str_reset, str_assign, str_compare, str_destroy, str_to_text, str_from_text, str_to_bytes,
     str_from_bytes, str_out, none, 0, 0, 0, {}, nullptr},
    {"block", block_create, block_reset, block_assign, nullptr, block_destroy, nullptr, nullptr, block_to_bytes,
     block_from_bytes, none, none, 0, 0, 0, {}, nullptr},
    {"bool", zero_create<RY_T_BOOL>, zero_create<RY_T_BOOL>, assign4, bool_compare, plain_destroy, bool_to_text,
     ry_value_from_literal, bytes4, bytes_nothing, bool_out, none, 0, 2, RY_TYPE_IN_CELL, {}, nullptr},
    {"int", zero_create<RY_T_INT>, zero_create<RY_T_INT>, assign4, int_compare, plain_destroy, int_to_text,
     integer_from_text, bytes4, bytes_nothing, int_out, none, 0, 0, RY_TYPE_IN_CELL, {}, nullptr},
    {"uint", zero_create<RY_T_UINT>, zero_create<RY_T_UINT>, assign4, uint_compare, plain_destroy, uint_to_text,
     integer_from_text, bytes4, bytes_nothing, uint_out, none, 0, 0, RY_TYPE_IN_CELL, {}, nullptr},
    {"float", zero_create<RY_T_FLOAT>, zero_create<RY_T_FLOAT>, assign8, float_compare, plain_destroy, float_to_text,
     float_from_text, bytes8, bytes_nothing, float_out, none, 0, 0, RY_TYPE_IN_CELL, {}, nullptr},
};

void ry_set_float_style(int precision, int fixed)
{
    // The precision is always stored; a fixed value of -1 leaves the fixed style as it was.
    ry_state.float_precision = precision;
    if (fixed != -1)
        ry_state.float_fixed = fixed;
}

bool ry_is_str(const VALCELL* cell)
{
    // A null cell is simply not a str.
    return cell && cell->type == ry_type(RY_T_STR);
}
