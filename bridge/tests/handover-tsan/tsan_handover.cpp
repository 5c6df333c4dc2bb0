// Drives the real control-interface library and the block's hand-over with Ry
// programs on a run thread while another thread hands values over, as the
// block's input thread does. Built under ThreadSanitizer by run-tsan.sh; any
// failed check or race report ends it with a non-zero code.

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "handover.h"
#include "ry/engine.h"
#include "ry/extension.h"

namespace {

using Clock = std::chrono::steady_clock;

int failures = 0;
#define CHECK(condition)                                                                 \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                                  \
        }                                                                                \
    } while (0)

// What the program sent, in order: "type:value" (a float as its bit pattern).
std::mutex sentMutex;
std::vector<std::string> sent;

int sendToTest(int output, VALCELL *cell)
{
    const char *type = cell->type ? cell->type->name : "";
    std::string text = std::string(type) + ":";
    if (std::strcmp(type, "str") == 0)
        text += cell->value.s->begin;
    else if (std::strcmp(type, "float") == 0) {
        uint64_t bits;
        std::memcpy(&bits, &cell->value.f, 8);
        text += std::to_string(bits);
    } else if (std::strcmp(type, "bool") == 0)
        text += cell->value.u ? "1" : "0";
    else if (std::strcmp(type, "int") == 0)
        text += std::to_string(cell->value.i);
    else if (std::strcmp(type, "uint") == 0)
        text += std::to_string(cell->value.u);
    else
        return 0;
    const std::lock_guard lock(sentMutex);
    sent.push_back(std::to_string(output) + "/" + text);
    return 1;
}

int noPinNames(const char *, int) { return -1; }

ProgramHandOver handOver(sendToTest, noPinNames);

