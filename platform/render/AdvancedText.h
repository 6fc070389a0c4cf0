#pragma once
// A 3D label with an outline around its glyphs.
#include "platform/render/Label3D.h"

namespace zen::render {

class AdvancedText final : public Label3D {
public:
    float outlineWidth = 0.0f;  ///< in line heights
    engine::Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    void Fields(engine::FieldVisitor& v) override;
    /// The outline fades with the text.
    [[nodiscard]] TextOutline outline() const override {
        engine::Color ring = outlineColor;
        ring.w *= color().w;
        return {outlineWidth, ring};
    }
};

}  // namespace zen::render
