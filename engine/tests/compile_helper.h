// Compiling source text in-process for the compiler and program-file tests.
#pragma once

#include <string>

#include "assembler.h"

namespace rytest {

inline std::string source;  // kept alive: locations point into it

// Compiles text (the end mark is appended); the error code or 0.
inline int compile(const std::string& text)
{
    ryasm::reset();
    source = text + char(26);
    return ry_compile(source.data());
}

// 1-based line and column of the error location.
inline void error_position(int* line, int* column)
{
    const char* p = ry_state.error_location;
    *line = 1;
    const char* start = source.data();
    for (const char* c = source.data(); c < p; ++c)
        if (*c == '\n') {
            ++*line;
            start = c + 1;
        }
    *column = int(p - start) + 1;
}

} // namespace rytest
