// Engine-internal: reading text files line by line.
#pragma once

#include <cstddef>
#include <cstdio>

// The next line without its line end (LF or CRLF); a longer line than the
// buffer holds is cut and the rest of it skipped. False at the end of file.
bool ry_read_line(FILE* f, char* line, size_t size);
