/*
 * Bakes a font's glyphs into one distance-field texture and lays text out as quads over it. Read
 * parses the file, records each glyph's metrics, has MakeFields draw the fields on several threads
 * and packs them into the atlas. LoadAhead runs Read in the background and parks its future in a
 * process-wide slot, from which Load takes it. Layout measures in atlas pixels at the bake size
 * and scales the result, so it needs the metrics kept in Face but not the texture.
 */
#include "platform/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/StartUpLog.h"
#include "platform/render/RowWorkers.h"

namespace zen::render {

namespace {

constexpr float kBakeSize = 40.0f;  // atlas pixels from ascent to descent
constexpr int kPadding = 6;         // atlas pixels of field around each glyph
constexpr unsigned char kOnEdge = 128;
constexpr float kFieldPerPixel = float(kOnEdge) / float(kPadding);
constexpr int kAtlasWidth = 512;
constexpr char32_t kLastCodepoint = 0xFF;

struct Glyph {
    int index = 0;  // in the font file, for kerning
    float advance = 0.0f;
    // The bitmap in atlas pixels from the pen on the baseline, y up; none for a blank glyph.
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    engine::Vector2 uvMin{0.0f};
    engine::Vector2 uvMax{0.0f};
    bool present = false;
};

/// The code points of UTF-8 text; a malformed sequence gives U+FFFD.
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + std::size_t(length) > text.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Masks off the length bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. The bytes C3 A9 give 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(valid ? point : 0xFFFD);
        // After a malformed sequence only the lead byte is skipped, so a good character that
        // begins inside it is still read.
        i += valid ? std::size_t(length) : 1;
    }
    return points;
}

}  // namespace

// What Layout needs after the bake, in atlas pixels. The font info points into `data`, so those
// bytes must stay alive and unmoved as long as the kerning is looked up.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
    std::array<Glyph, kLastCodepoint + 1> glyphs{};

    [[nodiscard]] const Glyph& Find(char32_t point) const {
        // The bounds test comes first, as the table ends at U+00FF. The fallback relies on Read
        // refusing a font without '?'.
        return point <= kLastCodepoint && glyphs[point].present ? glyphs[point] : glyphs['?'];
    }
    // The pair's kerning, usually negative or zero; the first glyph of a line has nothing before
    // it and gets none.
    [[nodiscard]] float Kern(const Glyph* before, const Glyph& glyph) const {
        return before ? float(stbtt_GetGlyphKernAdvance(&info, before->index, glyph.index)) * scale : 0.0f;
    }
    /// The advance of points [begin, end), in atlas pixels.
    [[nodiscard]] float Width(const std::vector<char32_t>& points, std::size_t begin, std::size_t end) const {
        float pen = 0.0f;
        const Glyph* before = nullptr;
        for (std::size_t i = begin; i < end; ++i) {
            const Glyph& glyph = Find(points[i]);
            pen += Kern(before, glyph) + glyph.advance;
            before = &glyph;
        }
        return pen;
    }
};

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}

Font::~Font() = default;

std::filesystem::path Font::DefaultFile() { return std::filesystem::path(ZEN_FONT_DIR) / "DejaVuSans.ttf"; }

