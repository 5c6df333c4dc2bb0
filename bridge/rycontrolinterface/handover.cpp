/*
 * Connects the module's C callback table to one ProgramHandOver and moves input values to the
 * program through three CountingSemaphores. The constructor fills the block's own slots and
 * publishes itself in a module-wide pointer that the C entries read, while the library's receive,
 * stop-notify and handler slots are saved and installed separately. prepare opens a run with a new
 * generation, one free permit and no ready permit. handOver takes the free permit, calls the
 * library's receive and releases ready; the program's wait takes ready and its wake returns the
 * free permit, so the slot holds one value at a time. release and releaseAnew set stop bits and
 * give one permit to free and ready so that waiters return.
 */
#include "handover.h"

// Zero-initialised, so every slot is null until the constructor and installLibraryEntries fill it.
RyControlTable ry_control_table{};

namespace {

// The only object the C entries reach; while it is null, wait and wake do nothing and pause
// answers 0.
std::atomic<ProgramHandOver *> moduleHandOver{nullptr};

void waitEntry()
{
    if (ProgramHandOver *h = moduleHandOver.load(std::memory_order_acquire))
        h->wait();
}

void wakeEntry()
{
    if (ProgramHandOver *h = moduleHandOver.load(std::memory_order_acquire))
        h->wake();
}

int pauseEntry(int code)
{
    ProgramHandOver *h = moduleHandOver.load(std::memory_order_acquire);
    return h ? h->pause(code) : 0;
}

} // namespace

ProgramHandOver::ProgramHandOver(RyControlSend send, RyControlIndex index)
{
    RY_SLOT_STORE(ry_control_table.send, send);
    RY_SLOT_STORE(ry_control_table.wait, &waitEntry);
    RY_SLOT_STORE(ry_control_table.wake, &wakeEntry);
    RY_SLOT_STORE(ry_control_table.index, index);
    RY_SLOT_STORE(ry_control_table.pause, &pauseEntry);
    pauseGuard.reset(1);
    // Stored last with release ordering, so an entry that loads it with acquire sees the table and
    // the semaphores already set.
    moduleHandOver.store(this, std::memory_order_release);
}

ProgramHandOver::~ProgramHandOver()
{
    ProgramHandOver *self = this;
    // Cleared only if it still names this object, so a newer hand-over's registration stays.
    moduleHandOver.compare_exchange_strong(self, nullptr);
}

void ProgramHandOver::prepare()
{
    const std::lock_guard lock(runChange);
    // The generation rises under runChange, so a handOver holding the lock finishes in the old
    // run; values stamped with the earlier number are refused afterwards.
    currentGeneration.fetch_add(1, std::memory_order_acq_rel);
    if (VALCELL **handlers = RY_SLOT_LOAD(ry_control_table.handlers))
        for (int i = 0; i < RY_CONTROL_INPUTS; ++i)
            RY_SLOT_STORE(handlers[i], static_cast<VALCELL *>(nullptr));
    // Each reset starts a new round: one pause permit, one free slot, no waiting value, and
    // permits from the ended run that come back later are not added.
    pauseGuard.reset(1);
    freeSlot.reset(1);
    ready.reset(0);
    guard.store(0, std::memory_order_release);
}

void ProgramHandOver::release() { releaseWith(stopped); }

void ProgramHandOver::releaseAnew() { releaseWith(stopped | stoppedAnew); }

void ProgramHandOver::releaseWith(int stopBits)
{
    // The bits are set before the notify and the releases, so a woken taker already sees
    // stopping().
    guard.fetch_or(stopBits, std::memory_order_acq_rel);
    if (RyControlStopNotify stop = RY_SLOT_LOAD(ry_control_table.stop_notify))
        stop();
    // One free permit is enough: each handOver that wakes on it refuses its value and passes the
    // permit on to the next.
    ready.release();
    freeSlot.release();
}

bool ProgramHandOver::stopping() const { return guard.load(std::memory_order_acquire) & stopped; }

uint64_t ProgramHandOver::generation() const { return currentGeneration.load(std::memory_order_acquire); }

void ProgramHandOver::endGeneration()
{
    const std::lock_guard lock(runChange);
    currentGeneration.fetch_add(1, std::memory_order_acq_rel);
}

bool ProgramHandOver::handOver(int input, int type, const char *sender, RyHandedValue value, uint64_t arrived)
{
    // Example: a value stamped 5 that takes the permit after prepare raised the generation to 6 is
    // refused, and its permit is dropped because the reset ended its round.
    const uint32_t round = freeSlot.acquire();
    const std::lock_guard lock(runChange);
    // A stop or a new run passes the free permit on, so that every queued
    // value behind this one returns as quickly; a permit taken before the
    // new run was prepared stays with the run that has ended.
    if (stopping() || arrived != generation()) {
        freeSlot.releaseTaken(round);
        return false;
    }
    RyControlReceive receive = RY_SLOT_LOAD(ry_control_table.receive);
    if (!receive) {
        freeSlot.releaseTaken(round);
        return false;
    }
    // Called under runChange, so prepare or endGeneration waits until the value is in the library.
    receive(type, sender, value, input);
    // The free permit is not returned here; the program's wake returns it after taking the value.
    ready.release();
    return true;
}

void ProgramHandOver::wait() { ready.acquire(); }

void ProgramHandOver::wake() { freeSlot.release(); }

int ProgramHandOver::pause(int code)
{
    switch (code) {
    case RY_PAUSE_CHECK: {
        int state = guard.load(std::memory_order_acquire);
        if (state == 0)
            return 0;
        // While a handler is being posted, taking and returning the pause permit waits for
        // POST_END; guard is read again so a stop set meanwhile counts.
        if (state & posting) {
            pauseGuard.acquire();
            pauseGuard.release();
            state = guard.load(std::memory_order_acquire);
        }
        return (state & stopped) ? 1 : 0;
    }
    case RY_PAUSE_POST_BEGIN:
        // The single pause permit is taken before posting is set, so a second begin waits for the
        // first end.
        pauseGuard.acquire();
        guard.fetch_or(posting, std::memory_order_acq_rel);
        return 0;
    case RY_PAUSE_POST_END:
        guard.fetch_and(~posting, std::memory_order_acq_rel);
        pauseGuard.release();
        return 0;
    case RY_PAUSE_VALUE_WAITING:
        return ready.available() > 0 ? 1 : 0;
    case RY_PAUSE_RUN_NUMBER:
        // Cut to int from the 64-bit counter.
        return int(generation());
    case RY_PAUSE_NEW_STOP:
        return (guard.load(std::memory_order_acquire) & stoppedAnew) ? 1 : 0;
    default:
        return 0;
    }
}

ControlLibraryEntries ProgramHandOver::libraryEntries() const
{
    return {RY_SLOT_LOAD(ry_control_table.receive), RY_SLOT_LOAD(ry_control_table.stop_notify),
            RY_SLOT_LOAD(ry_control_table.handlers)};
}

void ProgramHandOver::installLibraryEntries(const ControlLibraryEntries &entries)
{
    RY_SLOT_STORE(ry_control_table.receive, entries.receive);
    RY_SLOT_STORE(ry_control_table.stop_notify, entries.stopNotify);
    RY_SLOT_STORE(ry_control_table.handlers, entries.handlers);
}

int ProgramHandOver::permits(int which)
{
    // 0 asks free, 1 ready, any other number pause.
    return which == 0 ? freeSlot.available() : which == 1 ? ready.available() : pauseGuard.available();
}
