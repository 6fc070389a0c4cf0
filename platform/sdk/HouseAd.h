#pragma once
// One ad of the house ad network: a banner, an interstitial or a rewarded video, in the shape the
// ad SDKs give them. Its events reach its listener on the network's worker thread, as a real
// SDK's do; whoever listens hands them to the main loop.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdk/AdRequest.h"

namespace zen::sdk {

class HouseAdNetwork;

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class AdEvent { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed, LeftApplication };

struct AdEventArgs {
    AdEvent event = AdEvent::Loaded;
    std::string message{};  ///< why a load or a show failed
    double amount = 0.0;    ///< the reward
    std::string type{};     ///< the reward's kind
};

class HouseAd : public std::enable_shared_from_this<HouseAd> {
public:
    /// Called on the network's worker thread.
    using Listener = std::function<void(const AdEventArgs&)>;

    /// Made by HouseAdNetwork::Create.
    HouseAd(HouseAdNetwork& network, AdFormat format, std::string unitId);

    [[nodiscard]] AdFormat format() const { return format_; }
    [[nodiscard]] const std::string& unitId() const { return unitId_; }
    /// Set before the first load.
    void SetListener(Listener listener);
    /// Asks for an ad; the answer is a Loaded or FailedToLoad event. A loaded banner shows at the
    /// bottom of the screen until it is destroyed.
    void LoadAd(const AdRequest& request);
    /// Loaded, and not yet closed after a show.
    [[nodiscard]] bool IsLoaded() const;
    /// Covers the game with the interstitial or the rewarded video.
    void Show();
    /// Takes the ad off the screen; no event of it arrives any more.
    void Destroy();
    [[nodiscard]] bool destroyed() const;
    /// The request of the last load.
    [[nodiscard]] AdRequest request() const;

    // For the network.
    enum class State { Idle, Loading, Loaded, Failed, Showing, Used };
    [[nodiscard]] State state() const;
    void SetState(State state);
    /// Worker thread: the event reaches the listener unless the ad was destroyed.
    void Fire(const AdEventArgs& args);

private:
    HouseAdNetwork& network_;
    const AdFormat format_;
    const std::string unitId_;
    mutable std::mutex mutex_;
    Listener listener_;
    AdRequest request_;
    State state_ = State::Idle;
    bool destroyed_ = false;
};

}  // namespace zen::sdk
