#include "platform/sdk/BackendStartUp.h"

#include <mutex>
#include <utility>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Lifetime.h"

namespace zen::sdk {

namespace {

// Read from the services' workers too (the shared leaderboard), so swapped under a lock.
std::mutex clientMutex;
std::shared_ptr<Backend> runningClient;

/// Makes `next` the running client; the one it replaces, if any, is shut down.
void Replace(std::shared_ptr<Backend> next) {
    std::shared_ptr<Backend> previous;
    {
        const std::lock_guard lock(clientMutex);
        previous = std::exchange(runningClient, std::move(next));
    }
    if (previous) previous->Shutdown();
}

}  // namespace

std::shared_ptr<Backend> BackendStartUp::Client() {
    const std::lock_guard lock(clientMutex);
    return runningClient;
}

void BackendStartUp::Initialize(const BackendSettings& settings, const std::filesystem::path& dataDir) {
    Replace(Backend::Initialize(settings, dataDir));
}

void BackendStartUp::Fields(engine::FieldVisitor& v) {
    v.Field("applicationId", applicationId);
    v.Field("clientKey", clientKey);
}

void BackendStartUp::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void BackendStartUp::OnDestroy() { Replace(nullptr); }

}  // namespace zen::sdk
