/*
 * Converts between number text and values whatever the process locale is. Integer forms are parsed
 * by hand. Float text is checked by hand and converted with strtod_l, and formatting goes through
 * snprintf, both under one cached "C" locale.
 */
#include "numtext.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Created on the first call and kept for the life of the process.
locale_t c_locale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

constexpr double FLOAT_LIMIT = 3.40282356e38;

// The scale wraps to 0 after eight hexadecimal digits, so higher digits add nothing: 0x123456789
// gives 0x23456789. Binary text is rejected past 16 digits, and text with no digits gives 0.
bool parse_radix(const char* begin, const char* end, unsigned radix, unsigned max_digits, uint32_t* out)
{
    // From the last character back to the radix letter at index 1; the first
    // character is not examined.
    uint32_t value = 0;
    uint32_t scale = 1;
    unsigned digits = 0;
    for (const char* c = end - 1; c > begin + 1; --c) {
        unsigned d;
        if (*c >= '0' && *c <= '9')
            d = unsigned(*c - '0');
        else if (*c >= 'a' && *c <= 'z')
            d = unsigned(*c - 'a' + 10);
        else if (*c >= 'A' && *c <= 'Z')
            d = unsigned(*c - 'A' + 10);
        else
            return false;
        if (d >= radix)
            return false;
        if (++digits > max_digits) {
            if (max_digits < 32)
                return false;  // binary: at most 16 digits
            continue;          // hexadecimal wraps modulo 2^32
        }
        value += d * scale;
        scale *= radix;
    }
    *out = value;
    return true;
}

} // namespace

bool ry_parse_integer(const char* begin, const char* end, uint32_t* out)
{
    size_t n = size_t(end - begin);
    if (n >= 2 && (begin[1] == 'x' || begin[1] == 'X'))
        return parse_radix(begin, end, 16, 0xFFFFFFFF, out) || false;
    if (n >= 2 && (begin[1] == 'b' || begin[1] == 'B'))
        return parse_radix(begin, end, 2, 16, out);
    const char* c = begin;
    bool negative = false;
    if (c < end && (*c == '+' || *c == '-')) {
        negative = *c == '-';
        ++c;
    }
    // Like the C library's conversion through a 64-bit long: saturate there,
    // then keep the low 32 bits.
    uint64_t magnitude = 0;
    const uint64_t cap = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; c < end; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        uint64_t d = uint64_t(*c - '0');
        // Saturation happens before the 32-bit cut: 4294967297 leaves 1, -1 gives 0xFFFFFFFF, and
        // a positive decimal beyond INT64_MAX gives 0xFFFFFFFF.
        magnitude = magnitude > (cap - d) / 10 ? cap : magnitude * 10 + d;
    }
    *out = uint32_t(negative ? 0 - magnitude : magnitude);
    return true;
}

bool ry_parse_float(const char* begin, const char* end, double* out)
{
    bool dot = false, exponent = false;
    const char* stop = begin;
    // Checks the characters up to the first space. A sign is allowed only first or after e/E, and
    // one dot only before any exponent. So 1e3.5 fails, and text after a space is not examined.
    for (const char* c = begin; c < end && *c != ' '; ++c, stop = c) {
        char ch = *c;
        if (ch >= '0' && ch <= '9')
            continue;
        if ((ch == '+' || ch == '-') && (c == begin || c[-1] == 'e' || c[-1] == 'E'))
            continue;
        if (ch == '.' && !dot && !exponent) {
            dot = true;
            continue;
        }
        if ((ch == 'e' || ch == 'E') && !exponent) {
            exponent = true;
            continue;
        }
        return false;
    }
    char buffer[512];
    size_t n = size_t(stop - begin);
    if (n >= sizeof buffer)
        n = sizeof buffer - 1;
    std::memcpy(buffer, begin, n);
    buffer[n] = 0;
    // Under the "C" locale, strtod_l reads '.' as the decimal point. The result is then clamped,
    // so 1e39 becomes FLOAT_LIMIT.
    double v = strtod_l(buffer, nullptr, c_locale());
    if (v > FLOAT_LIMIT)
        v = FLOAT_LIMIT;
    if (v < -FLOAT_LIMIT)
        v = -FLOAT_LIMIT;
    *out = v;
    return true;
}

void ry_format_float(double value, int decimals, bool fixed, char* out, int size)
{
    // uselocale swaps only this thread's locale, and the previous one is restored after
    // formatting.
    locale_t previous = uselocale(c_locale());
    std::snprintf(out, size_t(size), fixed ? "%.*f" : "%.*E", decimals, value);
    uselocale(previous);
}
