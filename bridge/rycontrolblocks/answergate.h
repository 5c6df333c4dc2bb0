#pragma once
// Answers that arrive in one thread for requests made in another. Each kind
// of answer has a serial and a store (kinds may share a store). A request
// notes the serial of its kind, sends the request and waits until the serial
// moves or its deadline passes; either way it reads the store under the same
// lock, so a late answer is kept for the next request and never read half
// written. Plain C++: the wait must be checkable on its own.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

template <typename Value>
class AnswerGate {
public:
    static constexpr int maxKinds = 8;

    // Each kind has a store of its own, empty at first, unless it shares an earlier kind's.
    AnswerGate()
    {
        for (int k = 0; k < maxKinds; ++k)
            storeOf[size_t(k)] = k;
    }
    void shareStore(int kind, int store) { storeOf[size_t(kind)] = store; }

    // Calls ask() (which must not wait for the answer itself) and returns the
    // store of kind after the answer or after bound, whichever comes first.
    template <typename Ask>
    Value request(int kind, Ask &&ask, std::chrono::milliseconds bound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        std::unique_lock lock(mutex);
        const uint64_t before = serials[size_t(kind)];
        // Asked without the lock: an answer given at once, in this thread,
        // takes the lock itself.
        lock.unlock();
        ask();
        lock.lock();
        arrived.wait_until(lock, deadline, [&] { return serials[size_t(kind)] != before; });
        return stores[size_t(storeOf[size_t(kind)])];
    }

    void answer(int kind, Value value)
    {
        {
            std::lock_guard lock(mutex);
            stores[size_t(storeOf[size_t(kind)])] = std::move(value);
            ++serials[size_t(kind)];
        }
        arrived.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::array<Value, maxKinds> stores{};
    std::array<uint64_t, maxKinds> serials{};
    std::array<int, maxKinds> storeOf{};
};
