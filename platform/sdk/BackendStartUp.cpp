#include "platform/sdk/BackendStartUp.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Lifetime.h"

namespace zen::sdk {

namespace {

std::shared_ptr<Backend>& RunningClient() {
    static std::shared_ptr<Backend> client;
    return client;
}

}  // namespace

std::shared_ptr<Backend> BackendStartUp::Client() { return RunningClient(); }

void BackendStartUp::Initialize(const BackendSettings& settings, const std::filesystem::path& dataDir) {
    if (RunningClient()) RunningClient()->Shutdown();
    RunningClient() = Backend::Initialize(settings, dataDir);
}

void BackendStartUp::Fields(engine::FieldVisitor& v) {
    v.Field("applicationId", applicationId);
    v.Field("clientKey", clientKey);
}

void BackendStartUp::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void BackendStartUp::OnDestroy() {
    if (!RunningClient()) return;
    RunningClient()->Shutdown();
    RunningClient().reset();
}

}  // namespace zen::sdk
