/*
 * Splits rows of work over kept threads, the caller doing part 0 itself. Run publishes the work
 * under the mutex and raises round_, which each Loop compares with the last round it saw; busy_
 * counts the threads still working, and the last one wakes the caller. One Run at a time, as the
 * work is held in shared members.
 */
#include "platform/render/RowWorkers.h"

#include <algorithm>
#include <chrono>

#ifdef __linux__
#include <sched.h>
#endif

namespace zen::render {

namespace {

constexpr int kMostParts = 4;
// How long a thread watches for what it waits for before it sleeps.
constexpr auto kWatch = std::chrono::microseconds(100);

/// Whether `ready` came true within kWatch.
template <typename Ready>
bool Watch(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(CPU_COUNT(&set), 1);
#endif
    return int(std::max(std::thread::hardware_concurrency(), 1u));
}

RowWorkers::RowWorkers() {
    const int parts = std::min(UsableCores(), kMostParts);
    // Numbering starts at 1 because part 0 is the caller's; with one core no thread is made.
    for (int part = 1; part < parts; ++part) threads_.emplace_back([this, part] { Loop(part); });
}

RowWorkers::~RowWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // A new round lets the waiting loops through, to find stopping_ set.
        round_.fetch_add(1);
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void RowWorkers::Run(int rows, const std::function<void(int, int, int)>& work) {
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        rows_ = rows;
        busy_.store(int(threads_.size()));
        round_.fetch_add(1);
    }
    wake_.notify_all();
    Do(0);
    const auto finished = [this] { return busy_.load() == 0; };
    if (!Watch(finished)) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, finished);
    }
    work_ = nullptr;
}

void RowWorkers::Do(int part) {
    // Neighbouring parts share a bound, so no row is lost or done twice: 10 rows in 4 parts give
    // 0-2, 2-5, 5-7 and 7-10. With fewer rows than parts, some are empty and skipped.
    const int first = rows_ * part / parts();
    const int end = rows_ * (part + 1) / parts();
    if (first < end) (*work_)(part, first, end);
}

void RowWorkers::Loop(int part) {
    std::uint64_t seen = 0;
    for (;;) {
        const auto next = [&] { return round_.load() != seen; };
        if (!Watch(next)) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, next);
        }
        {
            // The round's work and rows were set under the lock.
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            seen = round_.load();
        }
        Do(part);
        if (busy_.fetch_sub(1) == 1) {
            // Taking the lock keeps the wake-up from falling between the caller's check and its
            // sleep.
            std::lock_guard lock(mutex_);
            done_.notify_one();
        }
    }
}

}  // namespace zen::render
