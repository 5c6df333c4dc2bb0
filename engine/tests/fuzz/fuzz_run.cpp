// Fuzz target: programs that compile are run, each for a bounded number of
// operations. Programs naming file operations or delays are left out.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ry/engine.h"

// Small pools keep the reset between inputs cheap.
constexpr uint32_t POOL = 0x800, CODE = 0x8000;

namespace {
int budget;
void quiet(const char*) {}
void count_down(int)
{
    if (--budget <= 0)
        ry_state.stop_flag.store(1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = ry_init_environment(POOL, POOL, POOL, POOL, CODE);
    if (!ready)
        std::abort();
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find("file") != std::string::npos || text.find("delay") != std::string::npos)
        return 0;
    ry_state.output_callback = quiet;
    ry_reset_environment();
    ry_init_environment(POOL, POOL, POOL, POOL, CODE);
    text += char(26);
    if (ry_compile(text.data()) == 0) {
        budget = 20000;
        ry_state.interrupt_callback = count_down;
        ry_run(0);
        ry_state.interrupt_callback = nullptr;
    }
    ry_reset_environment();
    return 0;
}
