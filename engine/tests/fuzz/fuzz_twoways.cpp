// Fuzz target: every program that compiles is run straight after compiling
// and again from the program file it saved, each for a bounded number of
// steps; both runs must print the same and end the same way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../two_ways.h"

// Small pools keep the reset between inputs cheap.
constexpr uint32_t POOL = 0x800, CODE = 0x8000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!rytwo::comparable(text))
        return 0;
    rytwo::Result r = rytwo::run_both_ways(text, "fuzz_twoways.cp", 20000, POOL, CODE);
    if (r.compile_error)
        return 0;
    if (!r.loaded) {
        std::fprintf(stderr, "saved program not loaded: error %d\n", r.load_error);
        std::abort();
    }
    if (!(r.compiled == r.reloaded)) {
        std::fprintf(stderr, "compiled: end %d, output [%s]\nloaded: end %d, output [%s]\n", r.compiled.code,
                     r.compiled.output.c_str(), r.reloaded.code, r.reloaded.output.c_str());
        std::abort();
    }
    return 0;
}
