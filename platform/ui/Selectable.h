#pragma once
// The base of the controls the pointer works (Button, Slider, InputField). The event system
// sends a press to the nearest control on or above the topmost graphic under the pointer.
#include "platform/engine/GameObject.h"

namespace zen::ui {

class Selectable : public engine::Behaviour {
public:
    bool interactable = true;

    void Fields(engine::FieldVisitor& v) override;

    /// Interactable, awake, active and enabled: what the pointer and scripts may work.
    [[nodiscard]] bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    /// The pointer went down on it, at a screen point.
    virtual void PointerDown(engine::Vector2 /*screenPoint*/) {}
    /// The pointer moved while held after going down on it.
    virtual void PointerDrag(engine::Vector2 /*screenPoint*/) {}
    /// The pointer went down and up on it, or a script clicked it.
    virtual void PointerClick() {}

    /// The nearest enabled control on `object` or above it; null when there is none.
    [[nodiscard]] static Selectable* ControlOf(const engine::GameObject& object);
};

}  // namespace zen::ui
