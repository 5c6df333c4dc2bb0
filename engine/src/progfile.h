// Engine-internal helpers of the program file and its side files.
#pragma once

#include <cstddef>
#include <string>

std::string ry_side_file_name(const char* program, const char* suffix);
// Writes to a temporary file renamed into place, so a failed write keeps the old file.
bool ry_write_file_atomically(const char* path, const void* data, size_t size);
