/*
 * Mirrors the ad network's state onto the scene's objects. Update polls the current network and
 * switches the objects to match, and the Close operation sends the player's request back to the
 * network, which decides whether the ad may close yet. With no network the objects are hidden and
 * Close does nothing.
 */
#include "platform/sdk/HouseAdOverlay.h"

#include "platform/sdk/HouseAdNetwork.h"

namespace zen::sdk {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    // Skips unset references, and calls SetActive only on a change because Update comes here every
    // frame.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void HouseAdOverlay::Fields(engine::FieldVisitor& v) {
    v.Field("banner", banner);
    v.Field("cover", cover);
    v.Field("interstitial", interstitial);
    v.Field("video", video);
    v.Field("countdown", countdown);
    v.Field("close", close);
}

void HouseAdOverlay::Operations(engine::OperationVisitor& v) {
    v.Operation("Close", [] {
        if (HouseAdNetwork* network = HouseAdNetwork::current()) network->Close();
    });
}

void HouseAdOverlay::Update() {
    const HouseAdNetwork* network = HouseAdNetwork::current();
    const HouseAd* shown = network ? network->covering() : nullptr;
    const bool isVideo = shown && shown->format() == AdFormat::Rewarded;
    Show(banner, network && network->BannerShown());
    Show(cover, shown != nullptr);
    Show(interstitial, shown && !isVideo);
    Show(video, isVideo);
    Show(close, network && network->CanClose());
    if (isVideo && countdown) {
        const int left = network->VideoSecondsLeft();
        countdown->text = left > 0 ? "Reward in " + std::to_string(left) : "Reward earned";
    }
}

}  // namespace zen::sdk
