#pragma once
// The game's contact with the ad network: banner, interstitial and rewarded video, and the ad flags
// of Configure that the game flow waits on.
//
// No ad network is connected yet, so nothing ever loads by itself: a show request finds nothing
// loaded and answers as the network does then. The event handlers are public so that whatever
// stands in for the network (a test, a house-ad overlay) reports through the same path.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace zen {

class GoogleMediationController final : public engine::Behaviour {
public:
    static inline engine::Ref<GoogleMediationController> Instance;

    bool isInter_loaded = false;   ///< an interstitial has loaded and was not opened since
    bool isbanner_loaded = false;  ///< a banner was asked for and is not gone since
    bool isVideo_loaded = false;   ///< a rewarded video is ready to show

    /// Registers itself unless a live controller is registered already.
    void Awake() override;
    void Start() override;

    void RequestBanner();
    void DestroyBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    /// Shows the loaded interstitial; with none loaded the ad step counts as completed at once.
    void ShowInterstitial();
    /// Shows the loaded rewarded video; with none the game clock stops behind a notice.
    void ShowRewardBasedVideo();
    /// Hands the earned reward to the game flow.
    void AdReward();

    // What the ad network reports.
    void HandleInterstitialLoaded();
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleUserEarnedReward(double amount, const std::string& type);
    void HandleRewardedAdClosed();
};

}  // namespace zen
