// Fuzz target: file bytes into the program-file reader.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ry/engine.h"

// Small pools keep the reset between inputs cheap.
constexpr uint32_t POOL = 0x800, CODE = 0x8000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = ry_init_environment(POOL, POOL, POOL, POOL, CODE);
    if (!ready)
        std::abort();
    char path[] = "fuzz_input.cp";
    FILE* f = std::fopen(path, "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ry_reset_environment();
    ry_init_environment(POOL, POOL, POOL, POOL, CODE);
    if (!ry_read_program_file(path, nullptr) && ry_state.error_code == 0)
        std::abort();  // a damaged file always names its error
    ry_reset_environment();
    return 0;
}
