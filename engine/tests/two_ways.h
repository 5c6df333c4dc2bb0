// Running one program two ways: straight after compiling it, and from the
// program file it was saved to. Whatever compiles must load back and do the
// same both ways: the same output and the same end.
#pragma once

#include <cstdio>
#include <string>

#include "ry/engine.h"

namespace rytwo {

// How a run ended and what it printed.
struct Outcome {
    std::string output;
    int code = 0;  // 0 finished; else the run's error code (38 when stopped)
    bool operator==(const Outcome&) const = default;
};

struct Result {
    int compile_error = 0;  // the program was not run when set
    bool loaded = false;    // the saved file was read back
    int load_error = 0;
    Outcome compiled, reloaded;
};

// Words that make a run depend on the clock, chance, files or a trace of
// addresses: such programs are left out of comparisons.
inline bool comparable(const std::string& text)
{
    for (const char* word : {"file", "delay", "date", "time", "random", "trace"})
        if (text.find(word) != std::string::npos)
            return false;
    return true;
}

namespace detail {
inline std::string printed;
inline int steps_left;
inline std::string source;  // compiled code points into it while it runs

inline void capture(const char* text)
{
    if (printed.size() < 0x10000)
        printed += text;
}

inline void count_down(int)
{
    if (--steps_left <= 0)
        ry_state.stop_flag.store(1);
}

inline bool fresh(uint32_t cells, uint32_t code_bytes)
{
    ry_reset_environment();
    return ry_init_environment(cells, cells, cells, cells, code_bytes) != 0;
}

// Runs the program in the pools, stopping it after the given number of
// interrupt checks.
inline Outcome run(int steps)
{
    printed.clear();
    steps_left = steps;
    ry_state.output_callback = capture;
    ry_state.interrupt_callback = count_down;
    ry_state.float_precision = 2;  // a run may have changed the style
    ry_state.float_fixed = 1;
    Outcome o;
    o.code = ry_run(0);
    o.output = printed;
    ry_state.interrupt_callback = nullptr;
    return o;
}
} // namespace detail

// Compiles text (the end mark is appended), saves it to path, runs it, then
// reads path into fresh pools and runs it again. The pools are left reset.
inline Result run_both_ways(const std::string& text, const char* path, int steps, uint32_t cells = RY_POOL_CELLS,
                            uint32_t code_bytes = RY_CODE_BYTES)
{
    Result r;
    if (!detail::fresh(cells, code_bytes)) {
        r.compile_error = 1;
        return r;
    }
    detail::source = text + char(26);
    r.compile_error = ry_compile(detail::source.data());
    if (r.compile_error == 0) {
        std::string file = path;
        if (ry_write_program_file(file.data(), detail::source.data())) {
            r.compiled = detail::run(steps);
            detail::fresh(cells, code_bytes);
            r.loaded = ry_read_program_file(file.data(), nullptr) != 0;
            r.load_error = ry_state.error_code;
            if (r.loaded)
                r.reloaded = detail::run(steps);
        }
        std::remove(path);
    }
    detail::fresh(cells, code_bytes);
    return r;
}

} // namespace rytwo
