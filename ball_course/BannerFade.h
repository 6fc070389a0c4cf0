#pragma once
// Fades the 3D label on its object out as the course carries it down to the banner strip at the
// bottom of the screen, so that a player never sees it half under the strip. It looks at the
// label's near edge, its lowest point on the screen, and only while the level's banner is shown.
#include "platform/engine/Behaviour.h"

namespace zen {

class BannerFade final : public engine::Behaviour {
public:
    float fadeHeight = 0.12f;  ///< the share of the screen's height above the strip over which it fades

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

private:
    /// How much of the label shows now: 1 clear of the strip, 0 from where it would touch it.
    [[nodiscard]] float Visibility() const;

    float authoredAlpha_ = 1.0f;
};

}  // namespace zen
