#pragma once
// A counting semaphore whose permits can also be reset at once. A permit that
// is released while the taker spins is taken without a sleep: values follow
// one another between threads far faster than a sleep and a wake-up.

#include <atomic>
#include <condition_variable>
#include <mutex>

class CountingSemaphore {
public:
    void acquire()
    {
        for (int spin = 0; spin < spinRounds; ++spin) {
            if (tryTake())
                return;
            __builtin_ia32_pause();
        }
        std::unique_lock lock(mutex);
        sleepers.fetch_add(1);
        woken.wait(lock, [this] { return tryTake(); });
        sleepers.fetch_sub(1);
    }
    void release()
    {
        permits.fetch_add(1);
        wakeSleepers(false);
    }
    // Leaves exactly `count` permits.
    void reset(int count)
    {
        permits.store(count);
        wakeSleepers(true);
    }
    int available() const { return permits.load(); }

private:
    static constexpr int spinRounds = 2000; // a few microseconds

    bool tryTake()
    {
        int p = permits.load();
        while (p > 0)
            if (permits.compare_exchange_weak(p, p - 1))
                return true;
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

    std::atomic<int> permits{0};
    std::atomic<int> sleepers{0};
    std::mutex mutex;
    std::condition_variable woken;
};
