#pragma once
// A TrueType font drawn from a distance-field atlas, so that one atlas serves every text size
// and an outline is a second edge further out. Covers Latin-1; other characters show as '?'.
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace zen::render {

/// One glyph's rectangle in layout units and where it lies in the atlas (v = 0 at its bottom row).
struct GlyphQuad {
    engine::Vector2 min{0.0f};
    engine::Vector2 max{0.0f};
    engine::Vector2 uvMin{0.0f};
    engine::Vector2 uvMax{0.0f};
};

/// Glyphs of a text block whose top left corner is at the origin; y goes up, so lines go down.
struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    engine::Vector2 size{0.0f};  ///< the widest line and the height of all lines
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font the renderer draws every text with (DejaVu Sans).
    [[nodiscard]] static std::filesystem::path DefaultFile();
    /// Reads the file and draws the atlas; null, with the reason in `error`, when it cannot.
    [[nodiscard]] static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string& error);
    /// Starts that work on another thread, so that it goes on while the window opens; the next
    /// Load of `file` waits for it and takes its result. One file at a time.
    static void LoadAhead(const std::filesystem::path& file);

    /// The distance field in the alpha channel: 0.5 on the glyphs' edges, more inside.
    [[nodiscard]] const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    /// Lays out UTF-8 text with '\n' line breaks at `size` units for a line's ascent to descent.
    /// Each line is placed `alignX` of the way from the left (0) to the right (1) of the block;
    /// lines longer than `maxWidth` wrap at spaces.
    [[nodiscard]] TextLayout Layout(std::string_view text, float size, float alignX = 0.0f,
                                    float maxWidth = std::numeric_limits<float>::infinity()) const;
    /// How much the distance field falls over one unit of text size: turns an outline width in
    /// text sizes into a step of the field.
    [[nodiscard]] float fieldPerSize() const;

private:
    struct Face;
    explicit Font(std::unique_ptr<Face> face);
    [[nodiscard]] static std::unique_ptr<Font> Read(const std::filesystem::path& file, std::string& error);

    std::unique_ptr<Face> face_;
    std::shared_ptr<Texture> atlas_;
};

}  // namespace zen::render
