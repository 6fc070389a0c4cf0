#pragma once
// The house ad network: the local stand-in of the ad SDK. Loads answer after the settings' delay
// with the settings' fill rate; a loaded banner sits at the bottom of the screen; an interstitial
// covers the game with a close control after 2 s; a rewarded video counts down and pays only when
// it was watched to the end, and can be closed early. HouseAdOverlay draws all of it in the
// scene's UI; without one (headless fixtures) the same state exists and nothing is drawn.
//
// One clock: loads, the close delay and the video count the engine's unscaled time, and the
// events come from a ServiceWorker, so an event due in a frame is handled in that frame.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/HouseAd.h"
#include "platform/sdk/HouseAdSettings.h"
#include "platform/sdk/ServiceWorker.h"

namespace zen::sdk {

class HouseAdNetwork {
public:
    static constexpr double kInterstitialCloseAfter = 2.0;  ///< seconds before the close control shows

    /// Joins the main loop's queue; `contentDir` holds the build settings.
    explicit HouseAdNetwork(std::filesystem::path contentDir);
    ~HouseAdNetwork();
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    /// The network of the running engine, or null.
    [[nodiscard]] static HouseAdNetwork* current();

    /// Starts the network for `appId` and reads the build settings; throws engine::ContentError.
    /// Loads made before it fail.
    void Initialize(const std::string& appId);
    /// While a full-screen ad covers the game the game clock stops, and it runs again as before
    /// when the ad closes (what the SDK's option to pause the app while an ad shows does).
    void SetPauseWhileCovering(bool pause) { pauseWhileCovering_ = pause; }
    [[nodiscard]] std::shared_ptr<HouseAd> Create(AdFormat format, std::string unitId);
    [[nodiscard]] const HouseAdSettings& settings() const { return settings_; }

    // What is on the screen (main thread).
    [[nodiscard]] bool BannerShown() const;
    /// The interstitial or video that covers the game, or null.
    [[nodiscard]] const HouseAd* covering() const { return covering_.get(); }
    [[nodiscard]] bool CanClose() const;
    /// Whole seconds the video still runs, rounded up; 0 once it was watched to the end.
    [[nodiscard]] int VideoSecondsLeft() const;
    /// The close control of the covering ad.
    void Close();

    // For HouseAd (main thread).
    void Load(const std::shared_ptr<HouseAd>& ad);
    void Show(const std::shared_ptr<HouseAd>& ad);
    void Forget(const HouseAd& ad);

private:
    [[nodiscard]] double CoveredSeconds() const { return ServiceWorker::Now() - coveredAt_; }
    /// The event reaches the ad's listener on the worker, `delay` seconds from now.
    void Fire(const std::shared_ptr<HouseAd>& ad, AdEventArgs args, double delay = 0.0);
    void Uncover();

    std::filesystem::path contentDir_;
    HouseAdSettings settings_;
    bool initialized_ = false;
    bool pauseWhileCovering_ = false;
    double fillCredit_ = 0.0;
    std::vector<std::weak_ptr<HouseAd>> banners_;
    std::shared_ptr<HouseAd> covering_;
    double coveredAt_ = 0.0;
    bool pausedClock_ = false;  // this cover stopped the game clock
    float timeScaleBeforeCover_ = 1.0f;
    ServiceWorker worker_;  // last: it stops first, while everything its calls touch still stands
};

}  // namespace zen::sdk
