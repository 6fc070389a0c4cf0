/*
 * Keeps the state of one ad behind a mutex and leaves the decisions to the network. Loads and
 * shows go to the network, whose worker later calls Fire, which records how a load ended and
 * passes the event to the listener. The mutex is released before the network or the listener is
 * called, because either may call back into this object.
 */
#include "platform/sdk/HouseAd.h"

#include "platform/sdk/HouseAdNetwork.h"

namespace zen::sdk {

HouseAd::HouseAd(HouseAdNetwork& network, AdFormat format, std::string unitId)
    : network_(network), format_(format), unitId_(std::move(unitId)) {}

void HouseAd::SetListener(Listener listener) {
    const std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void HouseAd::LoadAd(const AdRequest& request) {
    {
        const std::lock_guard lock(mutex_);
        if (destroyed_) return;
        request_ = request;
        state_ = State::Loading;
    }
    network_.Load(shared_from_this());
}

bool HouseAd::IsLoaded() const {
    const std::lock_guard lock(mutex_);
    return !destroyed_ && (state_ == State::Loaded || state_ == State::Showing);
}

void HouseAd::Show() { network_.Show(shared_from_this()); }

void HouseAd::Destroy() {
    {
        const std::lock_guard lock(mutex_);
        if (destroyed_) return;
        // Set before the network forgets the ad, so an event already queued finds the flag in Fire
        // and is dropped.
        destroyed_ = true;
    }
    network_.Forget(*this);
}

bool HouseAd::destroyed() const {
    const std::lock_guard lock(mutex_);
    return destroyed_;
}

AdRequest HouseAd::request() const {
    const std::lock_guard lock(mutex_);
    return request_;
}

HouseAd::State HouseAd::state() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

void HouseAd::SetState(State state) {
    const std::lock_guard lock(mutex_);
    state_ = state;
}

void HouseAd::Fire(const AdEventArgs& args) {
    Listener listener;
    {
        const std::lock_guard lock(mutex_);
        if (destroyed_) return;
        if (args.event == AdEvent::Loaded) state_ = State::Loaded;
        if (args.event == AdEvent::FailedToLoad) state_ = State::Failed;
        // Copied so the listener runs unlocked: calling state() or Destroy() from it would
        // otherwise deadlock.
        listener = listener_;
    }
    if (listener) listener(args);
}

}  // namespace zen::sdk
