// Locale-independent number text: the engine lives inside Qt programs,
// which set the process locale, so the C conversions run under "C" here.
#pragma once

#include <cstdint>

#include "ry/records.h"

// Reads an int or uint text into 32 bits; false when the text is no number.
bool ry_parse_integer(const char* begin, const char* end, uint32_t* out);
// Reads a float text, limited to the single-precision range; false when malformed.
bool ry_parse_float(const char* begin, const char* end, double* out);
// Formats like printf("%.*f") or ("%.*E") in the "C" locale.
void ry_format_float(double value, int decimals, bool fixed, char* out, int size);
