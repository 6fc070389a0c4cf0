#pragma once
// Draws the native one-button notice in the game's own UI: while a notice is open, `card` is shown
// with its title and text, and the card's "Ok" button (bound to Ok) dismisses it. Without this a
// notice that stops the game clock would leave a desktop player with a frozen, silent screen.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace zen::sdk {

class NoticeOverlay final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> card;
    engine::Ref<ui::Text> title;
    engine::Ref<ui::Text> text;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    /// Runs every frame, also while game time is stopped.
    void Update() override;
};

}  // namespace zen::sdk
