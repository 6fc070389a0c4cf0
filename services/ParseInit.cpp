/*
 * Loads the backend settings and starts the client with them, unless a client exists already. The
 * settings are loaded before the component is created, so a failed load leaves no half-configured
 * object behind.
 */
#include "services/ParseInit.h"

#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/sdk/BackendStartUp.h"

namespace zen {

void ParseInit::Start() {
    if (sdk::BackendStartUp::Client()) return;
    const engine::EngineConfig& config = engine::Engine::current().config();
    sdk::BackendSettings settings;
    try {
        settings = sdk::BackendSettings::Load(config.contentPath);
    } catch (const engine::ContentError& e) {
        engine::Debug::LogError(engine::OneLine(std::string("cloud profile off: ") + e.what()));
        // No client has been started here, so a later Start tries the settings again.
        return;
    }
    auto& startUp = engine::GameObject::Create("ParseInitializeBehaviour").AddComponent<sdk::BackendStartUp>();
    startUp.applicationId = settings.applicationId;
    startUp.clientKey = settings.clientKey;
    sdk::BackendStartUp::Initialize(settings, config.dataPath);
}

}  // namespace zen