FUNCSEG *loadControlLibrary(uint32_t *count)
{
    void *library = dlopen(CONTROL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto *segments = static_cast<FUNCSEG *>(std::calloc(1, sizeof(FUNCSEG)));
    *count = 0;
    if (!library || !segments) {
        std::fprintf(stderr, "cannot load %s\n", CONTROL_LIBRARY);
        return segments;
    }
    auto get = reinterpret_cast<RyGetFunctionSegment>(dlsym(library, "_ry_getfuncseg"));
    auto init = reinterpret_cast<RyDynamicSegmentInit>(dlsym(library, "_ry_dynseginit"));
    get(&segments[0]);
    init(&ry_state.type_table, reinterpret_cast<void **>(&ry_control_table), &ry_state.ext_error_messages,
         &ry_state.error_code, &ry_state.block_executor, &ry_state.value_slots, ry_assign_value,
         reinterpret_cast<int *>(&ry_state.stop_flag), reinterpret_cast<VALCELL **>(&ry_state.pending_block),
         &ry_state.interrupt_callback);
    *count = ry_register_segment(&segments[0], 0) ? 1 : 0;
    return segments;
}

// Compiles source into name.cp. Programs are compiled by another engine in
// the system: a stop flag left from the last run does not reach the compiler.
void compile(const std::string &source, const std::string &name)
{
    std::ofstream(name + ".ry") << source;
    ry_state.stop_flag.store(0);
    std::string file = name + ".ry";
    char tool[] = "ry", save[] = "-save";
    char *argv[] = {tool, save, file.data()};
    ry_main(3, argv);
}

void quiet(const char *text) { if (std::getenv("TSAN_HANDOVER_VERBOSE")) std::fputs(text, stderr); }

// Runs source as a program on its own thread until it ends.
class ProgramRun {
public:
    explicit ProgramRun(const std::string &source)
    {
        compile(source, "tsan_program");
        handOver.prepare();
        {
            const std::lock_guard lock(sentMutex);
            sent.clear();
        }
        thread = std::thread([this] {
            char tool[] = "ry";
            char *argv[] = {tool, file};
            ry_main(2, argv);
            finished.store(true);
        });
    }
    ~ProgramRun() { stop(); }
    void stop()
    {
        if (!thread.joinable())
            return;
        handOver.release();
        thread.join();
    }
    bool waitForEnd(std::chrono::milliseconds bound)
    {
        const auto until = Clock::now() + bound;
        while (!finished.load() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return finished.load();
    }

private:
    char file[32] = "tsan_program.cp";
    std::atomic<bool> finished{false};
    std::thread thread;
};

std::vector<std::string> sentSoFar()
{
    const std::lock_guard lock(sentMutex);
    return sent;
}

bool waitForSent(size_t count, std::chrono::milliseconds bound)
{
    const auto until = Clock::now() + bound;
    while (sentSoFar().size() < count && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return sentSoFar().size() >= count;
}

const char *typedEcho = "int i;\nfloat f;\nstr s;\nbool b;\nuint k0 0;\nuint k1 1;\nuint k2 2;\nuint k3 3;\nint n;\n"
                        "oninput k0 { getinput i; send k0 i; };\n"
                        "oninput k1 { getinput f; send k0 f; };\n"
                        "oninput k2 { getinput s; send k0 s; };\n"
                        "oninput k3 { getinput b; send k0 b; };\n"
                        "loop { n = (n + 1); };\n";

// 1,000 values of mixed types reach a program whose main loop never waits:
// its input handlers take them in order, unchanged.
void mixedValuesArriveInOrder()
{
    ProgramRun run(typedEcho);
    std::vector<std::string> expected;
    std::vector<std::string> texts(1000);
    std::thread input([&] {
        const uint64_t generation = handOver.generation();
        for (int k = 0; k < 1000; ++k) {
            RyHandedValue value{};
            int type = 0;
            switch (k % 4) {
            case 0:
                type = RY_HANDED_INT;
                value.i = k * 7919 - 500000;
                break;
            case 1:
                type = RY_HANDED_FLOAT;
                value.f = 1.0 / (k + 3) * (k % 8 == 1 ? -1e300 : 1.0);
                break;
            case 2:
                type = RY_HANDED_STR;
                texts[k] = "\xcf\xf0\xe8\xe2\xe5\xf2 " + std::to_string(k); // "Привет" in windows-1251
                value.text = texts[k].c_str();
                break;
            default:
                type = RY_HANDED_BOOL;
                value.i = (k / 4) % 2;
            }
            if (!handOver.handOver(k % 4, type, "pin", value, generation))
                std::fprintf(stderr, "value %d not handed over\n", k);
        }
    });
    for (int k = 0; k < 1000; ++k) {
        switch (k % 4) {
        case 0:
            expected.push_back("0/int:" + std::to_string(k * 7919 - 500000));
            break;
        case 1: {
            const double f = 1.0 / (k + 3) * (k % 8 == 1 ? -1e300 : 1.0);
            uint64_t bits;
            std::memcpy(&bits, &f, 8);
            expected.push_back("0/float:" + std::to_string(bits));
            break;
        }
        case 2:
            expected.push_back("0/str:\xcf\xf0\xe8\xe2\xe5\xf2 " + std::to_string(k));
            break;
        default:
            expected.push_back(std::string("0/bool:") + ((k / 4) % 2 ? "1" : "0"));
        }
    }
    input.join();
    CHECK(waitForSent(1000, std::chrono::seconds(60)));
    const std::vector<std::string> got = sentSoFar();
    CHECK(got == expected);
    for (size_t k = 0; k < got.size() && k < expected.size(); ++k)
        if (got[k] != expected[k]) {
            std::fprintf(stderr, "value %zu: got %s, expected %s\n", k, got[k].c_str(), expected[k].c_str());
            break;
        }
}

// A program waiting in getinput returns as soon as the block stops it.
void stopWhileWaitingReturnsPromptly()
{
    ProgramRun run("int v;\nloop { getinput v; };\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto before = Clock::now();
    handOver.release();
    CHECK(run.waitForEnd(std::chrono::seconds(5)));
    CHECK(Clock::now() - before < std::chrono::seconds(2));
}

// A run stopped before its program started still stops, at its first
// operation, although the run clears the engine's stop flag as it starts.
void stopBeforeTheRunStarts()
{
    compile("int n;\nloop { n = (n + 1); };\n", "tsan_late");
    handOver.prepare();
    handOver.release();
    std::atomic<bool> finished{false};
    std::thread late([&] {
        char tool[] = "ry", program[] = "tsan_late.cp";
        char *argv[] = {tool, program};
        ry_main(2, argv);
        finished.store(true);
    });
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!finished.load() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CHECK(finished.load());
    if (!finished.load())
        ry_state.stop_flag.store(1);
    late.join();
}

// Values of one run never reach the next: neither the one waiting for the
// program, nor one waiting for the slot, nor one queued late.
void nothingCrossesIntoTheNextRun()
{
    uint64_t first = 0;
    std::thread waiting;
    {
        ProgramRun idle("int n;\nloop { n = (n + 1); };\n");
        first = handOver.generation();
        RyHandedValue a{};
        a.i = 111;
        CHECK(handOver.handOver(0, RY_HANDED_INT, "pin", a, first));
        waiting = std::thread([first] {
            RyHandedValue b{};
            b.i = 222;
            CHECK(!handOver.handOver(0, RY_HANDED_INT, "pin", b, first));
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } // stopped here
    waiting.join();
    ProgramRun next("int v;\nuint k0 0;\ngetinput v;\nsend k0 v;\nloop { getinput v; send k0 v; };\n");
    RyHandedValue late{};
    late.i = 333;
    CHECK(!handOver.handOver(0, RY_HANDED_INT, "pin", late, first));
    RyHandedValue c{};
    c.i = 444;
    CHECK(handOver.handOver(0, RY_HANDED_INT, "pin", c, handOver.generation()));
    CHECK(waitForSent(1, std::chrono::seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CHECK(sentSoFar() == std::vector<std::string>{"0/int:444"});
}

// A run held while an input handler runs and a second one is posted leaves
// nothing to the next run: neither the posted handler, nor the value that
// hasdata would report.
void heldRunLeavesNothingBehind()
{
    {
        ProgramRun slow("uint k0 0;\nint v;\noninput k0 { getinput v; send k0 v; delay 400; };\n"
                        "loop { delay 2; };\n");
        const uint64_t run = handOver.generation();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        RyHandedValue first{};
        first.i = 1;
        CHECK(handOver.handOver(0, RY_HANDED_INT, "pin", first, run));
        CHECK(waitForSent(1, std::chrono::seconds(10)));
        RyHandedValue second{};
        second.i = 2;
        CHECK(handOver.handOver(0, RY_HANDED_INT, "pin", second, run)); // its handler waits: the first still runs
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } // held here
    ProgramRun next("uint k0 0;\nbool h;\nint n 5;\nh = (hasdata);\nsend k0 h;\nsend k0 n;\n");
    CHECK(next.waitForEnd(std::chrono::seconds(10)));
    CHECK(sentSoFar() == (std::vector<std::string>{"0/bool:0", "0/int:5"}));
}

// Without a library entry nothing is handed over and the free slot stays free.
void unboundValueLeavesTheSlotFree()
{
    handOver.prepare();
    const ControlLibraryEntries bound = handOver.libraryEntries();
    handOver.installLibraryEntries({});
    RyHandedValue v{};
    CHECK(!handOver.handOver(0, RY_HANDED_INT, "pin", v, handOver.generation()));
    CHECK(handOver.permits(0) == 1);
    CHECK(handOver.permits(1) == 0);
    handOver.installLibraryEntries(bound);
    handOver.prepare();
    handOver.prepare();
    CHECK(handOver.permits(0) == 1 && handOver.permits(1) == 0 && handOver.permits(2) == 1);
}

} // namespace

int main()
{
    ry_state.segment_pass = loadControlLibrary;
    ry_state.output_callback = quiet;
    {
        // The engine loads its libraries once, before any value arrives, as the
        // tool plug-in does when it is initialised.
        compile("int n;\n", "tsan_empty");
    }
    mixedValuesArriveInOrder();
    stopWhileWaitingReturnsPromptly();
    stopBeforeTheRunStarts();
    nothingCrossesIntoTheNextRun();
    heldRunLeavesNothingBehind();
    unboundValueLeavesTheSlotFree();
    std::fprintf(stderr, failures ? "%d checks failed\n" : "all hand-over checks passed\n", failures);
    return failures ? 1 : 0;
}
