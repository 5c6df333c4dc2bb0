// Side-file names and the write-then-rename of every file the engine writes.
#include <cstdio>
#include <string>

#include "progfile.h"

std::string ry_side_file_name(const char* program, const char* suffix)
{
    std::string name = program;
    size_t at = name.find(".cp");
    if (at != std::string::npos)
        name.replace(at, 3, suffix);
    return name;
}

bool ry_write_file_atomically(const char* path, const void* data, size_t size)
{
    std::string temporary = std::string(path) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}

