/*
 * Turns clicks into calls of the onClick bindings and the pointer's state into a tint. Awake only
 * reports bad bindings; PointerClick makes the calls, and ShowState colours whatever target()
 * finds.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Image.h"

namespace zen::ui {

void Button::Fields(engine::FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("targetGraphic", targetGraphic);
    v.Field("onClick", onClick);
}

void Button::Awake() { ReportBadBindings(onClick, *this, "onClick", nullptr); }

void Button::PointerClick() {
    if (IsInteractable()) CallBindings(onClick, *this, "onClick", nullptr);
}

// Looked up on each call, so a changed targetGraphic counts from the next ShowState.
Graphic* Button::target() const { return targetGraphic ? targetGraphic.get() : GetComponent<Image>(); }

void Button::ShowState(State state) {
    Graphic* graphic = target();
    if (!graphic) return;
    // The button's own flag beats the state passed in, so hovering a disabled button does not
    // light it up.
    if (!interactable) state = State::Disabled;
    switch (state) {
        case State::Normal:
            graphic->SetTint(normalColor);
            break;
        case State::Highlighted:
            graphic->SetTint(highlightedColor);
            break;
        case State::Pressed:
            graphic->SetTint(pressedColor);
            break;
        case State::Disabled:
            graphic->SetTint(disabledColor);
            break;
    }
}

}  // namespace zen::ui
