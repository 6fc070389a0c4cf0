/*
 * Runs queued calls one at a time on a single thread; one mutex covers the queue, the clock and
 * the busy flag. AdvanceTo moves the clock, wakes the thread and blocks until nothing is due and
 * no call is running. A queued call must therefore not use AdvanceTo itself, as it would wait for
 * its own end.
 */
#include "platform/sdk/ClockedWorker.h"

#include <algorithm>

namespace zen::sdk {

ClockedWorker::ClockedWorker() : thread_([this] { Run(); }) {}

ClockedWorker::~ClockedWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ClockedWorker::At(double due, std::function<void()> call) {
    {
        const std::lock_guard lock(mutex_);
        items_.push_back({due, queued_++, advances_, std::move(call)});
    }
    wake_.notify_all();
}

void ClockedWorker::AdvanceTo(double now) {
    std::unique_lock lock(mutex_);
    clock_ = std::max(clock_, now);
    ++advances_;
    wake_.notify_all();
    done_.wait(lock, [this] { return !busy_ && NextDue() == items_.end(); });
}

std::vector<ClockedWorker::Item>::iterator ClockedWorker::NextDue() {
    auto next = items_.end();
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        // A call queued when advances_ was 3 stays back until AdvanceTo makes it 4, even if its
        // time has passed.
        if (it->due > clock_ || it->advance >= advances_) continue;
        if (next == items_.end() || it->due < next->due || (it->due == next->due && it->order < next->order)) next = it;
    }
    return next;
}

void ClockedWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || NextDue() != items_.end(); });
        if (stopping_) return;
        const auto next = NextDue();
        std::function<void()> call = std::move(next->call);
        items_.erase(next);
        busy_ = true;
        // Unlocked while the call runs, so that it can queue more through At.
        lock.unlock();
        call();
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

}  // namespace zen::sdk
