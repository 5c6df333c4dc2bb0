/*
 * Implements the engine's text values. Each ry_str_value is a buffer described by begin, end,
 * limit and a position cursor. A value either owns a calloc'd buffer (ry_str_new, freed by
 * ry_str_free) or views text it was given (ry_str_from_cstring, ry_str_attach). No editing routine
 * grows a buffer: each one clips at limit and writes a NUL at the new end, so text beyond capacity
 * is dropped without notice. Insertion works at position and moves position forward. The word
 * routines scan from position using pairs of character ranges, and the escape routines turn
 * control and special characters into backslash sequences and back.
 */
#include <cstdlib>
#include <cstring>

#include "ry/text.h"

// Inclusive ranges read two characters at a time: digits, upper-case letters, lower-case letters.
const char ry_default_word_chars[] = "09AZaz";

ry_str_value* ry_str_new(uint32_t capacity)
{
    // A capacity of 0 means 1024. The buffer gets one byte more than the capacity, so limit points
    // at a spare byte and writing the terminator at end is always in bounds. calloc zeroes the
    // buffer, so the new value holds empty text.
    if (capacity == 0)
        capacity = 1024;
    auto* v = static_cast<ry_str_value*>(std::calloc(1, sizeof(ry_str_value)));
    if (!v)
        return nullptr;
    char* buffer = static_cast<char*>(std::calloc(capacity + 1, 1));
    if (!buffer) {
        std::free(v);
        return nullptr;
    }
    v->flags = RY_STR_OWNED;
    v->begin = v->end = v->position = buffer;
    v->limit = buffer + capacity;
    return v;
}

void ry_str_free(ry_str_value* value)
{
    // Only values flagged as owned are freed; views and attached buffers belong to whoever made
    // them.
    if (!value || (value->flags & RY_STR_OWNERSHIP) != RY_STR_OWNED)
        return;
    std::free(value->begin);
    std::free(value);
}

void ry_str_from_cstring(const char* text, ry_str_value* value)
{
    char* t = const_cast<char*>(text);
    value->begin = value->position = t;
    value->end = value->limit = t + std::strlen(t);
    // A view's limit equals its end, so any edit that adds characters finds no room. Only the
    // ownership bits of flags change.
    value->flags = (value->flags & ~RY_STR_OWNERSHIP) | RY_STR_VIEW;
}

void ry_str_attach(char* buffer, ry_str_value* value, uint32_t n)
{
    value->begin = value->position = buffer;
    // n counts the terminator, so limit is one byte before the buffer's last, e.g. n = 16 gives 15
    // characters. end is set to limit, so the whole buffer counts as text. flags are not touched.
    value->end = value->limit = buffer + (n ? n - 1 : 0);
}

void ry_str_set_text(const char* text, ry_str_value* value)
{
    size_t n = std::strlen(text);
    // Text longer than the capacity is cut, e.g. 20 characters into capacity 15 keeps the first
    // 15. memmove lets text lie inside the value's own buffer.
    size_t cap = ry_str_capacity(value);
    if (n > cap)
        n = cap;
    std::memmove(value->begin, text, n);
    value->end = value->begin + n;
    *value->end = 0;
    if (value->position > value->end)
        value->position = value->end;
}

void ry_str_copy(ry_str_value* target, const ry_str_value* source)
{
    size_t n = ry_str_length(source);
    size_t cap = ry_str_capacity(target);
    if (n > cap)
        n = cap;
    std::memmove(target->begin, source->begin, n);
    target->end = target->begin + n;
    *target->end = 0;
    // The cursor keeps its offset from the source's begin, clamped to the copied length.
    size_t offset = size_t(source->position - source->begin);
    target->position = target->begin + (offset < n ? offset : n);
}

