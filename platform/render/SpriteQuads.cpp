/*
 * Turns particles, lines, mesh symbols, labels and UI items into quads of four vertices appended
 * to the caller's vector, without touching GL. The world-space builders make their corners from
 * the camera's axes, the eye's position or the label's own transform; the screen ones write pixel
 * positions with z at 0. Both kinds of text go through AddGlyphs and differ only in the offset and
 * the placing function they hand it. Corners run in turn around each quad, as AddQuad expects.
 */
#include "platform/render/SpriteQuads.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace zen::render {

namespace {

using engine::Vector2;
using engine::Vector3;

/// The glyph quads of `layout`, moved by `offset` and then through `place`.
template <class Place>
void AddGlyphs(const TextLayout& layout, Vector2 offset, engine::Color color, Place&& place,
               std::vector<SpriteVertex>& out) {
    for (const GlyphQuad& g : layout.glyphs) {
        // The offset is added before `place` runs, so it is in the layout's own units and a
        // label's transform scales and turns it along with the glyphs.
        const Vector2 min = g.min + offset;
        const Vector2 max = g.max + offset;
        AddQuad(out, {place(min.x, min.y), g.uvMin, color}, {place(max.x, min.y), {g.uvMax.x, g.uvMin.y}, color},
                {place(max.x, max.y), g.uvMax, color}, {place(min.x, max.y), {g.uvMin.x, g.uvMax.y}, color});
    }
}

}  // namespace

void AddParticleQuads(const ParticleSystem& system, Vector3 cameraRight, Vector3 cameraUp,
                      std::vector<SpriteVertex>& out) {
    // Half the size to each side of the centre: the one startSize serves all particles of the
    // system.
    const float half = system.startSize * 0.5f;
    const Vector3 right = cameraRight * half;
    const Vector3 up = cameraUp * half;
    const engine::Color tint = system.material ? system.material->color() : engine::Color(1.0f);
    for (const Particle& p : system.particles()) {
        const engine::Color color = system.ColorOf(p) * tint;
        AddQuad(out, {p.position - right - up, {0, 0}, color}, {p.position + right - up, {1, 0}, color},
                {p.position + right + up, {1, 1}, color}, {p.position - right + up, {0, 1}, color});
    }
}

void AddLineQuads(const LineRenderer& line, Vector3 eye, std::vector<SpriteVertex>& out) {
    const std::vector<Vector3>& points = line.positions;
    if (points.size() < 2) return;
    const engine::Color color = line.material ? line.material->color() : engine::Color(1.0f);
    // At least 1 after the check above, so the divisions by it below are sound.
    const float last = float(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 a = points[i];
        const Vector3 b = points[i + 1];
        // Perpendicular both to the segment and to the line from its middle to the eye, which
        // turns the band's flat side to the viewer. Each segment has its own, so bands may not
        // share corners at a bend.
        const Vector3 side = glm::cross(b - a, eye - (a + b) * 0.5f);
        if (glm::dot(side, side) < 1e-12f) continue;  // no length, or seen end on
        // Half a unit long, so a width of 0.2 puts the edges 0.1 to either side of the line.
        const Vector3 across = glm::normalize(side) * 0.5f;
        const float widthA = glm::mix(line.startWidth, line.endWidth, float(i) / last);
        const float widthB = glm::mix(line.startWidth, line.endWidth, float(i + 1) / last);
        // The texture runs by point number, not by distance: three points get 0, 0.5 and 1 however
        // far apart they are.
        const float va = float(i) / last;
        const float vb = float(i + 1) / last;
        AddQuad(out, {a - across * widthA, {0, va}, color}, {a + across * widthA, {1, va}, color},
                {b + across * widthB, {1, vb}, color}, {b - across * widthB, {0, vb}, color});
    }
}

