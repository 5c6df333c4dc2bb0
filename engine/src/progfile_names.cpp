// Side-file names and the write-then-rename of every file the engine writes.
#include <cstdio>
#include <string>

#include "progfile.h"
#include "ry/engine.h"

// Returns program unchanged when ry_find_extension finds no ".cp". Otherwise it replaces those
// three characters with suffix, so "game.cp" with ".vn" gives "game.vn". Callers compare the
// result with the path to skip side files.
std::string ry_side_file_name(const char* program, const char* suffix)
{
    const char* at = ry_find_extension(program, ".cp");
    if (!at)
        return program;
    return std::string(program, size_t(at - program)) + suffix + (at + 3);
}

bool ry_write_file_atomically(const char* path, const void* data, size_t size)
{
    std::string temporary = std::string(path) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose is checked as well, because buffered bytes can fail to reach the file only then. The
    // temporary is removed on any failure.
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}

