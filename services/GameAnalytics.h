#pragma once
// The analytics events the game reports, handed to the analytics service (platform/sdk/Analytics.h).
//
// As a component it also starts the analytics and remote-configuration services when its scene
// starts, and applies the remote values to RemoteData (services/GameAnalytics.cpp).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "services/RemoteConfig.h"
#include "services/ServiceDependencies.h"

namespace zen {

class GameAnalytics final : public engine::Behaviour {
public:
    /// A screen of the level scene opened.
    static void TrackData(const std::string& menu);
    static void LevelStart(const std::string& levelNum);
    static void LevelEnd(const std::string& levelNum, std::int32_t Scorevalue);
    static void LevelEndFail(const std::string& levelNum);
    static void EarnVirtualCurrency(const std::string& item_Name, std::int32_t quantity);
    static void SpendVirtualCurrency(const std::string& item_Name, std::int32_t quantity,
                                     const std::string& Currencytype, std::int32_t value);
    /// The number of interstitials shown on this device so far.
    static void AdFrequency(std::int32_t value);
    static void Completed_10_Level();

    // The rest of the event interface, and the user property the start-up sets too.
    /// A daily reward was claimed on day `dayValue`.
    static void DayRewardBonus(std::int32_t dayValue);
    static void ExtraMovesTrack(std::int32_t levelNum);
    static void Booster_Track(const std::string& boosterName, const std::string& boosterType_Pack);
    static void BoosterUsed(const std::string& boosterName, std::int32_t levelNum);
    static void Completed_5_days(std::int32_t levelNum);
    /// The user property "Current_Level": the stored "CurrentUnlockedLevel" (0 when absent).
    static void SetCurrentLevelProperty();

    // Start-up of the services, at every load of the scene that holds the component.
    engine::Ref<ui::Text> info;  ///< receives the debug summary of the applied values

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    /// Checks the services' dependencies, fixing them first when needed, then starts them.
    void InitializeFirebaseAndStart();
    /// Starts the fetch, arranges StartGame for its end and sets up analytics without waiting.
    void InitializeFirebaseComponents();
    /// Hands the service its defaults and starts a fetch.
    [[nodiscard]] RemoteConfig::FetchTask InitializeRemoteConfig();
    void InitializeAnalytics();
    /// Activates the fetched values, applies them, asks for a rewarded video and writes the summary.
    void StartGame();

private:
    ServiceDependencies dependencies_;
    std::shared_ptr<RemoteConfig> remoteConfig_;
};

}  // namespace zen