// With make_room, everything from position moves one byte right, leaving a gap at position for the
// caller to fill; nothing happens when the buffer is full. Without it, the character at position
// is removed. Position itself never moves here.
void ry_str_shift(ry_str_value* value, int make_room)
{
    char* p = value->position;
    if (make_room) {
        if (value->end >= value->limit)
            return;
        std::memmove(p + 1, p, size_t(value->end - p));
        ++value->end;
        *value->end = 0;
    } else {
        if (p >= value->end)
            return;
        std::memmove(p, p + 1, size_t(value->end - p - 1));
        --value->end;
        *value->end = 0;
    }
}

void ry_str_insert_text(const char* text, ry_str_value* value)
{
    // Each character goes in at position and position steps past it, so inserting "ab" at position
    // 0 of "cd" gives "abcd" with position 2. Insertion stops once the buffer is full.
    for (const char* c = text; *c && value->end < value->limit; ++c) {
        ry_str_shift(value, 1);
        *value->position++ = *c;
    }
}

void ry_str_insert_value(ry_str_value* target, ry_str_value* source)
{
    // The source is read from its own position to its end, not from begin.
    for (const char* c = source->position; c < source->end && target->end < target->limit; ++c) {
        ry_str_shift(target, 1);
        *target->position++ = *c;
    }
}

