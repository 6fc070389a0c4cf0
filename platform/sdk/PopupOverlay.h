#pragma once
// Draws the native popup on top in the game's own UI: while one is open, `card` is shown with its
// title and text, and either the notice's `ok` button or the dialog's `yes` and `no` buttons with
// their labels. The buttons are bound to Press with their index (Ok and yes 0, no 1). The card
// covers the whole screen, so the controls beneath take no clicks while it is open.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace zen::sdk {

class PopupOverlay final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> card;
    engine::Ref<ui::Text> title;
    engine::Ref<ui::Text> text;
    engine::Ref<engine::GameObject> ok;
    engine::Ref<engine::GameObject> yes;
    engine::Ref<engine::GameObject> no;
    engine::Ref<ui::Text> yesLabel;
    engine::Ref<ui::Text> noLabel;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    /// Runs every frame, also while game time is stopped.
    void Update() override;
};

}  // namespace zen::sdk
