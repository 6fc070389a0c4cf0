/*
 * Checks that ClockedWorker runs queued calls on a thread of its own, by a clock the tests move
 * with AdvanceTo. At queues a call for a time; AdvanceTo runs what is due and returns once it has
 * finished. Runs records the calls under a mutex, as they come from another thread than the
 * checks.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdk/ClockedWorker.h"

namespace zen::test {
namespace {

using sdk::ClockedWorker;

/// What the worker ran, in order, and on which thread.
struct Runs {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    void Add(int n) {
        const std::lock_guard lock(mutex);
        order.push_back(n);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> Order() {
        const std::lock_guard lock(mutex);
        return order;
    }
};

TEST(ClockedWorkerTest, RunsWhatIsDueByTheClockInTimeOrderOnItsOwnThread) {
    Runs runs;
    ClockedWorker worker;
    worker.At(0.3, [&] { runs.Add(3); });
    worker.At(0.1, [&] { runs.Add(1); });
    worker.At(0.2, [&] { runs.Add(2); });
    worker.At(0.2, [&] { runs.Add(22); });  // same time: queued later runs later
    worker.AdvanceTo(0.05);
    EXPECT_TRUE(runs.Order().empty());
    worker.AdvanceTo(0.2);
    EXPECT_EQ(runs.Order(), (std::vector<int>{1, 2, 22}));  // all of them, before AdvanceTo returns
    worker.AdvanceTo(1.0);
    EXPECT_EQ(runs.Order(), (std::vector<int>{1, 2, 22, 3}));
    // Read without the mutex: the last AdvanceTo has returned and nothing is left in the queue.
    for (const auto id : runs.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(ClockedWorkerTest, ACallQueuedBetweenTwoAdvancesWaitsForTheNextOneEvenWhenDue) {
    Runs runs;
    ClockedWorker worker;
    worker.AdvanceTo(5.0);
    worker.At(1.0, [&] { runs.Add(1); });  // already due, but queued during a frame
    // Gives the worker real time in which it could wrongly run the call.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(runs.Order().empty());
    worker.AdvanceTo(5.0);
    EXPECT_EQ(runs.Order(), std::vector<int>{1});
}

TEST(ClockedWorkerTest, CallsQueuedFromOtherThreadsAllRunAndTheEndDropsWhatIsNotDue) {
    Runs runs;
    {
        ClockedWorker worker;
        std::vector<std::thread> posters;
        for (int t = 0; t < 4; ++t)
            posters.emplace_back([&worker, &runs, t] {
                // Numbers stay distinct across threads: thread 3 adds 300 to 349. Four threads
                // with 50 calls each make the 200 expected below.
                for (int i = 0; i < 50; ++i) worker.At(0.5, [&runs, t, i] { runs.Add(t * 100 + i); });
            });
        for (auto& poster : posters) poster.join();
        worker.At(2.0, [&] { runs.Add(-1); });
        worker.AdvanceTo(1.0);
        EXPECT_EQ(runs.Order().size(), 200u);
    }
    // The call for 2.0 was still waiting when the worker was destroyed at 1.0, so it must not have
    // run.
    for (const int n : runs.Order()) EXPECT_NE(n, -1);
}

}  // namespace
}  // namespace zen::test
