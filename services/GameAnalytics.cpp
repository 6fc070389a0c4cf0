/*
 * Brings up the analytics and remote-configuration services when the component's scene starts,
 * then puts the fetched values to use. Control runs from Start through the dependency check, and a
 * repair when needed, to InitializeFirebaseComponents, which starts the fetch and sets up
 * analytics without waiting for it; the fetch's continuation ends in StartGame. The callbacks hold
 * an engine::Ref to the component and test it, since it may be gone by the time they run. Start
 * has to open remoteConfig_ before the later steps, which dereference it unchecked.
 */
#include "services/GameAnalytics.h"

#include "platform/engine/Application.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "services/GoogleMediationController.h"
#include "services/RemoteData.h"

namespace zen {

namespace {

/// The applied values as the service answers them now; none when one of them does not parse.
std::optional<std::string> DebugSummary(const RemoteConfig& config) {
    struct Piece {
        const char* label;
        const char* key;
        bool flag;  // else a number
    };
    // The pieces are joined in this order and the labels carry their own line breaks: with Ad_Live
    // true and Ad_Fail_available false the text begins "ALL - True \nFAIL - False".
    static constexpr Piece kPieces[] = {
        {"ALL - ", RemoteData::Ad_Live, true},
        {" \nFAIL - ", RemoteData::Ad_Fail_available, true},
        {" \nWIN - ", RemoteData::Ad_Win_available, true},
        {" \nFail Count - ", RemoteData::Ad_fail_Counter, false},
        {" \nWin Count - ", RemoteData::Ad_Win_Counter, false},
        {" \nStart Level - ", RemoteData::Ad_StartLevel, false},
        {" \nTest - ", RemoteData::Test, false},
        {"\nFull - ", RemoteData::Full_Ads, true},
        {" \nBanner - ", RemoteData::Ads_Showbanner, true},
    };
    std::string summary;
    for (const Piece& piece : kPieces) {
        summary += piece.label;
        if (piece.flag) {
            const std::optional<bool> flag = RemoteData::ReadBoolean(config, piece.key);
            if (!flag) return std::nullopt;
            summary += *flag ? "True" : "False";
        } else {
            const std::optional<std::int32_t> number = RemoteData::ReadNumber(config, piece.key);
            if (!number) return std::nullopt;
            summary += std::to_string(*number);
        }
    }
    return summary;
}

}  // namespace

void GameAnalytics::Fields(engine::FieldVisitor& v) { v.Field("info", info); }

void GameAnalytics::Start() {
    // Bad build settings are bad content: the run ends on them, as on any other.
    try {
        dependencies_ = ServiceDependencies(engine::Application::contentPath());
        remoteConfig_ =
            RemoteConfig::Open(engine::Application::contentPath(), engine::Application::persistentDataPath());
    } catch (const engine::ContentError& e) {
        engine::Engine::current().ReportContentError(e.what());
        // remoteConfig_ may still be null here, so start-up must not go on to
        // InitializeRemoteConfig.
        return;
    }
    InitializeFirebaseAndStart();
}

void GameAnalytics::InitializeFirebaseAndStart() {
    if (dependencies_.Check() == ServiceDependencies::Status::Available) {
        InitializeFirebaseComponents();
        return;
    }
    dependencies_.FixAsync([self = engine::Ref<GameAnalytics>(this)] {
        if (!self) return;
        // The callback brings no result of the repair, so the status is read again.
        const ServiceDependencies::Status status = self->dependencies_.Check();
        if (status == ServiceDependencies::Status::Available)
            self->InitializeFirebaseComponents();
        else
            engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                    ServiceDependencies::Name(status));
    });
}

void GameAnalytics::InitializeFirebaseComponents() {
    RemoteConfig::FetchTask fetch = InitializeRemoteConfig();
    // The bool is ignored: StartGame runs whatever the fetch reports.
    fetch.ContinueWith([self = engine::Ref<GameAnalytics>(this)](bool) {
        if (self) self->StartGame();
    });
    InitializeAnalytics();
}

RemoteConfig::FetchTask GameAnalytics::InitializeRemoteConfig() {
    remoteConfig_->SetDefaults(RemoteData::ServiceDefaults());
    return remoteConfig_->Fetch();
}

void GameAnalytics::InitializeAnalytics() {
    sdk::Analytics::SetAnalyticsCollectionEnabled(true);
    SetCurrentLevelProperty();
    // No mark is kept that the event was sent, so it goes out at each start-up from level 10 on;
    // an absent entry counts as 0 and sends nothing.
    if (engine::Prefs::GetInt("CurrentUnlockedLevel", 0) >= 10) Completed_10_Level();
}

void GameAnalytics::StartGame() {
    remoteConfig_->Activate();
    if (!RemoteData::Apply(*remoteConfig_)) return;
    // Comes after Apply because the request does nothing while RemoteData::isFullAdsEnabled is
    // false.
    if (GoogleMediationController::Instance) GoogleMediationController::Instance->RequestRewardBasedVideo();
    const std::optional<std::string> summary = DebugSummary(*remoteConfig_);
    if (summary && info) info->text = *summary;
}

}  // namespace zen
