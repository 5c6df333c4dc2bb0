// Fuzz target: source text into the compiler; a program that compiles must
// also save and load back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ry/engine.h"

// Small pools keep the reset between inputs cheap.
constexpr uint32_t POOL = 0x800, CODE = 0x8000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = ry_init_environment(POOL, POOL, POOL, POOL, CODE);
    if (!ready)
        std::abort();
    ry_reset_environment();
    ry_init_environment(POOL, POOL, POOL, POOL, CODE);
    std::string text(reinterpret_cast<const char*>(data), size);
    text += char(26);
    if (ry_compile(text.data()) == 0) {
        char path[] = "fuzz_compile.cp";
        if (!ry_write_program_file(path, text.data()))
            std::abort();
        ry_reset_environment();
        ry_init_environment(POOL, POOL, POOL, POOL, CODE);
        if (!ry_read_program_file(path, nullptr))
            std::abort();  // everything the compiler makes must load back
    }
    ry_reset_environment();
    return 0;
}
