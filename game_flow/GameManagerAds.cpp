// When an interstitial covers the start of a level, and what a rewarded video pays.
#include "ball_course/Player.h"
#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/NativeMessage.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"
#include "services/GameAnalytics.h"
#include "services/GoogleMediationController.h"
#include "services/RemoteData.h"

namespace zen {

using AdType = Configure::AdType;
using RewardType = Configure::RewardType;
using engine::Debug;

namespace {

/// How long the interstitial rule waits for the network to answer a show.
constexpr float kInterstitialAnswerSeconds = 5.0f;

/// The switches an interstitial needs whichever side asks for it.
bool InterstitialsAllowed() {
    return RemoteData::isFullAdsEnabled && RemoteData::isAdsEnabled && sdk::Device::IsNetworkReachable();
}

bool InterstitialDue(AdType side) {
    const bool win = side == AdType::Win;
    const std::int32_t threshold = win ? RemoteData::adsWinCounter : RemoteData::adsFailCounter;
    const bool sideEnabled = win ? RemoteData::isAds_WinEnabled : RemoteData::isAds_FailEnabled;
    return Configure::instance->ReturnAdCounter(side) >= threshold &&
           engine::Prefs::GetInt("LastLevel") >= RemoteData::adsStartlevel && sideEnabled && InterstitialsAllowed();
}

}  // namespace

engine::Routine GameManager::ShowAdAtWin_Lose() {
    AdType side = AdType::None;
    if (InterstitialDue(AdType::Win)) {
        side = AdType::Win;
    } else if (InterstitialDue(AdType::Lose)) {
        side = AdType::Lose;
    }
    if (side == AdType::None) {
        UIAtStart();
        co_return;
    }
    UI.BlackPanel->gameObject().SetActive(true);
    co_await engine::WaitForSeconds{0.2f};
    // Offline or switched off during the cover: the ad controller would neither show an ad nor
    // report one completed, so the start screen comes without it and the counter keeps its count.
    if (!InterstitialsAllowed()) {
        UIAtStart();
        co_return;
    }
    ShowIntertitialsAd();
    Configure::instance->ResetAdCounter(side);
    // A show the network took but never answers (the ad went away in between) must not keep the
    // player behind the cover for good: after a while the start screen comes anyway. Unscaled
    // time, because a covering ad stops the game clock.
    const float giveUpAt = engine::Time::unscaledTime() + kInterstitialAnswerSeconds;
    while (!Configure::instance->ReturnIsAdCompleted()) {
        if (engine::Time::unscaledTime() >= giveUpAt) {
            Debug::Log("Interstitial did not answer; going on without it");
            break;
        }
        co_await engine::NextFrame{};
    }
    Configure::instance->SetIsAdCompleted(false);
    UIAtStart();
}

void GameManager::LoadIntertitialsAd() {
    if (GoogleMediationController::Instance) GoogleMediationController::Instance->RequestInterstitial();
}

void GameManager::ShowIntertitialsAd() {
    if (GoogleMediationController::Instance) {
        GoogleMediationController::Instance->ShowInterstitial();
    } else {
        Configure::instance->SetIsAdCompleted(true);  // no ad controller in this scene: nothing to wait for
    }
}

void GameManager::ShowCoinReward() {
    if (!RemoteData::isFullAdsEnabled) {
        NativeMessage("Video AD", "No Video Ad Available");
        return;
    }
    Configure::instance->currentReward = RewardType::Coins;
    if (GoogleMediationController::Instance) GoogleMediationController::Instance->ShowRewardBasedVideo();
}

void GameManager::ShowContinueReward() {
    if (!RemoteData::isFullAdsEnabled) {
        NativeMessage("Video AD", "No Video Ad Available");
        return;
    }
    GoogleMediationController* ads = GoogleMediationController::Instance.get();
    if (ads) ads->DestroyBanner();
    Configure::instance->currentReward = RewardType::ContinueGame;
    if (ads) ads->ShowRewardBasedVideo();
}

void GameManager::CheckRewardedAd() {
    Configure& configure = *Configure::instance;
    const bool earned = configure.completedAd && configure.canAdReward;
    if (configure.currentReward == RewardType::Coins) {
        Debug::Log("HandleRewardedAdClosed event received Ad Reward1");
        if (earned) {
            AddWatchADCoins();
            Debug::Log("HandleRewardedAdClosed event received Ad Reward2");
            StartRoutine(ShowRewardPopupAnimation(watchAdCoins));
            configure.completedAd = false;
            configure.canAdReward = false;
        }
    } else if (configure.currentReward == RewardType::ContinueGame && earned) {
        StopAllRoutines();
        SetUIPanels(false, true, false, false, false, false);
        UI.BlackPanel->gameObject().SetActive(false);
        player->Reset();
        engine::Time::SetTimeScale(1.0f);
        configure.completedAd = false;
        configure.canAdReward = false;
        if (GoogleMediationController::Instance) GoogleMediationController::Instance->RequestBanner();
    }
    configure.currentReward = RewardType::None;
}

void GameManager::AddWatchADCoins() {
    AddCoin(watchAdCoins);
    GameAnalytics::EarnVirtualCurrency("Ads_Reward", watchAdCoins);
}

}  // namespace zen
