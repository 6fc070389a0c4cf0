/*
 * Requests, shows and tracks a banner, an interstitial and a rewarded video, and passes their
 * outcome on to the game. Awake reads the ids and starts the network; the request methods build
 * their ads through Create, whose listener posts events to the main loop, where Handle picks the
 * handler for the format. The handlers update the loaded flags here and on Configure, and the
 * request and show methods go by these, by RemoteData and by the ads' own state. Configure and the
 * network may be absent, so both are tested before use.
 */
#include "services/GoogleMediationController.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/NativeMessage.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/sdk/HouseAdSettings.h"
#include "services/GameAnalytics.h"
#include "services/RemoteData.h"

namespace zen {

using engine::Debug;
using sdk::AdEvent;
using sdk::AdEventArgs;
using sdk::AdFormat;

namespace {

Configure* TheConfigure() { return Configure::instance.get(); }

// The flag does not mean that an ad was watched: it is also set when one fails to load or show, or
// is not ready.
void SetAdCompleted() {
    if (Configure* configure = TheConfigure()) configure->SetIsAdCompleted(true);
}

/// The reward's amount in its shortest decimal text: 10 for ten, 0.25, 1e+20. The shortest text of
/// either form that reads back as the same number, found by trying: the browser build's library
/// has no floating-point to_chars.
std::string AmountText(double amount) {
    std::string shortest;
    char text[400];  // wide enough for the longest fixed-point form of a double
    for (const char* format : {"%.*f", "%.*g"}) {
        // The first digit count that reads back exactly is the shortest for its format. For 1e20
        // the fixed form needs 21 characters, so "1e+20" from the second format wins; for 10 the
        // fixed "10" stays, being shorter than "1e+01".
        for (int digits = 0; digits <= std::numeric_limits<double>::max_digits10; ++digits) {
            std::snprintf(text, sizeof text, format, digits, amount);
            if (std::strtod(text, nullptr) != amount) continue;
            if (shortest.empty() || std::strlen(text) < shortest.size()) shortest = text;
            break;
        }
    }
    // NaN compares unequal even to itself, so no text passes the test above and shortest stays
    // empty.
    return shortest.empty() ? "nan" : shortest;
}

// Reads one ad id from the build settings and throws ContentError when its form is wrong or, if
// publisherOf is given, when the two publisher numbers differ. `unit` chooses between the slash
// form of a unit id and the tilde form of an app id.
std::string AdSetting(const std::string& key, bool unit, const std::string& publisherOf) {
    const std::string id = engine::BuildSetting(engine::Engine::current().config().contentPath, key);
    const bool form = unit ? sdk::IsAdUnitId(id) : sdk::IsAdAppId(id);
    const char* expected = unit ? "ca-app-pub-<16 digits>/<10 digits>" : "ca-app-pub-<16 digits>~<10 digits>";
    if (!form)
        throw engine::ContentError("content/settings/build.json: " + key + ": '" + id + "' is not of the form " +
                                   expected);
    if (!publisherOf.empty() && sdk::AdPublisher(id) != sdk::AdPublisher(publisherOf))
        throw engine::ContentError("content/settings/build.json: " + key + ": '" + id +
                                   "' has another publisher number than adAppId");
    return id;
}

}  // namespace

void GoogleMediationController::Operations(engine::OperationVisitor& v) {
    v.Operation("CheckInternet", [this] { CheckInternet(); });
}

void GoogleMediationController::Awake() {
    if (!Instance) Instance = this;
    sdk::HouseAdNetwork* network = sdk::HouseAdNetwork::current();
    try {
        // The app id comes first because the unit ids are compared with it. The first bad id skips
        // everything after it in this block, the network's initialisation included.
        ad_AppID = AdSetting("adAppId", false, "");
        ad_interstitialID = AdSetting("adInterstitialId", true, ad_AppID);
        ad_rewardVideoID = AdSetting("adRewardedVideoId", true, ad_AppID);
        ad_bannerID = AdSetting("adBannerId", true, ad_AppID);
        if (network) {
            network->SetPauseWhileCovering(true);
            network->Initialize(ad_AppID);
        }
    } catch (const engine::ContentError& e) {
        engine::Engine::current().ReportContentError(e.what());
    }
    // Has an effect only if RemoteData already allows ads; GameAnalytics::StartGame asks again
    // once the remote values are applied.
    RequestRewardBasedVideo();
}

void GoogleMediationController::Start() {
    // No reward is owed at the start; HandleRewardedEvent turns the flag on when one is earned.
    if (Configure* configure = TheConfigure()) configure->SetCanAdReward(false);
}

void GoogleMediationController::OnDestroy() {
    // The list holds copies of the pointers, so the members still point to the destroyed ads
    // afterwards.
    for (const auto& ad : {bannerView, interstitial, rewardedAd})
        if (ad) ad->Destroy();
}

sdk::AdRequest GoogleMediationController::CreateAdRequest() {
    // Read for each request, so a changed setting takes effect with the next ad loaded.
    const bool family = RemoteData::isFamily_Enabled;
    sdk::AdRequest::Builder builder;
    builder.AddTestDevice(sdk::AdRequest::kTestDeviceSimulator).AddKeyword("Zentrova");
    if (family) builder.AddExtra("max_ad_content_rating", "PG");
    return builder.Build();
}

std::shared_ptr<sdk::HouseAd> GoogleMediationController::Create(AdFormat format, const std::string& unitId) {
    sdk::HouseAdNetwork* network = sdk::HouseAdNetwork::current();
    if (!network) return nullptr;
    auto ad = network->Create(format, unitId);
    // The network calls this on its worker; the handler runs on the main loop.
    ad->SetListener([self = engine::Ref<GoogleMediationController>(this), format](const AdEventArgs& args) {
        // args is captured by value because the posted function may run after the listener has
        // returned; self is tested there because the controller can go away in between.
        engine::MainThread::Post([self, format, args] {
            if (self) self->Handle(format, args);
        });
    });
    // Loading starts only after the listener is set, so that no early event is missed.
    ad->LoadAd(CreateAdRequest());
    return ad;
}

void GoogleMediationController::RequestBanner() {
    if (!RemoteData::isFullAdsEnabled || !RemoteData::isBannerAds_Enabled) return;
    Debug::Log(std::string("RequestBanner - ") + (isbanner_loaded ? "True" : "False"));
    if (isbanner_loaded) return;
    // Set at the request, not at the Loaded event, so a second call while the banner is loading
    // does nothing. HandleBannerEvent clears it on failure or closing.
    isbanner_loaded = true;
    if (bannerView) bannerView->Destroy();
    bannerView = Create(AdFormat::Banner, ad_bannerID);  // standard 320 x 50, bottom centre
}

void GoogleMediationController::DestroyBanner() {
    if (!bannerView) return;
    // Lets the next RequestBanner build a new banner; until then bannerView still points to the
    // destroyed one.
    isbanner_loaded = false;
    bannerView->Destroy();
}

void GoogleMediationController::RequestInterstitial() {
    // isInter_loaded is set by the Loaded event, not by the request, so a call while an
    // interstitial is still loading destroys that one and starts another.
    if (!RemoteData::isFullAdsEnabled || isInter_loaded) return;
    if (interstitial) interstitial->Destroy();
    interstitial = Create(AdFormat::Interstitial, ad_interstitialID);
}

void GoogleMediationController::RequestRewardBasedVideo() {
    if (!RemoteData::isFullAdsEnabled) return;
    if (isVideoAdReady()) return;
    // The previous object is dropped, not destroyed: its late events still arrive.
    rewardedAd = Create(AdFormat::Rewarded, ad_rewardVideoID);
}

// Asks the ad itself, since isInter_loaded is only as current as the last event handled on the
// main loop.
bool GoogleMediationController::isInterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }

