#pragma once
// A few threads kept for splitting rows of CPU work between them and the calling thread, as many
// as the process may run on at once (at most four): the bloom's glow is worked out while the
// rasteriser's threads wait for the next frame. Its rounds come a few microseconds apart, far
// less than it takes to wake a sleeping thread, so a thread that is done keeps watching for the
// next round (and the caller for the end of its round) for a short while before it sleeps.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zen::render {

/// The cores this process may run on (a taskset narrows them), not all the machine's; at least one.
[[nodiscard]] int UsableCores();

class RowWorkers {
public:
    RowWorkers();
    ~RowWorkers();
    RowWorkers(const RowWorkers&) = delete;
    RowWorkers& operator=(const RowWorkers&) = delete;

    /// How many parts Run splits rows into.
    [[nodiscard]] int parts() const { return int(threads_.size()) + 1; }
    /// Calls work(part, first, end) once for each part of the rows [0, rows), each part on its own
    /// thread, and returns when all are done.
    void Run(int rows, const std::function<void(int part, int first, int end)>& work);

private:
    void Loop(int part);
    void Do(int part);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int, int, int)>* work_ = nullptr;
    int rows_ = 0;
    std::atomic<std::uint64_t> round_ = 0;
    std::atomic<int> busy_ = 0;
    bool stopping_ = false;
};

}  // namespace zen::render
