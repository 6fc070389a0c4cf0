#include "services/GoogleMediationController.h"

#include <sstream>

#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"
#include "services/GameAnalytics.h"
#include "services/RemoteData.h"

namespace zen {

using engine::Debug;
using sdk::NativePopup;

void GoogleMediationController::Awake() {
    if (!Instance) Instance = this;
    RequestRewardBasedVideo();
}

void GoogleMediationController::Start() {
    if (Configure::instance) Configure::instance->SetCanAdReward(false);
}

void GoogleMediationController::RequestBanner() {
    if (!RemoteData::isFullAdsEnabled || !RemoteData::isBannerAds_Enabled) return;
    Debug::Log(std::string("RequestBanner - ") + (isbanner_loaded ? "True" : "False"));
    if (isbanner_loaded) return;
    isbanner_loaded = true;
}

void GoogleMediationController::DestroyBanner() { isbanner_loaded = false; }

// There is no ad network to load from yet; a load arrives as HandleInterstitialLoaded.
void GoogleMediationController::RequestInterstitial() {}

// Likewise; a load arrives as HandleRewardedAdLoaded.
void GoogleMediationController::RequestRewardBasedVideo() {}

void GoogleMediationController::ShowInterstitial() {
    if (!sdk::Device::IsNetworkReachable()) {
        NativePopup::ShowMessage("Network", "No Internet Access");
        return;
    }
    if (Configure::instance && !Configure::instance->intAdsLoaded) RequestInterstitial();
    if (!RemoteData::isFullAdsEnabled) return;
    if (isInter_loaded) {
        const int shownSoFar = engine::SaturatingAdd(engine::Prefs::GetInt("ShowAdFrequency", 0), 1);
        engine::Prefs::SetInt("ShowAdFrequency", shownSoFar);
        GameAnalytics::AdFrequency(shownSoFar);
        return;  // the network reports the ad opening and closing
    }
    if (Configure::instance) Configure::instance->SetIsAdCompleted(true);
    Debug::Log("Interstitial is not ready yet");
}

void GoogleMediationController::ShowRewardBasedVideo() {
    if (!sdk::Device::IsNetworkReachable()) {
        NativePopup::ShowMessage("Network", "No Internet Access");
        return;
    }
    if (!RemoteData::isFullAdsEnabled) {
        NativePopup::ShowMessage("Video AD", "No Video Ad Available");
        return;
    }
    if (Configure::instance && !Configure::instance->rewAdsLoaded) RequestRewardBasedVideo();
    if (isVideo_loaded) {
        isVideo_loaded = false;  // the video plays; its events report how it ends
    } else {
        RequestRewardBasedVideo();
        if (Configure::instance) Configure::instance->SetIsAdCompleted(true);
        engine::Time::SetTimeScale(0.0f);
        NativePopup::ShowMessage("Network", "No VideoAd  Available");
        Debug::Log("Reward based video ad is not ready yet");
    }
    RequestRewardBasedVideo();
}

void GoogleMediationController::AdReward() {
    if (GameManager::instance) GameManager::instance->CheckRewardedAd();
}

void GoogleMediationController::HandleInterstitialLoaded() {
    Debug::Log("HandleInterstitialLoaded event received");
    isInter_loaded = true;
    if (Configure::instance) Configure::instance->intAdsLoaded = true;
}

void GoogleMediationController::HandleInterstitialOpened() {
    Debug::Log("HandleInterstitialOpened event received");
    isInter_loaded = false;
    if (Configure::instance) Configure::instance->SetIsAdCompleted(true);
}

void GoogleMediationController::HandleInterstitialClosed() {
    Debug::Log("HandleInterstitialClosed event received");
    if (!Configure::instance) return;
    Configure::instance->adShown = true;
    Configure::instance->SetIsAdCompleted(true);
}

void GoogleMediationController::HandleRewardedAdLoaded() {
    isVideo_loaded = true;
    if (Configure::instance) Configure::instance->rewAdsLoaded = true;
    Debug::Log("HandleRewardedAdLoaded event received");
}

void GoogleMediationController::HandleUserEarnedReward(double amount, const std::string& type) {
    std::ostringstream line;
    line << "HandleRewardedAdRewarded event received for " << amount << " " << type;
    Debug::Log(line.str());
    if (Configure::instance) {
        Configure::instance->SetCanAdReward(true);
        Configure::instance->SetIsAdCompleted(true);
    }
    AdReward();
}

void GoogleMediationController::HandleRewardedAdClosed() {
    Debug::Log("HandleRewardedAdClosed event received");
    if (Configure::instance) Configure::instance->SetIsAdCompleted(true);
    RequestRewardBasedVideo();
}

}  // namespace zen