namespace {

/// A glyph's distance field, made on any thread.
struct Field {
    int width = 0, height = 0, xOffset = 0, yOffset = 0;
    std::vector<unsigned char> values;  // empty for a blank glyph
};

/// stb's exact fields cost about a millisecond a glyph, so the glyphs are shared among a few threads.
std::vector<Field> MakeFields(const stbtt_fontinfo& info, float scale, const std::vector<int>& indices) {
    std::vector<Field> fields(indices.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The shared counter hands each index to one thread, so the threads write to different
        // elements of `fields` and need no lock. A thread that gets quick glyphs simply takes more
        // of them.
        for (std::size_t i = next++; i < indices.size(); i = next++) {
            Field& f = fields[i];
            unsigned char* values = stbtt_GetGlyphSDF(&info, scale, indices[i], kPadding, kOnEdge, kFieldPerPixel,
                                                      &f.width, &f.height, &f.xOffset, &f.yOffset);
            if (!values) continue;
            f.values.assign(values, values + f.width * f.height);
            stbtt_FreeSDF(values, nullptr);
        }
    };
    // The atlas is drawn while the main thread opens the window: one core is left to that.
    constexpr int kMaxThreads = 4;
    // The calling thread works too, hence the last - 1: eight cores give 3 helpers, while two
    // cores give none and the caller does it all.
    const int helpers = std::clamp(UsableCores() - 1, 1, kMaxThreads) - 1;
    std::vector<std::thread> threads;
    for (int t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    // The helpers use this function's locals by reference, so they must end before it returns.
    for (std::thread& thread : threads) thread.join();
    return fields;
}

/// The font LoadAhead is reading, until Load takes it.
struct Ahead {
    std::mutex mutex;
    std::filesystem::path file;
    std::future<std::pair<std::unique_ptr<Font>, std::string>> font;  // and the error when it is null
};

Ahead& TheAhead() {
    static Ahead ahead;
    return ahead;
}

}  // namespace

void Font::LoadAhead(const std::filesystem::path& file) {
    Ahead& ahead = TheAhead();
    std::lock_guard lock(ahead.mutex);
    // A result that nobody has taken yet is kept, and a second request is dropped, even one for
    // another file.
    if (ahead.font.valid()) return;
    ahead.file = file;
    ahead.font = std::async(std::launch::async, [file] {
        std::string error;
        std::unique_ptr<Font> font = Read(file, error);
        return std::pair(std::move(font), std::move(error));
    });
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error) {
    Ahead& ahead = TheAhead();
    std::unique_lock lock(ahead.mutex);
    // A request for a different file leaves the pending one in its slot and reads its own file
    // below.
    if (ahead.font.valid() && ahead.file == file) {
        // Moving the future out empties the slot, so LoadAhead can start again, and the lock is
        // let go before the wait so that other callers are not held up by the bake.
        auto loading = std::move(ahead.font);
        lock.unlock();
        const engine::StartUpLog::Part timed("font atlas wait");
        auto [font, problem] = loading.get();
        error = std::move(problem);
        // The move is needed: a structured binding is not moved from implicitly on return, and a
        // unique_ptr cannot be copied.
        return std::move(font);
    }
    lock.unlock();
    return Read(file, error);
}

std::unique_ptr<Font> Font::Read(const std::filesystem::path& file, std::string& error) {
    const engine::StartUpLog::Part timed("font atlas");
    auto face = std::make_unique<Face>();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file has no bytes for stb to look at, so it goes straight to the error.
    const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    Face& f = *face;
    // Scales the font so that ascent minus descent is kBakeSize; Layout's size / kBakeSize depends
    // on this.
    f.scale = stbtt_ScaleForPixelHeight(&f.info, kBakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &lineGap);
    f.ascent = float(ascent) * f.scale;
    f.descent = float(descent) * f.scale;
    f.lineGap = float(lineGap) * f.scale;

    std::vector<char32_t> points;
    std::vector<int> indices;
    for (char32_t point = ' '; point <= kLastCodepoint; ++point) {
        // Skips the control characters 0x7F to 0x9F. They stay absent from the table and so show
        // as '?'.
        if (point > '~' && point < 0xA0) continue;
        const int index = stbtt_FindGlyphIndex(&f.info, int(point));
        // Index 0 is the font's own missing-glyph box; leaving the entry absent makes Find give
        // '?' instead.
        if (index == 0) continue;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
        f.glyphs[point] = {index, float(advance) * f.scale, 0, 0, 0, 0, {}, {}, true};
        points.push_back(point);
        indices.push_back(index);
    }
    if (!f.glyphs['?'].present) {
        error = "the font has no '?'";
        return nullptr;
    }
    // fields[i] belongs to points[i] and indices[i]; the packing below relies on the three running
    // in step.
    const std::vector<Field> fields = MakeFields(f.info, f.scale, indices);

    // Each glyph's field goes on a shelf of the atlas, rows from the top.
    struct Placed {
        char32_t point;
        int x, y;
        const Field* field;
    };
    std::vector<Placed> placed;
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Field& field = fields[i];
        // A blank glyph such as the space takes no room in the atlas and keeps zero width, but its
        // advance is already recorded.
        if (field.values.empty()) continue;
        // Starts a new shelf below the tallest field of the full one. The extra pixel between
        // fields and shelves keeps linear filtering from picking up a neighbour.
        if (x + field.width > kAtlasWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        placed.push_back({points[i], x, y, &field});
        Glyph& glyph = f.glyphs[points[i]];
        glyph.left = float(field.xOffset);
        // stb measures the offset downwards from the baseline, while glyph metrics here go up,
        // hence the sign.
        glyph.top = float(-field.yOffset);
        glyph.width = float(field.width);
        glyph.height = float(field.height);
        x += field.width + 1;
        shelf = std::max(shelf, field.height);
    }

    // The height is known only once everything is placed, so the pixels are copied in a second
    // pass. White with zero alpha means that only the alpha channel carries the field.
    Bitmap atlas = Bitmap::Filled(kAtlasWidth, y + shelf, {255, 255, 255, 0});
    const float atlasHeight = float(atlas.height);
    for (const Placed& p : placed) {
        const Field& field = *p.field;
        for (int row = 0; row < field.height; ++row)
            for (int column = 0; column < field.width; ++column)
                atlas.rgba[(std::size_t(p.y + row) * kAtlasWidth + std::size_t(p.x + column)) * 4 + 3] =
                    field.values[std::size_t(row * field.width + column)];
        Glyph& glyph = f.glyphs[p.point];
        // Rows are stored from the top but v grows upwards, so v is flipped. A field 50 rows high
        // at y = 0 in an atlas of 200 rows spans v from 0.75 to 1.
        glyph.uvMin = {float(p.x) / kAtlasWidth, 1.0f - float(p.y + field.height) / atlasHeight};
        glyph.uvMax = {float(p.x + field.width) / kAtlasWidth, 1.0f - float(p.y) / atlasHeight};
    }
    auto font = std::unique_ptr<Font>(new Font(std::move(face)));
    font->atlas_ = std::make_shared<Texture>(std::move(atlas));
    font->atlas_->name = "font " + file.filename().string();
    return font;
}

TextLayout Font::Layout(std::string_view text, float size, float alignX, float maxWidth) const {
    const Face& f = *face_;
    const float scale = size / kBakeSize;
    const std::vector<char32_t> points = Decode(text);

    // Lines as ranges of code points: hard breaks, then wraps at the last space that fits.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    const float widest = maxWidth / scale;
    std::size_t begin = 0;
    std::size_t space = 0;  // the last space on the line, or `begin` when there is none
    // Runs one past the last code point so that the end of the text closes the last line just as a
    // line break does.
    for (std::size_t i = 0; i <= points.size(); ++i) {
        if (i == points.size() || points[i] == '\n') {
            lines.emplace_back(begin, i);
            begin = space = i + 1;
            continue;
        }
        // Measures the line with the current character included. Without an earlier space there is
        // nowhere to break, so a single word wider than the limit stays whole and sticks out.
        if (space > begin && f.Width(points, begin, i + 1) > widest) {
            lines.emplace_back(begin, space);
            // The space at the break belongs to neither line. It now lies before `begin`, so the
            // new line cannot wrap until it meets a space of its own.
            begin = space + 1;
        }
        if (points[i] == ' ') space = i;
    }
    // The loop makes one empty line even of empty text; dropping it gives a size of zero.
    if (text.empty()) lines.clear();

    TextLayout layout;
    const float lineStep = (f.ascent - f.descent + f.lineGap) * scale;
    for (const auto& [first, last] : lines)
        layout.size.x = std::max(layout.size.x, f.Width(points, first, last) * scale);
    // The line gap counts between lines only. Three lines at size 20 are two line steps plus 20
    // high.
    layout.size.y = lines.empty() ? 0.0f : float(lines.size() - 1) * lineStep + (f.ascent - f.descent) * scale;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const auto [first, last] = lines[line];
        const float baseline = -f.ascent * scale - float(line) * lineStep;
        // Shares out the room left beside the line: in a block 100 wide, a line of 60 at alignX
        // 0.5 starts at 20.
        float pen = alignX * (layout.size.x - f.Width(points, first, last) * scale);
        const Glyph* before = nullptr;
        for (std::size_t i = first; i < last; ++i) {
            const Glyph& glyph = f.Find(points[i]);
            pen += f.Kern(before, glyph) * scale;
            before = &glyph;
            if (glyph.width > 0.0f) {
                // The quad takes in the padding around the glyph, so it is larger than the visible
                // shape and neighbours may overlap.
                layout.glyphs.push_back({{pen + glyph.left * scale, baseline + (glyph.top - glyph.height) * scale},
                                         {pen + (glyph.left + glyph.width) * scale, baseline + glyph.top * scale},
                                         glyph.uvMin,
                                         glyph.uvMax});
            }
            pen += glyph.advance * scale;
        }
    }
    return layout;
}

// About 3.35: the field falls from its edge value to 0 over 6 / 40 = 0.15 of the text size, so an
// outline cannot reach further out than that.
float Font::fieldPerSize() const { return kBakeSize * kFieldPerPixel / 255.0f; }

}  // namespace zen::render
