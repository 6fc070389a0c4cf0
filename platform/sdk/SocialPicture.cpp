/*
 * Paints the profile picture pixel by pixel in memory: a coloured disc with soft edges and, when a
 * font and a name are there, the first letter over it. The letter comes from the font's distance
 * field atlas, sampled by Coverage at each pixel. The only state shared between calls is the font,
 * loaded once.
 */
#include "platform/sdk/SocialPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Font.h"

namespace zen::sdk {

namespace {

constexpr std::array<std::array<std::uint8_t, 3>, 6> kDiscColours{{
    {{66, 103, 178}}, {{46, 160, 90}}, {{214, 88, 64}}, {{140, 82, 196}}, {{220, 150, 30}}, {{30, 150, 170}}}};

const render::Font* UiFont() {
    static std::once_flag once;
    static std::unique_ptr<render::Font> font;
    // call_once lets several threads ask at the same time. A failed load is remembered as well, so
    // it is logged once and later calls get null.
    std::call_once(once, [] {
        std::string error;
        font = render::Font::Load(render::Font::DefaultFile(), error);
        if (!font) engine::Debug::LogError(engine::OneLine("social picture: no initial on the disc: " + error));
    });
    return font.get();
}

/// How much of the glyph covers the point (x, y) of the layout, 0 to 1.
float Coverage(const render::Texture& atlas, const render::GlyphQuad& glyph, float x, float y) {
    // Outside the quad the mapping below would run past the glyph's own rectangle and pick up
    // other parts of the atlas.
    if (x < glyph.min.x || x > glyph.max.x || y < glyph.min.y || y > glyph.max.y) return 0.0f;
    const float u = glyph.uvMin.x + (x - glyph.min.x) / (glyph.max.x - glyph.min.x) * (glyph.uvMax.x - glyph.uvMin.x);
    const float v = glyph.uvMin.y + (y - glyph.min.y) / (glyph.max.y - glyph.min.y) * (glyph.uvMax.y - glyph.uvMin.y);
    const int column = std::clamp(int(u * float(atlas.width())), 0, atlas.width() - 1);
    // v runs upwards while bitmap rows run downwards, hence 1 - v.
    const int row = std::clamp(int((1.0f - v) * float(atlas.height())), 0, atlas.height() - 1);
    const float field = float(atlas.pixels().At(column, row)[3]) / 255.0f;
    // A narrow ramp around the outline at 0.5 smooths the edge: 0.45 gives 0, 0.5 gives half, 0.55
    // gives 1.
    return std::clamp((field - 0.45f) / 0.1f, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<render::Texture> SocialPicture(std::string_view id, std::string_view firstName) {
    const auto& disc = kDiscColours[std::hash<std::string_view>{}(id) % kDiscColours.size()];
    constexpr int size = kSocialPictureSize;
    render::Bitmap picture = render::Bitmap::Filled(size, size, {0, 0, 0, 0});

    const render::Font* font = UiFont();
    render::TextLayout initial;
    if (font && !firstName.empty()) initial = font->Layout(firstName.substr(0, 1), size * 0.8f, 0.5f);
    // The layout's block has its top left at the origin and y up: centre the glyph on the disc.
    engine::Vector2 glyphMin{0.0f}, glyphMax{0.0f};
    if (!initial.glyphs.empty()) {
        glyphMin = initial.glyphs[0].min;
        glyphMax = initial.glyphs[0].max;
    }
    const engine::Vector2 offset = (glyphMin + glyphMax) * 0.5f;

    const float radius = size * 0.5f;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Pixel centres are measured from the disc's middle, with y up as in the layout.
            const float x = float(column) + 0.5f - radius;
            const float y = radius - (float(row) + 0.5f);
            // The last pixel before the rim fades out. With radius 25, column 0 of row 25 lies
            // about 24.5 from the middle, so inside is about 0.49 and alpha 126; the corners stay
            // transparent.
            const float inside = std::clamp(radius - std::hypot(x, y), 0.0f, 1.0f);
            if (inside <= 0.0f) continue;
            const float ink =
                initial.glyphs.empty() ? 0.0f : Coverage(*font->atlas(), initial.glyphs[0], x + offset.x, y + offset.y);
            std::uint8_t* pixel = &picture.rgba[(std::size_t(row) * size + std::size_t(column)) * 4];
            for (int c = 0; c < 3; ++c) pixel[c] = std::uint8_t(std::lround(disc[c] + (255.0f - disc[c]) * ink));
            pixel[3] = std::uint8_t(std::lround(255.0f * inside));
        }
    }
    return std::make_shared<render::Texture>(std::move(picture));
}

}  // namespace zen::sdk
