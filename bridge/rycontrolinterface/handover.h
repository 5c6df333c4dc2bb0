#pragma once
// The hand-over of values between a program-running block and the program its
// engine runs, through the block's control callback table and three
// semaphores: "free" (the slot is empty), "ready" (a value waits for the
// program) and "pause" (a handler is being posted). Plain C++: the block's Qt
// side feeds it from its input thread.
//
// One block per module: the table's C entries reach the module's hand-over.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "ry/callbacks.h"
#include "countingsemaphore.h"

// The descriptor's callback table.
extern RyControlTable ry_control_table;

// Entries 0, 4 and 7, which each copy of the control library writes.
struct ControlLibraryEntries {
    RyControlReceive receive = nullptr;
    RyControlStopNotify stopNotify = nullptr;
    VALCELL **handlers = nullptr;
};

class ProgramHandOver {
public:
    // send and index are the block's entries 1 and 5.
    ProgramHandOver(RyControlSend send, RyControlIndex index);
    ~ProgramHandOver();
    ProgramHandOver(const ProgramHandOver &) = delete;
    ProgramHandOver &operator=(const ProgramHandOver &) = delete;

    // A run starts: a new generation, an empty slot, no handlers.
    void prepare();
    // The run stops: the program and every waiting hand-over return at once.
    void release();
    // Asked again to stop a run whose stop is under way: a new stop, which
    // also ends the program's stop handler.
    void releaseAnew();
    bool stopping() const;
    // Values carry the generation they arrived in; older ones never reach the program.
    uint64_t generation() const;
    void endGeneration();

    // Input thread: hands one value to the library and returns when the program
    // may take it; false when nothing was handed over.
    bool handOver(int input, int type, const char *sender, RyHandedValue value, uint64_t generation);

    // Entries 2, 3 and 6.
    void wait();
    void wake();
    int pause(int code);

    ControlLibraryEntries libraryEntries() const;
    void installLibraryEntries(const ControlLibraryEntries &entries);

    // For the tests: the permits of free, ready and pause.
    int permits(int which);

private:
    enum : int { posting = 1, stopped = 2, stoppedAnew = 4 };
    void releaseWith(int stopBits);
    CountingSemaphore freeSlot, ready, pauseGuard;
    std::atomic<int> guard{0};
    std::atomic<uint64_t> currentGeneration{0};
    // A value is handed over wholly within the run it arrived in: a new run
    // or a run's end waits for a hand-over under way.
    std::mutex runChange;
};
