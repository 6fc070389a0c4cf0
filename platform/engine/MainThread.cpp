#include "platform/engine/MainThread.h"

#include <mutex>
#include <vector>

namespace zen::engine {

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
std::vector<std::function<void()>> running;
std::function<void()> deliveryWait;  // main thread only
}  // namespace

void MainThread::Post(std::function<void()> call) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(call));
}

void MainThread::Drain() {
    if (deliveryWait) deliveryWait();
    {
        std::lock_guard lock(queueMutex);
        if (queue.empty()) return;
        running.swap(queue);
    }
    // Calls may post again; those wait for the next frame.
    for (auto& call : running) call();
    running.clear();
}

void MainThread::SetDeliveryWait(std::function<void()> wait) { deliveryWait = std::move(wait); }

void MainThread::Clear() {
    std::lock_guard lock(queueMutex);
    queue.clear();
}

}  // namespace zen::engine
