#pragma once
// The backend SDK's start-up component. Its object lives for the whole run and holds the one
// backend client the game uses; when the object goes (the run ends), the client's tasks still
// under way end cancelled and the client is let go.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/sdk/Backend.h"

namespace zen::sdk {

class BackendStartUp final : public engine::Behaviour {
public:
    std::string applicationId;
    std::string clientKey;  ///< the SDK's second key; empty in this game

    /// The running client, or null before Initialize. Safe from any thread.
    [[nodiscard]] static std::shared_ptr<Backend> Client();
    /// Starts the client the settings choose, keeping its session in `dataDir`.
    static void Initialize(const BackendSettings& settings, const std::filesystem::path& dataDir);

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace zen::sdk