bool GoogleMediationController::isVideoAdReady() const { return rewardedAd && rewardedAd->IsLoaded(); }

void GoogleMediationController::ShowInterstitial() {
    if (!sdk::Device::IsNetworkReachable()) {
        NativeMessage("Network", "No Internet Access");
        return;
    }
    // The call does not wait for this request: if the ad is not ready by the test below, nothing
    // is shown.
    if (TheConfigure() && !TheConfigure()->intAdsLoaded) RequestInterstitial();
    if (!RemoteData::isFullAdsEnabled) return;
    if (isInterstitialLoaded()) {
        interstitial->Show();
        // Counts across runs, in the preferences, and stops at the largest int instead of
        // overflowing. A stored 4 becomes 5, which is saved and reported.
        const int shownSoFar = engine::SaturatingAdd(engine::Prefs::GetInt("ShowAdFrequency", 0), 1);
        engine::Prefs::SetInt("ShowAdFrequency", shownSoFar);
        GameAnalytics::AdFrequency(shownSoFar);
        return;
    }
    // No ad opens, so no Opening or Closed event will set the flag; it is set here instead.
    SetAdCompleted();
    Debug::Log("Interstitial is not ready yet");
}

void GoogleMediationController::ShowRewardBasedVideo() {
    if (!sdk::Device::IsNetworkReachable()) {
        NativeMessage("Network", "No Internet Access");
        return;
    }
    if (!RemoteData::isFullAdsEnabled) {
        NativeMessage("Video AD", "No Video Ad Available");
        return;
    }
    if (TheConfigure() && !TheConfigure()->rewAdsLoaded) RequestRewardBasedVideo();
    if (isVideoAdReady()) {
        rewardedAd->Show();
    } else {
        RequestRewardBasedVideo();
        SetAdCompleted();
        // A scale of 0 halts game time under the notice. This class does not set it back.
        engine::Time::SetTimeScale(0.0f);
        NativeMessage("Network", "No VideoAd  Available");
        Debug::Log("Reward based video ad is not ready yet");
    }
    // Prepares the next video. If the one just shown no longer counts as loaded, it is replaced
    // while on screen; its reward and closing still arrive, through the listener it was given in
    // Create.
    RequestRewardBasedVideo();
}

void GoogleMediationController::CheckInternet() { StartRoutine(InternetCheck()); }

