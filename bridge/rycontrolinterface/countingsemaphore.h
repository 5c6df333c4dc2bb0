#pragma once
// A counting semaphore whose permits can also be reset at once. A permit that
// is released while the taker spins is taken without a sleep: values follow
// one another between threads far faster than a sleep and a wake-up.
//
// Each reset begins a new round. A permit is taken in a round, and one given
// back for a round that a reset has ended since is not added: what was taken
// before a reset never becomes a permit of the round after it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CountingSemaphore {
public:
    // Returns the round the permit was taken in.
    uint32_t acquire()
    {
        uint32_t round = 0;
        for (int spin = 0; spin < spinRounds; ++spin) {
            if (tryTake(round))
                return round;
            __builtin_ia32_pause();
        }
        std::unique_lock lock(mutex);
        sleepers.fetch_add(1);
        woken.wait(lock, [&] { return tryTake(round); });
        sleepers.fetch_sub(1);
        return round;
    }
    void release()
    {
        state.fetch_add(1);
        wakeSleepers(false);
    }
    // Gives back a permit taken in round; nothing when a reset has ended that round.
    void releaseTaken(uint32_t round)
    {
        uint64_t s = state.load();
        do {
            if (roundOf(s) != round)
                return;
        } while (!state.compare_exchange_weak(s, s + 1));
        wakeSleepers(false);
    }
    // Leaves exactly `count` permits, in a new round.
    void reset(int count)
    {
        uint64_t s = state.load();
        while (!state.compare_exchange_weak(s, (uint64_t(roundOf(s) + 1) << 32) | uint32_t(count))) {
        }
        wakeSleepers(true);
    }
    int available() const { return permitsOf(state.load()); }

private:
    static constexpr int spinRounds = 2000; // a few microseconds

    // The round in the high half of the state, the permits in the low half.
    static uint32_t roundOf(uint64_t s) { return uint32_t(s >> 32); }
    static int permitsOf(uint64_t s) { return int(uint32_t(s)); }

    bool tryTake(uint32_t &round)
    {
        uint64_t s = state.load();
        while (permitsOf(s) > 0)
            if (state.compare_exchange_weak(s, s - 1)) {
                round = roundOf(s);
                return true;
            }
        return false;
    }
    // Sequentially consistent with the permit count: a sleeper that counted
    // itself before this release is woken, a later one sees the permit.
    void wakeSleepers(bool all)
    {
        if (sleepers.load() == 0)
            return;
        const std::lock_guard lock(mutex);
        all ? woken.notify_all() : woken.notify_one();
    }

    std::atomic<uint64_t> state{0};
    std::atomic<int> sleepers{0};
    std::mutex mutex;
    std::condition_variable woken;
};
