// Thousands of run changes of the block's hand-over with values of the ended
// run still in flight, as when a scheme is held and run again while its
// inputs are fed. At each run's start the hand-over must offer exactly one
// free slot and no ready value, whatever the ended run's values were doing
// meanwhile; the program must then take each of the run's own values once,
// in order, also when they arrive faster than it takes them.
//
// Plain C++: the hand-over with a library stub holding one value, as the
// control library does. Built in the ordinary build and under
// ThreadSanitizer. Usage: handover_stress [run changes] [seed]

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "handover.h"

namespace {

// The library's single value slot.
std::atomic<int> slot{-1};

int receive(int, const char *, RyHandedValue value, int)
{
    slot.store(value.i);
    return 1;
}

void noStop() {}

int sendNothing(int, VALCELL *) { return 0; }
int noPins(const char *, int) { return -1; }

VALCELL *handlers[RY_CONTROL_INPUTS];

bool handOverValue(ProgramHandOver &h, int value, uint64_t generation)
{
    RyHandedValue v{};
    v.i = value;
    return h.handOver(0, RY_HANDED_INT, "pin", v, generation);
}

struct Faults {
    int count = 0;
    void operator()(int run, const char *what, long a = 0, long b = 0)
    {
        if (++count <= 10)
            std::fprintf(stderr, "run %d: %s (%ld, %ld)\n", run, what, a, b);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const int runChanges = argc > 1 ? std::atoi(argv[1]) : 500;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 20261213u;
    constexpr int staleValues = 64;
    constexpr int ownValues = 16;

    ProgramHandOver h(sendNothing, noPins);
    h.installLibraryEntries({receive, noStop, handlers});
    std::mt19937 random(seed);
    Faults fault;

    h.prepare();
    for (int run = 1; run <= runChanges; ++run) {
        // The run before ends; its values still come from the input thread
        // while the next run is prepared at some moment among them.
        const uint64_t ended = h.generation();
        h.release();
        h.endGeneration();
        std::atomic<int> staleTaken{0};
        std::atomic<bool> handing{false}, prepared{false};
        std::thread input([&] {
            int k = 0;
            auto handStale = [&] {
                if (handOverValue(h, 1000000 + k++, ended))
                    staleTaken.fetch_add(1);
            };
            handing.store(true);
            while (!prepared.load())
                handStale();
            for (int more = 0; more < staleValues; ++more)
                handStale();
        });
        while (!handing.load())
            std::this_thread::yield();
        const int spins = int(random() % 2000);
        for (int i = 0; i < spins; ++i)
            __builtin_ia32_pause();
        h.prepare();
        prepared.store(true);
        input.join();
        if (staleTaken.load())
            fault(run, "values of the ended run handed over", staleTaken.load());
        if (h.permits(0) != 1 || h.permits(1) != 0)
            fault(run, "free and ready permits at the run's start", h.permits(0), h.permits(1));

        // The run's own values, handed over faster than the program takes them.
        const uint64_t current = h.generation();
        std::vector<int> taken;
        std::thread program([&] {
            for (int k = 0; k < ownValues; ++k) {
                h.wait();
                taken.push_back(slot.load());
                std::this_thread::yield();
                h.wake();
            }
        });
        int missing = 0;
        for (int k = 0; k < ownValues; ++k)
            if (!handOverValue(h, k, current)) {
                fault(run, "a value of the run not handed over", k);
                ++missing;
            }
        for (; missing > 0; --missing)
            h.release(); // the program does not wait for what never comes
        program.join();
        for (int k = 0; k < ownValues; ++k)
            if (taken[k] != k) {
                fault(run, "value taken in place of another (lost or read twice)", taken[k], k);
                break;
            }
    }
    std::printf("%d run changes, %d faults\n", runChanges, fault.count);
    std::printf("%d passed, %d failed\n", fault.count ? 0 : 1, fault.count ? 1 : 0);
    return fault.count ? 1 : 0;
}
