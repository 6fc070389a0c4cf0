#pragma once
// A thread of its own that runs calls when a clock, which the main loop moves, reaches their time.
//
// The outside services answer on their own threads, and their answers must not depend on how the
// threads happen to be scheduled: the main loop moves the clock at the start of each frame and
// waits until every call due by then has run. A call queued during a frame runs at the earliest
// when the next frame moves the clock, so a headless run at fixed frames gives the same frame for
// every answer, every time.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zen::sdk {

class ClockedWorker {
public:
    ClockedWorker();
    /// Stops the thread; calls not yet due are dropped.
    ~ClockedWorker();
    ClockedWorker(const ClockedWorker&) = delete;
    ClockedWorker& operator=(const ClockedWorker&) = delete;

    /// Thread-safe: runs `call` on the worker once the clock has reached `due` seconds.
    void At(double due, std::function<void()> call);
    /// The main loop: the clock now reads `now`. Returns once every call due by then has run.
    void AdvanceTo(double now);

private:
    struct Item {
        double due;
        std::uint64_t order;    // queued earlier runs earlier at the same time
        std::uint64_t advance;  // the AdvanceTo count when it was queued
        std::function<void()> call;
    };
    void Run();
    /// The next call that may run now, or items_.end(); the lock is held.
    std::vector<Item>::iterator NextDue();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Item> items_;
    double clock_ = 0.0;
    std::uint64_t advances_ = 0;
    std::uint64_t queued_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace zen::sdk
