// Fuzz target: file bytes opened in the debugger, as a program file when they
// start as one and else as source, which the debugger compiles into a program
// file first. Whatever the reader accepts becomes a program tree; the tree is
// printed as source, its code generated, and the printed source compiled into
// a second tree, which must equal the first, unless the compiler refuses it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "programtree.h"
#include "treedump.h"

namespace {

void remove_program(const std::string& base)
{
    for (const char* extension : {".ry", ".cp", ".vn", ".st", ".fn", ".ry.tmp", ".cp.tmp"})
        std::remove((base + extension).c_str());
}

// Files live in a directory of their own, whatever the current one is,
// removed when the run ends.
std::string made;

void remove_directory()
{
    remove_program(made + "input");
    remove_program(made + "printed");
    rmdir(made.c_str());
}

const std::string& directory()
{
    if (made.empty()) {
        char pattern[] = "/tmp/ry_fuzz_programtreeXXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        made = std::string(pattern) + "/";
        std::atexit(remove_directory);
    }
    return made;
}

void write_file(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();
}

void quiet(const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ry_state.output_callback = quiet;
    const std::string input = directory() + "input", printed = directory() + "printed";
    remove_program(input);
    remove_program(printed);
    const char page_magic[] = "RyQTQELDYNLIB";
    bool program = size >= sizeof page_magic && std::memcmp(data, page_magic, sizeof page_magic) == 0;
    const std::string opened = input + (program ? ".cp" : ".ry");
    write_file(opened, data, size);
    std::string first;
    {
        RyTree tree(opened.c_str(), nullptr);
        if (!tree.environmentReady())
            std::abort();
        if (tree.loadFailed()) {
            if (ry_state.error_code == 0)
                std::abort();  // a refused file always names its error
            return 0;
        }
        first = dumpTree(tree);
        if (!tree.saveSource((printed + ".ry").c_str()) || tree.writeError)
            std::abort();
        // the tree's own code: generated, or refused with its error
        if (!tree.compile() && ry_state.error_code == 0)
            std::abort();
    }
    RyTree again((printed + ".ry").c_str(), nullptr);
    if (again.loadFailed()) {
        if (ry_state.error_code == 0)
            std::abort();
        return 0;  // the compiler refused the printed source
    }
    std::string second = dumpTree(again);
    if (second != first) {
        std::fprintf(stderr, "tree of the file:    %s\ntree of its source:  %s\n", first.c_str(), second.c_str());
        std::abort();
    }
    return 0;
}
