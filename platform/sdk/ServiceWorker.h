#pragma once
// The worker an outside service's stand-in answers on: a ClockedWorker whose clock is the engine's
// unscaled time, joined to the main loop so that everything due in a frame is posted before that
// frame drains its queue. Game time stopped by a cover or a pause does not hold the answers back.
#include <functional>

#include "platform/sdk/ClockedWorker.h"

namespace zen::sdk {

class ServiceWorker {
public:
    ServiceWorker();
    /// Leaves the main loop, then stops the thread; answers not yet due are dropped.
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    /// The clock the answers keep: the running engine's unscaled seconds, 0 without an engine.
    [[nodiscard]] static double Now();
    /// Thread-safe: runs `call` on the worker `delay` seconds from now.
    void After(double delay, std::function<void()> call);

private:
    ClockedWorker worker_;
    int deliveryWait_ = 0;
};

}  // namespace zen::sdk
