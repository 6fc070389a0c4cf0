#pragma once
// Scales a canvas with the screen: canvas units are laid out for a reference resolution and grow
// or shrink with the screen's width, its height, or a blend of the two.
#include "platform/engine/GameObject.h"

namespace zen::ui {

class CanvasScaler final : public engine::Behaviour {
public:
    engine::Vector2 referenceResolution{800.0f, 600.0f};
    /// 0 follows the screen's width, 1 its height; values between blend the two in log space.
    float matchWidthOrHeight = 0.0f;
    /// Instead, the whole reference fits on the screen: the smaller of the two ratios, so that a
    /// layout made for a tall screen keeps its height in a wide window and gains room at the sides.
    bool expand = false;

    void Fields(engine::FieldVisitor& v) override;
    /// Reports a reference resolution that cannot scale anything.
    void Awake() override;

    void SetReferenceResolution(engine::Vector2 resolution) { referenceResolution = resolution; }
    /// Screen pixels per canvas unit on the running screen.
    [[nodiscard]] float scaleFactor() const;
    /// Screen pixels per canvas unit on a screen of `screenSize` pixels; 1 when either size is not
    /// positive.
    [[nodiscard]] float ScaleFactorFor(engine::Vector2 screenSize) const;
};

}  // namespace zen::ui
