#pragma once
// The part TextMesh and AdvancedText share: a text drawn flat in the object's xy plane, readable
// from -z (facing a camera that looks along +z), lines running along +x.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Colored.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Alignment.h"

namespace zen::render {

/// Which point of the text block sits at the object's position; the same nine as UI text alignment.
using TextAnchor = TextAlign;

/// A ring around the glyphs in another colour; its width is in line heights (0: none).
struct TextOutline {
    float width = 0.0f;
    engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
};

class Label3D : public engine::Behaviour, public engine::Colored {
public:
    std::string text;
    float characterSize = 1.0f;
    /// With characterSize, the height of a line: characterSize × fontSize / 10 local units.
    std::int32_t fontSize = 10;
    TextAnchor anchor = TextAnchor::MiddleCenter;

    void Fields(engine::FieldVisitor& v) override;

    [[nodiscard]] engine::Color color() const override { return color_; }
    void SetColor(engine::Color c) override { color_ = c; }
    /// The height of a line in local units.
    [[nodiscard]] float lineHeight() const { return characterSize * float(fontSize) / 10.0f; }
    [[nodiscard]] virtual TextOutline outline() const { return {}; }

protected:
    Label3D() = default;
    Label3D(const Label3D&) = default;

private:
    engine::Color color_{1.0f};
};

}  // namespace zen::render