void ry_str_upper(ry_str_value* value)
{
    for (char* c = value->begin; c < value->end; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = char(*c - 'a' + 'A');
}

void ry_str_lower(ry_str_value* value)
{
    for (char* c = value->begin; c < value->end; ++c)
        if (*c >= 'A' && *c <= 'Z')
            *c = char(*c - 'A' + 'a');
}

// Bytes are compared as signed char, so bytes of 128 and above order before ASCII. When one text
// is a prefix of the other, the longer one is greater.
int ry_str_compare(const ry_str_value* a, const ry_str_value* b)
{
    const char* p = a->begin;
    const char* q = b->begin;
    for (; p < a->end && q < b->end; ++p, ++q) {
        auto x = static_cast<signed char>(*p);
        auto y = static_cast<signed char>(*q);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (p < a->end)
        return 1;
    if (q < b->end)
        return -1;
    return 0;
}

// An n at or past the length puts the cursor at end.
void ry_str_set_position(ry_str_value* value, uint32_t n)
{
    value->position = n < ry_str_length(value) ? value->begin + n : value->end;
}

static bool is_word_char(unsigned char c, const char* ranges)
{
    // Ranges are read in pairs; an odd trailing character is ignored and an empty string matches
    // nothing.
    for (const char* r = ranges; r[0] && r[1]; r += 2)
        if (c >= static_cast<unsigned char>(r[0]) && c <= static_cast<unsigned char>(r[1]))
            return true;
    return false;
}

// Copies the run of word characters starting at the source's position into target and stops at the
// first other character. The source's cursor is not moved (ry_str_skip_word does that). A source
// positioned on a non-word character gives an empty target.
void ry_str_next_word(const ry_str_value* source, ry_str_value* target, const char* word_chars)
{
    if (!word_chars)
        word_chars = ry_default_word_chars;
    char* out = target->begin;
    // Stopping at limit keeps the spare byte there for the terminator.
    for (const char* c = source->position; c < source->end && out < target->limit; ++c) {
        if (!is_word_char(static_cast<unsigned char>(*c), word_chars))
            break;
        *out++ = *c;
    }
    target->end = out;
    *out = 0;
    if (target->position > target->end)
        target->position = target->end;
}

// Non-word characters are skipped first, then the word itself, so repeated calls step through the
// words one at a time.
void ry_str_skip_word(ry_str_value* value, const char* word_chars)
{
    if (!word_chars)
        word_chars = ry_default_word_chars;
    char* p = value->position;
    while (p < value->end && !is_word_char(static_cast<unsigned char>(*p), word_chars))
        ++p;
    while (p < value->end && is_word_char(static_cast<unsigned char>(*p), word_chars))
        ++p;
    value->position = p;
}

void ry_escape(ry_str_value* target, const ry_str_value* source)
{
    char* out = target->begin;
    char* limit = target->limit;
    auto put = [&](char c) {
        if (out >= limit)
            return false;
        *out++ = c;
        return true;
    };
    for (const char* c = source->begin; c < source->end; ++c) {
        auto ch = static_cast<unsigned char>(*c);
        const char* simple = nullptr;
        // Control characters that have a letter escape get it. The listed punctuation gets a
        // backslash in front. Other bytes below 32 become a backslash and their decimal code, e.g.
        // byte 27 becomes "\27" and byte 0 becomes "\0".
        switch (ch) {
        case '\b': simple = "\\b"; break;
        case '\t': simple = "\\t"; break;
        case '\n': simple = "\\n"; break;
        case '\v': simple = "\\v"; break;
        case '\f': simple = "\\f"; break;
        case '\r': simple = "\\r"; break;
        default: break;
        }
        char code[8];
        // The ch test keeps NUL out, because strchr would match the list's own terminator.
        if (!simple && std::strchr("()/;\\{}`", ch) && ch) {
            code[0] = '\\';
            code[1] = char(ch);
            code[2] = 0;
            simple = code;
        } else if (!simple && ch < 32) {
            code[0] = '\\';
            int n = 1;
            if (ch >= 10)
                code[n++] = char('0' + ch / 10);
            code[n++] = char('0' + ch % 10);
            code[n] = 0;
            simple = code;
        }
        bool ok = true;
        if (simple) {
            // a partial escape would change the text's meaning
            if (limit - out < static_cast<ptrdiff_t>(std::strlen(simple)))
                break;
            for (const char* s = simple; *s && ok; ++s)
                ok = put(*s);
        } else {
            ok = put(char(ch));
        }
        if (!ok)
            break;
    }
    // Output ends at the first character or escape that does not fit whole, and position is reset
    // to begin.
    target->end = out;
    *out = 0;
    target->position = target->begin;
}

// Letter escapes become control characters, a backslash and decimal digits become that byte, and
// any other escaped character stands for itself. A code of 0 writes the character '0', so "\0"
// gives "0". A lone backslash at the end is dropped. The output is never longer than the source,
// and the return value counts the terminator.
uint32_t ry_unescape(const char* source, char* target)
{
    char* out = target;
    for (const char* c = source; *c; ++c) {
        if (*c != '\\') {
            *out++ = *c;
            continue;
        }
        ++c;
        if (!*c)
            break;
        switch (*c) {
        case 'b': *out++ = '\b'; break;
        case 'f': *out++ = '\f'; break;
        case 'n': *out++ = '\n'; break;
        case 'r': *out++ = '\r'; break;
        case 't': *out++ = '\t'; break;
        case 'v': *out++ = '\v'; break;
        default:
            if (*c >= '0' && *c <= '9') {
                unsigned code = 0;
                while (*c >= '0' && *c <= '9') {
                    // Masking keeps the code within a byte, e.g. "\300" gives 300 & 255 = 44.
                    code = (code * 10 + unsigned(*c - '0')) & 0xFF;
                    ++c;
                }
                // Steps back so the outer loop's ++c lands on the first character after the
                // digits.
                --c;
                *out++ = code ? char(code) : '0';
            } else {
                *out++ = *c;
            }
        }
    }
    *out = 0;
    return uint32_t(out - target) + 1;
}

void ry_str_unescape(const char* text, ry_str_value* value)
{
    // The unescaped text is never longer than its input, so strlen + 1 bytes hold it. If
    // allocation fails, the value is left unchanged.
    char* scratch = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    if (!scratch)
        return;
    ry_unescape(text, scratch);
    ry_str_set_text(scratch, value);
    std::free(scratch);
}

void ry_strip_line_end(char* text)
{
    // Cuts at the first CR or LF wherever it occurs, not only at the end.
    text[std::strcspn(text, "\r\n")] = 0;
}
