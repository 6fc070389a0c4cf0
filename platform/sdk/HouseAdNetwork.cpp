/*
 * Decides whether a load is filled, tracks the ad that covers the game and queues the resulting
 * events on the worker. A full-screen ad goes from Show, which holds it in covering_, to Close,
 * which releases it and queues the reward and closing events. Both change the state at once on the
 * calling thread, while the listener hears of it later from the worker. Initialize has to run
 * before the first load, or that load is answered with a failure.
 */
#include "platform/sdk/HouseAdNetwork.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace zen::sdk {

namespace {
HouseAdNetwork* currentNetwork = nullptr;
}  // namespace

HouseAdNetwork::HouseAdNetwork(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
    assert(!currentNetwork && "one house ad network at a time");
    currentNetwork = this;
}

HouseAdNetwork::~HouseAdNetwork() { currentNetwork = nullptr; }

HouseAdNetwork* HouseAdNetwork::current() { return currentNetwork; }

void HouseAdNetwork::Initialize(const std::string& appId) {
    if (!IsAdAppId(appId))
        throw engine::ContentError("house ads: '" + appId + "' is not an app id (ca-app-pub-<16 digits>~<10 digits>)");
    settings_ = HouseAdSettings::Load(contentDir_);
    initialized_ = true;
}

std::shared_ptr<HouseAd> HouseAdNetwork::Create(AdFormat format, std::string unitId) {
    auto ad = std::make_shared<HouseAd>(*this, format, std::move(unitId));
    // Held weakly, so the list does not keep a banner alive after its owner lets go.
    if (format == AdFormat::Banner) banners_.push_back(ad);
    return ad;
}

void HouseAdNetwork::Fire(const std::shared_ptr<HouseAd>& ad, AdEventArgs args, double delay) {
    // The queued call holds the ad weakly: an ad released before the delay is over gets no event.
    worker_.After(delay, [weak = std::weak_ptr<HouseAd>(ad), args = std::move(args)] {
        if (const auto live = weak.lock()) live->Fire(args);
    });
}

void HouseAdNetwork::Load(const std::shared_ptr<HouseAd>& ad) {
    AdEventArgs answer{.event = AdEvent::FailedToLoad};
    if (!initialized_) {
        answer.message = "The ad network was not initialised";
    } else if (!IsAdUnitId(ad->unitId())) {
        answer.message = "Invalid ad unit id '" + ad->unitId() + "'";
    } else {
        // Evenly spread: a rate of 0.5 fills every second load, 1 every load, 0 none.
        fillCredit_ += settings_.fillRate;
        // The tolerance absorbs rounding: at a rate of 0.1, ten additions give 0.9999999999999999,
        // and the tenth load must still fill.
        if (fillCredit_ >= 1.0 - 1e-9) {
            fillCredit_ -= 1.0;
            answer.event = AdEvent::Loaded;
        } else {
            answer.message = "No fill";
        }
    }
    Fire(ad, std::move(answer), initialized_ ? settings_.loadDelaySeconds : 0.0);
}

void HouseAdNetwork::Show(const std::shared_ptr<HouseAd>& ad) {
    if (ad->format() == AdFormat::Banner) return;  // a banner shows once it has loaded
    const bool rewarded = ad->format() == AdFormat::Rewarded;
    if (covering_ || ad->state() != HouseAd::State::Loaded || ad->destroyed()) {
        engine::Debug::Log("house ads: show refused, " +
                           std::string(covering_ ? "an ad already covers the game" : "the ad is not loaded"));
        // Interstitials have no event for a refused show.
        if (rewarded)
            Fire(ad, {.event = AdEvent::FailedToShow, .message = covering_ ? "Ad already showing" : "Ad not ready"});
        return;
    }
    ad->SetState(HouseAd::State::Showing);
    // Shared ownership keeps the ad alive while it covers the game, even if its owner drops it.
    covering_ = ad;
    coveredAt_ = ServiceWorker::Now();
    // Remembered for this cover, so changing the option while the ad is up cannot leave the clock
    // stopped.
    pausedClock_ = pauseWhileCovering_ && engine::Engine::exists();
    if (pausedClock_) {
        timeScaleBeforeCover_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
    }
    Fire(ad, {.event = AdEvent::Opening});
}

bool HouseAdNetwork::BannerShown() const {
    return std::any_of(banners_.begin(), banners_.end(), [](const std::weak_ptr<HouseAd>& weak) {
        const auto banner = weak.lock();
        return banner && !banner->destroyed() && banner->state() == HouseAd::State::Loaded;
    });
}

bool HouseAdNetwork::CanClose() const {
    if (!covering_) return false;
    return covering_->format() == AdFormat::Rewarded || CoveredSeconds() >= kInterstitialCloseAfter;
}

int HouseAdNetwork::VideoSecondsLeft() const {
    if (!covering_ || covering_->format() != AdFormat::Rewarded) return 0;
    // With a 15 s video and 3.2 s covered, 11.8 rounds up to 12. Subtracting 1e-9 keeps a rounding
    // error just above 12 from showing as 13, and max holds the result at 0 after the end.
    return std::max(0, static_cast<int>(std::ceil(settings_.videoSeconds - CoveredSeconds() - 1e-9)));
}

void HouseAdNetwork::Close() {
    if (!CanClose()) return;
    // A copy, because Uncover clears covering_ and the ad is still needed below.
    const std::shared_ptr<HouseAd> ad = covering_;
    // Must be worked out before Uncover: with nothing covering, VideoSecondsLeft returns 0 and a
    // video closed early would count as watched.
    const bool watched = ad->format() == AdFormat::Rewarded && VideoSecondsLeft() == 0;
    Uncover();
    ad->SetState(HouseAd::State::Used);
    if (watched)
        Fire(ad, {.event = AdEvent::EarnedReward, .amount = settings_.rewardAmount, .type = settings_.rewardType});
    Fire(ad, {.event = AdEvent::Closed});
}

void HouseAdNetwork::Uncover() {
    covering_.reset();
    if (pausedClock_ && engine::Engine::exists()) engine::Time::SetTimeScale(timeScaleBeforeCover_);
    pausedClock_ = false;
}

void HouseAdNetwork::Forget(const HouseAd& ad) {
    // Expired entries are swept out along with the ad itself.
    std::erase_if(banners_, [&ad](const std::weak_ptr<HouseAd>& weak) {
        const auto banner = weak.lock();
        return !banner || banner.get() == &ad;
    });
    // Destroying the covering ad also restarts a clock it stopped, but queues no Closed event.
    if (covering_.get() == &ad) Uncover();
}

}  // namespace zen::sdk
