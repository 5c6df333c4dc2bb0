#pragma once
// A counting semaphore whose permits can also be taken all at once.

#include <condition_variable>
#include <mutex>

class CountingSemaphore {
public:
    void acquire()
    {
        std::unique_lock lock(mutex);
        woken.wait(lock, [this] { return permits > 0; });
        --permits;
    }
    void release()
    {
        {
            const std::lock_guard lock(mutex);
            ++permits;
        }
        woken.notify_one();
    }
    // Takes every available permit, then leaves exactly `count`.
    void reset(int count)
    {
        {
            const std::lock_guard lock(mutex);
            permits = count;
        }
        woken.notify_all();
    }
    int available()
    {
        const std::lock_guard lock(mutex);
        return permits;
    }

private:
    std::mutex mutex;
    std::condition_variable woken;
    int permits = 0;
};