void AddSymbolQuads(const MaterialSymbols& symbols, const Mesh& mesh, const glm::mat4& model, Vector3 eye,
                    Vector3 cameraRight, Vector3 cameraUp, std::vector<SpriteVertex>& out) {
    const Vector3 extents = mesh.boundsExtents();
    const Vector3 centre(model * glm::vec4(mesh.boundsCentre(), 1.0f));
    // The mesh's own axes in the world, as long as the mesh is along them.
    const Vector3 across = Vector3(model[0]) * extents.x;
    const Vector3 upright = Vector3(model[1]) * extents.y;
    const Vector3 deep = Vector3(model[2]) * extents.z;
    // The row of symbols follows the longer of the mesh's x and z axes in the world; x wins a tie.
    const Vector3 along = glm::dot(across, across) >= glm::dot(deep, deep) ? across : deep;
    const float length = 2.0f * glm::length(along);
    const float height = 2.0f * glm::length(upright);
    // With a share of 0.5, a length of 4 and a height of 1 the size is 0.5 before the limits. The
    // inner max keeps the upper limit from falling below the lower one, which std::clamp does not
    // allow.
    const float size = std::clamp(symbols.share * std::min(length, height), symbols.minSize,
                                  std::max(symbols.minSize, symbols.maxSize));
    // A length of 4, a size of 0.5 and a spacing of 2 give 4 symbols. A spacing under 1 counts as
    // 1, so neighbours do not overlap along the row, and even a short mesh gets one symbol.
    const int count = std::max(1, int(length / (size * std::max(symbols.spacing, 1.0f))));
    // The box around the mesh in the world, for how far a symbol must come out to be seen.
    const Vector3 box = glm::abs(across) + glm::abs(upright) + glm::abs(deep);
    const Vector3 right = cameraRight * (size * 0.5f);
    const Vector3 up = cameraUp * (size * 0.5f);
    const engine::Color white(1.0f);
    for (int i = 0; i < count; ++i) {
        // The middles of `count` equal parts from -1 to 1: four symbols sit at -0.75, -0.25, 0.25
        // and 0.75 of the half length.
        const float t = (float(i) + 0.5f) / float(count) * 2.0f - 1.0f;
        const Vector3 at = centre + along * t;
        const Vector3 toEye = eye - at;
        // With the eye on the point there is no direction to normalize.
        if (glm::dot(toEye, toEye) < 1e-8f) continue;
        const Vector3 d = glm::normalize(toEye);
        float outOfBox = std::numeric_limits<float>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            // Nearly parallel to these faces, so the ray does not leave through them. A unit
            // vector has at least one larger component, so outOfBox always ends up finite.
            if (std::abs(d[axis]) < 1e-6f) continue;
            // The distance to the face that d heads for: with a half size of 1 and the point at
            // 0.5, it is 0.5 going up and 1.5 going down. Divided by d's share on this axis it is
            // the way along the ray, and the smallest of these is where the ray leaves the box.
            const float room = box[axis] - (d[axis] > 0.0f ? 1.0f : -1.0f) * (at[axis] - centre[axis]);
            outOfBox = std::min(outOfBox, room / std::abs(d[axis]));
        }
        // Half a symbol more, so that its far edge, tilted with the camera, stays out of the mesh too.
        const Vector3 p = at + d * (outOfBox + size * 0.5f);
        AddQuad(out, {p - right - up, {0, 0}, white}, {p + right - up, {1, 0}, white}, {p + right + up, {1, 1}, white},
                {p - right + up, {0, 1}, white});
    }
}

void AddLabelQuads(const Label3D& label, const Font& font, std::vector<SpriteVertex>& out) {
    const Vector2 anchor = AlignmentFractions(label.anchor);
    const TextLayout layout = font.Layout(label.text, label.lineHeight(), anchor.x);
    const glm::mat4 toWorld = label.transform().localToWorldMatrix();
    // A layout of 4 by 2 with both fractions at 0.5 moves by (-2, 1).
    const Vector2 offset{-anchor.x * layout.size.x, anchor.y * layout.size.y};
    AddGlyphs(
        layout, offset, label.color(), [&](float x, float y) { return Vector3(toWorld * glm::vec4(x, y, 0.0f, 1.0f)); },
        out);
}

void AddScreenTextQuads(const DrawItem& item, const Font& font, std::vector<SpriteVertex>& out) {
    const Vector2 align = AlignmentFractions(item.align);
    const ScreenRect& r = item.rect;
    // A rect without a width sets no limit to the line length.
    const float wrap = r.width > 0.0f ? r.width : std::numeric_limits<float>::infinity();
    const TextLayout layout = font.Layout(item.text, item.fontSize, align.x, wrap);
    // The fractions share out the space left over: a text 40 wide in a rect 100 wide at x = 10
    // starts at 40 when centred. Vertically a fraction of 0 gives the rect's upper edge, and 1
    // gives r.y plus the text's height.
    const Vector2 offset{r.x + align.x * (r.width - layout.size.x),
                         r.y + r.height - align.y * (r.height - layout.size.y)};
    AddGlyphs(
        layout, offset, item.color, [](float x, float y) { return Vector3(x, y, 0.0f); }, out);
}

void AddScreenRectQuad(const DrawItem& item, std::vector<SpriteVertex>& out) {
    const ScreenRect& r = item.rect;
    AddQuad(out, {{r.x, r.y, 0.0f}, {0, 0}, item.color}, {{r.x + r.width, r.y, 0.0f}, {1, 0}, item.color},
            {{r.x + r.width, r.y + r.height, 0.0f}, {1, 1}, item.color},
            {{r.x, r.y + r.height, 0.0f}, {0, 1}, item.color});
}

}  // namespace zen::render
