/*
 * Turns delays into due times on the engine's unscaled clock and lets the main loop drive the
 * worker up to it.
 */
#include "platform/sdk/ServiceWorker.h"

#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"

namespace zen::sdk {

ServiceWorker::ServiceWorker()
    : deliveryWait_(engine::MainThread::AddDeliveryWait([this] { worker_.AdvanceTo(Now()); })) {}

// Leaves in the destructor body, before worker_ is destroyed, because the wait's lambda uses it.
ServiceWorker::~ServiceWorker() { engine::MainThread::RemoveDeliveryWait(deliveryWait_); }

double ServiceWorker::Now() { return engine::Engine::exists() ? engine::Engine::current().time().unscaledTime : 0.0; }

void ServiceWorker::After(double delay, std::function<void()> call) { worker_.At(Now() + delay, std::move(call)); }

}  // namespace zen::sdk
