// The command-line Ry driver: initialises the engine, hands it the
// arguments, writes its output unchanged to standard output.
#include <csignal>
#include <cstdio>
#include <pthread.h>

#include "ry/engine.h"

namespace {

void write_out(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// Each Ctrl+C is a stop of its own: the second ends a stop handler.
void on_interrupt(int)
{
    ry_stop_anew(ry_state.stop_flag);
}

// Ry blocks nest through the interpreter's recursion: the driver runs on a
// thread with the stack of the tool plug-ins' run threads.
constexpr size_t RUN_STACK_BYTES = 16u << 20;

struct DriverCall {
    int argc;
    char** argv;
    int ok;
};

void* run_driver(void* call)
{
    auto* c = static_cast<DriverCall*>(call);
    c->ok = ry_main(c->argc, c->argv);
    return nullptr;
}

int run_on_own_thread(int argc, char** argv)
{
    DriverCall call{argc, argv, 0};
    pthread_attr_t attributes;
    pthread_t thread;
    bool started = pthread_attr_init(&attributes) == 0 && pthread_attr_setstacksize(&attributes, RUN_STACK_BYTES) == 0 &&
                   pthread_create(&thread, &attributes, run_driver, &call) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        run_driver(&call);
    else
        pthread_join(thread, nullptr);
    return call.ok;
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
    int ok = run_on_own_thread(argc, argv);
    ry_free_environment(1);
    return ok ? 0 : 1;
}
