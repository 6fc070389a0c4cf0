#pragma once
// The game's contact with the ad network: banner, interstitial and rewarded video, and the ad flags
// of Configure that the game flow waits on.
//
// The network (platform/sdk/HouseAdNetwork) answers on a worker thread; every answer is posted to
// the main loop before its handler runs, and reaches this controller only while it lives: the ads
// of a controller that is gone are destroyed with it, since nothing could show them any more.
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/AdRequest.h"
#include "platform/sdk/HouseAd.h"

namespace zen {

class GoogleMediationController final : public engine::Behaviour {
public:
    static inline engine::Ref<GoogleMediationController> Instance;

    std::shared_ptr<sdk::HouseAd> bannerView;  ///< kept after it is destroyed until the next banner
    std::shared_ptr<sdk::HouseAd> interstitial;
    std::shared_ptr<sdk::HouseAd> rewardedAd;
    bool isInter_loaded = false;   ///< an interstitial has loaded and was not opened since
    bool isbanner_loaded = false;  ///< a banner was asked for and is not gone since
    // Build settings "adAppId", "adInterstitialId", "adRewardedVideoId", "adBannerId".
    std::string ad_AppID;
    std::string ad_interstitialID;
    std::string ad_rewardVideoID;
    std::string ad_bannerID;

    void Operations(engine::OperationVisitor& v) override;
    /// Registers itself unless a live controller is registered already, reads the identifiers,
    /// starts the network and asks for a rewarded video.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestBanner();
    void DestroyBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    /// Shows the loaded interstitial; with none loaded the ad step counts as completed at once.
    void ShowInterstitial();
    /// Shows the loaded rewarded video; with none the game clock stops behind a notice.
    void ShowRewardBasedVideo();
    [[nodiscard]] bool isInterstitialLoaded() const;
    [[nodiscard]] bool isVideoAdReady() const;
    /// Starts the internet check loop: while no run is in progress, every 0.5 s of game time,
    /// missing ads are asked for again.
    void CheckInternet();
    /// Hands the earned reward to the game flow.
    void AdReward();
    /// Every load's request: the test device, the game's keyword and, for family-safe requests,
    /// the content rating.
    [[nodiscard]] static sdk::AdRequest CreateAdRequest();

private:
    /// Makes an ad whose events reach this controller's handlers on the main loop.
    [[nodiscard]] std::shared_ptr<sdk::HouseAd> Create(sdk::AdFormat format, const std::string& unitId);
    void Handle(sdk::AdFormat format, const sdk::AdEventArgs& args);
    void HandleBannerEvent(const sdk::AdEventArgs& args);
    void HandleInterstitialEvent(const sdk::AdEventArgs& args);
    void HandleRewardedEvent(const sdk::AdEventArgs& args);
    engine::Routine InternetCheck();
};

}  // namespace zen
