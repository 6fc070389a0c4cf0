// Where the colour symbols go: over a mesh, square to the camera, sized by the mesh and clear of
// it on the camera's side, in a row along a long mesh that turns with it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/MaterialSymbols.h"
#include "platform/render/Mesh.h"
#include "platform/render/SpriteQuads.h"

namespace zen::test {
namespace {

using engine::Vector3;

// The level scene's camera: high behind the ball, looking 56 degrees down the course.
const Vector3 kEye{0.0f, 15.0f, -6.0f};
const Vector3 kRight{1.0f, 0.0f, 0.0f};
const Vector3 kUp{0.0f, 0.5592f, 0.8290f};

struct SymbolCase {
    const char* name;
    Vector3 position;
    float turn;  ///< degrees about y
    Vector3 scale;
    int count;   ///< symbols expected
    float size;  ///< their side
};

/// Whether `p` lies inside the cube placed by `model` (a little margin allowed for rounding).
bool Inside(const glm::mat4& model, Vector3 p) {
    const Vector3 local(glm::inverse(model) * glm::vec4(p, 1.0f));
    return std::abs(local.x) < 0.499f && std::abs(local.y) < 0.499f && std::abs(local.z) < 0.499f;
}

TEST(SymbolQuadsTest, EachMeshGetsSymbolsSizedByItsShapeAndClearOfItTowardsTheCamera) {
    const auto cube = render::Mesh::Load({}, "meshes/Cube");
    const render::MaterialSymbols symbols;  // share 0.8, 0.9 to 1.6 units, one per 2.5 sizes of length
    const SymbolCase cases[] = {
        {"a wall panel", {0, 1.6f, 20}, 0, {4.55f, 1.7f, 0.35f}, 1, 1.36f},
        {"a low bar across the track", {0, 1.2f, 20}, 0, {14, 0.9f, 0.8f}, 6, 0.9f},
        {"a gate post", {7.3f, 2.2f, 30}, 0, {0.45f, 3.8f, 0.45f}, 1, 0.9f},
        {"a big block", {-3, 1.5f, 12}, 0, {3, 3, 3}, 1, 1.6f},
        {"a spinner turned along the course", {2, 1.4f, 25}, 90, {6, 1.4f, 0.6f}, 2, 1.12f},
    };
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::mat4 model = glm::scale(
            glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(engine::Euler({0, c.turn, 0})), c.scale);
        std::vector<render::SpriteVertex> quads;
        render::AddSymbolQuads(symbols, *cube, model, kEye, kRight, kUp, quads);
        ASSERT_EQ(quads.size(), std::size_t(c.count) * 4);
        Vector3 middle{0.0f};
        for (std::size_t q = 0; q < quads.size(); q += 4) {
            EXPECT_NEAR(glm::length(quads[q + 1].position - quads[q].position), c.size, 1e-3f);
            EXPECT_NEAR(glm::length(quads[q + 3].position - quads[q].position), c.size, 1e-3f);
            EXPECT_EQ(quads[q].uv, engine::Vector2(0, 0));
            EXPECT_EQ(quads[q + 2].uv, engine::Vector2(1, 1));
            for (std::size_t k = q; k < q + 4; ++k) {
                EXPECT_FALSE(Inside(model, quads[k].position)) << "corner " << k << " is hidden in the mesh";
                EXPECT_LT(glm::distance(quads[k].position, kEye), glm::distance(c.position, kEye))
                    << "corner " << k << " is not on the camera's side";
            }
            middle += (quads[q].position + quads[q + 2].position) * 0.5f / float(c.count);
        }
        // A row spreads along the mesh's own length (its x), about its middle (a little towards the eye).
        const Vector3 length = Vector3(model[0]);
        EXPECT_NEAR(middle.x, c.position.x, 0.5f);
        if (c.count > 1) {
            const Vector3 first = quads[0].position, last = quads[quads.size() - 4].position;
            const float spread = glm::length(glm::cross(glm::normalize(last - first), glm::normalize(length)));
            EXPECT_LT(spread, 0.05f) << "the row does not follow the mesh";
        }
    }
}

}  // namespace
}  // namespace zen::test
