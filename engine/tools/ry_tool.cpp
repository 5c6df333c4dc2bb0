// The command-line Ry driver: initialises the engine, hands it the
// arguments, writes its output unchanged to standard output.
#include <csignal>
#include <cstdio>

#include "ry/engine.h"

namespace {

void write_out(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void on_interrupt(int)
{
    ry_state.stop_flag.store(1);
}

} // namespace

int main(int argc, char** argv)
{
    ry_state.output_callback = write_out;
    struct sigaction action{};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
#ifndef RY_NO_COMPILER
    // as the compile-and-save tool: operation help and aliases from the current directory
    char help[] = "opnames.fn";
    if (ry_init_environment(RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_CODE_BYTES))
        ry_read_operation_help(help);
#endif
    int ok = ry_main(argc, argv);
    ry_free_environment(1);
    return ok ? 0 : 1;
}
