/*
 * Holds the engine's single global state and the text helpers built around it. Output goes to a
 * callback kept in that state. Formatting runs vsnprintf in the "C" locale into a fixed buffer and
 * then hands the text to that callback. The file also writes 32-bit numbers as text in any radix
 * from 2 to 36, checks source file names for the ".ry" extension, and measures source text.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <locale.h>

#include "ry/engine.h"

RyEngineState ry_state;

void ry_print(const char* text)
{
    if (ry_state.output_callback && text)
        ry_state.output_callback(text);
}

std::string ry_vformat(const char* format, va_list args)
{
    // numbers are formatted in the "C" locale whatever the program set
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // uselocale changes only the calling thread's locale, so restoring the previous one leaves
    // other threads and the program's own setting as they were.
    locale_t previous = uselocale(c_locale);
    // Output longer than 4095 characters is cut off.
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    uselocale(previous);
    return buffer;
}

std::string ry_format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = ry_vformat(format, args);
    va_end(args);
    return text;
}

void ry_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = ry_vformat(format, args);
    va_end(args);
    ry_print(text.c_str());
}

const char* ry_find_extension(const char* path, const char* extension)
{
    const char* slash = std::strrchr(path, '/');
    // Only the last path component is searched. The extension may sit anywhere in it, not only at
    // the end: "a.ryz" matches.
    return std::strstr(slash ? slash + 1 : path, extension);
}

char* ry_check_source_name(char* name, const char* message)
{
    char* found = const_cast<char*>(ry_find_extension(name, ".ry"));
    if (!found) {
        if (message)
            ry_print(message);
        return nullptr;
    }
    // Cuts the name just after ".ry", so "prog.ry.bak" becomes "prog.ry"; the pointer returned is
    // at the dot.
    found[3] = 0;
    return found;
}

void ry_free_block_and_holder(void** holder)
{
    if (!holder)
        return;
    std::free(*holder);
    std::free(holder);
}

// Digits are collected least significant first, at most 32 for radix 2, then written out reversed.
// With a width, exactly that many characters are written: leading zeros pad the number, and higher
// digits that do not fit are dropped, so 0x1ab in radix 16 with width 2 gives "ab".
static char* unsigned_to_text(uint32_t value, char* out, unsigned radix, unsigned width)
{
    if (radix < 2 || radix > 36)
        radix = 10;
    // With the width capped, out needs at most 1025 bytes.
    if (width > 1024)
        width = 1024;
    char digits[40];
    int n = 0;
    do {
        unsigned d = value % radix;
        digits[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
        value /= radix;
    } while (value);
    char* p = out;
    if (width) {
        for (unsigned i = width; i > 0; --i)
            *p++ = i <= unsigned(n) ? digits[i - 1] : '0';
    } else {
        while (n)
            *p++ = digits[--n];
    }
    *p = 0;
    return out;
}

char* ry_uint_to_text(uint32_t value, char* out, unsigned radix, unsigned width)
{
    return unsigned_to_text(value, out, radix, width);
}

char* ry_int_to_text(int32_t value, char* out, unsigned radix, unsigned width)
{
    if (radix == 10 && value < 0) {
        out[0] = '-';
        // 0u - uint32_t(value) gives the magnitude even for INT32_MIN, where negating the int
        // would overflow. The width counts only the digits after the sign. Other radixes print the
        // two's-complement bits, so -1 in radix 16 is "ffffffff".
        unsigned_to_text(0u - uint32_t(value), out + 1, radix, width);
        return out;
    }
    return unsigned_to_text(uint32_t(value), out, radix, width);
}

size_t ry_source_length(const char* text)
{
    size_t n = 0;
    // Counting stops at the first NUL or byte 26, whichever comes first.
    while (text[n] && text[n] != 26)
        ++n;
    return n;
}
