#pragma once
// A control that calls its onClick bindings when clicked, and tints its target graphic by state.
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/OperationBinding.h"
#include "platform/ui/Selectable.h"

namespace zen::ui {

class Button final : public Selectable {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    engine::Color normalColor{1.0f};
    engine::Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// The graphic the state tints; when unset, the Image on the button's object.
    engine::Ref<Graphic> targetGraphic;
    std::vector<OperationBinding> onClick;

    void Fields(engine::FieldVisitor& v) override;
    /// Reports every binding that cannot be called, one line each.
    void Awake() override;
    /// Calls the onClick bindings in order, when interactable.
    void PointerClick() override;

    /// The graphic the state tints, or null.
    [[nodiscard]] Graphic* target() const;
    /// Tints the target for the pointer's state; a non-interactable button shows Disabled.
    void ShowState(State state);
};

}  // namespace zen::ui
