/*
 * Hands calls from other threads to the main loop through a queue guarded by a mutex. Post appends
 * to it; Drain first runs the delivery waits, so that calls posted during them join this round,
 * then takes the whole queue and runs it.
 */
#include "platform/engine/MainThread.h"

#include <mutex>
#include <vector>

namespace zen::engine {

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
std::vector<std::function<void()>> running;
struct DeliveryWait {
    int id;
    std::function<void()> wait;
};
std::vector<DeliveryWait> deliveryWaits;  // main thread only
int lastWaitId = 0;
}  // namespace

void MainThread::Post(std::function<void()> call) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(call));
}

void MainThread::Drain() {
    for (const DeliveryWait& wait : deliveryWaits) wait.wait();
    {
        std::lock_guard lock(queueMutex);
        if (queue.empty()) return;
        // Swapping lets the calls run with the lock released, so one that posts again does not
        // deadlock.
        running.swap(queue);
    }
    // Calls may post again; those wait for the next frame.
    for (auto& call : running) call();
    running.clear();
}

int MainThread::AddDeliveryWait(std::function<void()> wait) {
    deliveryWaits.push_back({++lastWaitId, std::move(wait)});
    return lastWaitId;
}

void MainThread::RemoveDeliveryWait(int id) {
    std::erase_if(deliveryWaits, [id](const DeliveryWait& wait) { return wait.id == id; });
}

void MainThread::Clear() {
    std::lock_guard lock(queueMutex);
    queue.clear();
}

}  // namespace zen::engine
