// The wait of a control block's reading, on its own and without Qt, so that
// run-tsan.sh can check it under ThreadSanitizer: a late answer lets the
// request return at its deadline with the previous answer and is kept for the
// next one; an answer in time ends the wait; an answer given at once in the
// asking thread does not deadlock; kinds that share a store see each other's
// answers; answers from another thread are never read half written.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "answergate.h"

namespace {

int failures = 0;

#define CHECK(condition)                                                              \
    do {                                                                              \
        if (!(condition)) {                                                           \
            std::fprintf(stderr, "%s:%d: CHECK failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                               \
        }                                                                             \
    } while (0)

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
constexpr milliseconds bound(10);

// A one-shot signal between two threads.
class Latch {
public:
    void open()
    {
        {
            std::lock_guard lock(mutex);
            opened = true;
        }
        changed.notify_all();
    }
    bool wait(milliseconds at_most)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, at_most, [this] { return opened; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool opened = false;
};

void lateAnswerReturnsThePreviousOneAtTheDeadline()
{
    AnswerGate<std::string> gate;
    gate.answer(0, "first");
    Latch asked, returned;
    std::thread gui([&] {
        CHECK(asked.wait(milliseconds(5000)));
        // Answers only once the request has given up waiting.
        CHECK(returned.wait(milliseconds(5000)));
        gate.answer(0, "late");
    });
    const auto start = Clock::now();
    const std::string got = gate.request(0, [&] { asked.open(); }, bound);
    const auto waited = Clock::now() - start;
    returned.open();
    gui.join();
    CHECK(got == "first");
    CHECK(waited >= bound);
    CHECK(waited < milliseconds(5000));
    // The late answer is kept: the next unanswered request returns it.
    CHECK(gate.request(0, [] {}, bound) == "late");
}

void answerInTimeEndsTheWait()
{
    AnswerGate<std::string> gate;
    gate.answer(0, "old");
    Latch asked;
    std::thread gui([&] {
        CHECK(asked.wait(milliseconds(5000)));
        gate.answer(0, "new");
    });
    // A generous bound: only an answer ends this wait early.
    const auto start = Clock::now();
    const std::string got = gate.request(0, [&] { asked.open(); }, milliseconds(20000));
    const auto waited = Clock::now() - start;
    gui.join();
    CHECK(got == "new");
    CHECK(waited < milliseconds(20000));
}

void answerGivenWhileAskingDoesNotDeadlock()
{
    AnswerGate<int> gate;
    CHECK(gate.request(0, [&] { gate.answer(0, 42); }, milliseconds(20000)) == 42);
}

void kindsSharingAStoreSeeEachOthersAnswers()
{
    AnswerGate<std::string> gate;
    gate.shareStore(1, 0);
    gate.answer(1, "shared");
    CHECK(gate.request(0, [] {}, bound) == "shared");
    gate.answer(2, "own");
    CHECK(gate.request(0, [] {}, bound) == "shared");
    CHECK(gate.request(2, [] {}, bound) == "own");
}

// Every answer is a run of one letter; a reader that saw a half-written one
// would find two letters. Answers only grow, so no request goes back in time.
void answersFromAnotherThreadArriveWhole()
{
    AnswerGate<std::string> gate;
    std::atomic<bool> done{false};
    std::atomic<int> pending{0};
    std::thread gui([&] {
        int n = 0;
        while (!done.load()) {
            if (pending.exchange(0) > 0 || n % 7 == 0) {
                ++n;
                gate.answer(0, std::string(size_t(100 + n % 50), char('a' + n % 26)) + std::to_string(n));
            }
            std::this_thread::yield();
        }
    });
    int last = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string got = gate.request(0, [&] { pending.fetch_add(1); }, milliseconds(2));
        if (got.empty())
            continue;
        const size_t digits = got.find_first_of("0123456789");
        CHECK(digits != std::string::npos);
        const int n = std::stoi(got.substr(digits));
        CHECK(got.find_first_not_of(got[0]) == digits);
        CHECK(n >= last);
        last = n;
    }
    done = true;
    gui.join();
}

} // namespace

int main()
{
    lateAnswerReturnsThePreviousOneAtTheDeadline();
    answerInTimeEndsTheWait();
    answerGivenWhileAskingDoesNotDeadlock();
    kindsSharingAStoreSeeEachOthersAnswers();
    answersFromAnotherThreadArriveWhole();
    if (failures)
        std::fprintf(stderr, "%d checks failed\n", failures);
    else
        std::printf("answer gate: all checks passed\n");
    return failures ? 1 : 0;
}
