#pragma once
// Draws the house ad network in the game's own UI: `banner` while a banner is loaded; `cover`
// while an interstitial or a rewarded video covers the game, showing `interstitial` or `video`;
// the video's `countdown`; and `close`, the close control (bound to Close), once the ad may be
// closed: after 2 s for an interstitial, at any time for a video, which pays only when it was
// watched to the end.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace zen::sdk {

class HouseAdOverlay final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::GameObject> cover;
    engine::Ref<engine::GameObject> interstitial;
    engine::Ref<engine::GameObject> video;
    engine::Ref<ui::Text> countdown;
    engine::Ref<engine::GameObject> close;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    /// Runs every frame, also while the cover has stopped game time.
    void Update() override;
};

}  // namespace zen::sdk
