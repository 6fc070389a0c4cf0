#pragma once
// Draws the social-login stand-in's cards in the game's own UI, over everything but the notices:
// the consent card of a login (`consent`, its text `consentText`, Continue and Cancel) and the
// share card (`share`, its text `shareText`, Share and Cancel). Each covers the screen and catches
// the clicks meant for the controls beneath; Cancel and Escape close it.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace zen::sdk {

class SocialLoginOverlay final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> consent;
    engine::Ref<ui::Text> consentText;
    engine::Ref<engine::GameObject> share;
    engine::Ref<ui::Text> shareText;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    /// Runs every frame, also while game time is stopped.
    void Update() override;
};

}  // namespace zen::sdk
