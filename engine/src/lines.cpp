/*
 * Reads one line into a fixed buffer and discards the rest of an over-long line, so the next read
 * starts on a new line.
 */
#include "lines.h"

#include <cstring>

#include "ry/text.h"

bool ry_read_line(FILE* f, char* line, size_t size)
{
    if (!std::fgets(line, int(size), f))
        return false;
    size_t n = std::strlen(line);
    if (n && line[n - 1] != '\n' && !std::feof(f)) {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {
        }
    }
    ry_strip_line_end(line);
    return true;
}
