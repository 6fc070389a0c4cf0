#pragma once
// Quads with a colour per corner, gathered and drawn in as few calls as their textures allow:
// particles, lines, 3D labels and the UI.
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/GlProgram.h"

namespace zen::render {

struct SpriteVertex {
    engine::Vector3 position{0.0f};
    engine::Vector2 uv{0.0f};
    engine::Color color{1.0f};
};

/// How a run of quads samples its texture.
struct SpriteStyle {
    unsigned int texture = 0;    ///< 0: the corners' colours alone
    bool distanceField = false;  ///< a text atlas: the alpha channel is the glyphs' distance field
    float outlineWidth = 0.0f;   ///< texts: the outline as a step of the field
    engine::Color outlineColor{0.0f};
    friend bool operator==(const SpriteStyle&, const SpriteStyle&) = default;
};

/// Appends the quad with corners `a`, `b`, `c`, `d` in turn around it.
void AddQuad(std::vector<SpriteVertex>& out, const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
             const SpriteVertex& d);

class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    /// Draws what is gathered, then uses `viewProjection` for what follows.
    void Begin(const glm::mat4& viewProjection);
    /// Adds quads (four vertices each) drawn in `style`.
    void Add(std::span<const SpriteVertex> quads, const SpriteStyle& style);
    /// Draws what is gathered.
    void Flush();

private:
    // A variant per kind of quad, so that plain quads pay for no texture and textures for no field.
    struct Program {
        explicit Program(std::string_view defines);
        GlProgram program;
        int viewProjection;
        int outlineWidth;
        int outlineColor;
    };

    /// Copies `bytes` into the vertex store (bound); where they start in it.
    std::size_t Append(const void* data, std::size_t bytes);
    /// The vertex attributes read from `offset` in the vertex store.
    static void PointAt(std::size_t offset);

    Program solid_;
    Program textured_;
    Program text_;
    unsigned int vertexArray_ = 0;
    unsigned int vertexBuffer_ = 0;
    unsigned int indexBuffer_ = 0;
    std::size_t streamSize_ = 0;  // the vertex store's bytes
    std::size_t streamUsed_ = 0;  // of which this many are taken since it was made
    glm::mat4 matrix_{1.0f};
    SpriteStyle style_;
    std::vector<SpriteVertex> vertices_;
};

}  // namespace zen::render
