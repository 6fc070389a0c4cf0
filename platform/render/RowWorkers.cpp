#include "platform/render/RowWorkers.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace zen::render {

namespace {

constexpr int kMostParts = 4;

/// The cores this process may run on (a taskset narrows them), not all the machine's.
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(CPU_COUNT(&set), 1);
#endif
    return int(std::max(std::thread::hardware_concurrency(), 1u));
}

}  // namespace

RowWorkers::RowWorkers() {
    const int parts = std::min(UsableCores(), kMostParts);
    for (int part = 1; part < parts; ++part) threads_.emplace_back([this, part] { Loop(part); });
}

RowWorkers::~RowWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void RowWorkers::Run(int rows, const std::function<void(int, int, int)>& work) {
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        rows_ = rows;
        busy_ = int(threads_.size());
        ++round_;
    }
    wake_.notify_all();
    Do(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    work_ = nullptr;
}

void RowWorkers::Do(int part) {
    const int first = rows_ * part / parts();
    const int end = rows_ * (part + 1) / parts();
    if (first < end) (*work_)(part, first, end);
}

void RowWorkers::Loop(int part) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) return;
        seen = round_;
        lock.unlock();
        Do(part);
        lock.lock();
        if (--busy_ == 0) done_.notify_one();
    }
}

}  // namespace zen::render