// Polls twice a second while no game is running, a missing GameManager counting as not running,
// and asks for the ads Configure's flags say are missing. It ends once gameIsRunning is true, so
// CheckInternet must be called again to resume it.
engine::Routine GoogleMediationController::InternetCheck() {
    while (!(GameManager::instance && GameManager::instance->gameIsRunning)) {
        if (sdk::Device::IsNetworkReachable() && TheConfigure()) {
            if (!TheConfigure()->rewAdsLoaded) RequestRewardBasedVideo();
            if (!TheConfigure()->intAdsLoaded) RequestInterstitial();
        }
        co_await engine::WaitForSeconds{0.5f};
    }
}

void GoogleMediationController::AdReward() {
    if (GameManager::instance) GameManager::instance->CheckRewardedAd();
}

// Reached through the main loop's queue, so the handlers can touch the members and Configure
// without locking.
void GoogleMediationController::Handle(AdFormat format, const AdEventArgs& args) {
    switch (format) {
        case AdFormat::Banner:
            return HandleBannerEvent(args);
        case AdFormat::Interstitial:
            return HandleInterstitialEvent(args);
        case AdFormat::Rewarded:
            return HandleRewardedEvent(args);
    }
}

void GoogleMediationController::HandleBannerEvent(const AdEventArgs& args) {
    switch (args.event) {
        case AdEvent::Loaded:
            Debug::Log("HandleAdLoaded event received");
            break;
        case AdEvent::FailedToLoad:
            Debug::Log("HandleFailedToReceiveAd event received with message: " + args.message);
            isbanner_loaded = false;
            break;
        case AdEvent::Opening:
            Debug::Log("HandleAdOpened event received");
            break;
        case AdEvent::Closed:
            Debug::Log("HandleAdClosed event received");
            isbanner_loaded = false;
            break;
        case AdEvent::LeftApplication:
            Debug::Log("HandleAdLeftApplication event received");
            break;
        case AdEvent::FailedToShow:
        case AdEvent::EarnedReward:
            break;  // not events of a banner
    }
}

void GoogleMediationController::HandleInterstitialEvent(const AdEventArgs& args) {
    Configure* configure = TheConfigure();
    switch (args.event) {
        case AdEvent::Loaded:
            Debug::Log("HandleInterstitialLoaded event received");
            // Two flags with different readers: this one holds back RequestInterstitial, while
            // intAdsLoaded tells ShowInterstitial and InternetCheck whether to ask at all.
            isInter_loaded = true;
            if (configure) configure->intAdsLoaded = true;
            break;
        case AdEvent::FailedToLoad:
            Debug::Log("HandleInterstitialFailedToLoad event received with message: " + args.message);
            isInter_loaded = false;
            if (configure) configure->intAdsLoaded = false;
            SetAdCompleted();
            break;
        case AdEvent::Opening:
            Debug::Log("HandleInterstitialOpened event received");
            // The interstitial is used up once it opens, so the next request may replace it.
            isInter_loaded = false;
            SetAdCompleted();
            break;
        case AdEvent::Closed:
            Debug::Log("HandleInterstitialClosed event received");
            if (configure) configure->adShown = true;
            SetAdCompleted();
            break;
        case AdEvent::LeftApplication:
            Debug::Log("HandleInterstitialLeftApplication event received");
            SetAdCompleted();
            break;
        case AdEvent::FailedToShow:
        case AdEvent::EarnedReward:
            break;  // not events of an interstitial
    }
}

void GoogleMediationController::HandleRewardedEvent(const AdEventArgs& args) {
    Configure* configure = TheConfigure();
    switch (args.event) {
        case AdEvent::Loaded:
            // There is no flag of the controller's own for rewarded videos, because isVideoAdReady
            // asks the ad.
            if (configure) configure->rewAdsLoaded = true;
            Debug::Log("HandleRewardedAdLoaded event received");
            break;
        case AdEvent::FailedToLoad:
            Debug::Log("HandleRewardedAdFailedToLoad event received with message: " + args.message);
            if (configure) configure->rewAdsLoaded = false;
            break;
        case AdEvent::Opening:
            Debug::Log("HandleRewardedAdOpening event received");
            break;
        case AdEvent::FailedToShow:
            Debug::Log("HandleRewardedAdFailedToShow event received with message: " + args.message);
            SetAdCompleted();
            break;
        case AdEvent::EarnedReward:
            Debug::Log("HandleRewardedAdRewarded event received for " + AmountText(args.amount) + " " + args.type);
            if (configure) {
                // Both flags are set before AdReward, so that they are already on when
                // GameManager's CheckRewardedAd runs.
                configure->SetCanAdReward(true);
                configure->SetIsAdCompleted(true);
            }
            AdReward();
            break;
        case AdEvent::Closed:
            Debug::Log("HandleRewardedAdClosed event received");
            // Closing ends the ad but grants nothing; a video closed early leaves the reward flag
            // as it was.
            SetAdCompleted();
            // Keeps a video that became ready in the meantime, and otherwise starts loading a new
            // one.
            RequestRewardBasedVideo();
            break;
        case AdEvent::LeftApplication:
            break;  // not an event of a rewarded video
    }
}

}  // namespace zen
