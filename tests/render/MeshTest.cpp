/*
 * Checks the built-in meshes and the rules a mesh's arrays must keep. The fixture's tests fetch
 * meshes through the engine's resource loader by path, then look at the vertex data, the error for
 * an unknown path, or the mesh that scene content gives a component. The data test needs no engine
 * and builds a mesh straight from arrays.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/Resources.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderComponents.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Vector3;
using render::Mesh;

class MeshTest : public ::testing::Test {
protected:
    void SetUp() override { render::RegisterRenderComponents(); }

    // The cast yields null for an asset of another type as well as for a null result, so the shape
    // test asserts on the pointer before reading it.
    std::shared_ptr<Mesh> Load(const std::string& name) {
        return std::dynamic_pointer_cast<Mesh>(harness.engine().resources().LoadAsset(typeid(Mesh), name));
    }

    Harness harness;
};

TEST_F(MeshTest, BuiltInShapesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        std::string name;
        Vector3 min;
        Vector3 max;
        Vector3 inside;  // a point the faces look away from (the plane and quad: behind them)
    };
    const Case cases[] = {
        {"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
        {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {0, 0, 0}},
        {"Plane", {-5, 0, -5}, {5, 0, 5}, {0, -1, 0}},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 1}},
        {"Coin", {-0.5f, -0.5f, -0.07f}, {0.5f, 0.5f, 0.07f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto mesh = Load("meshes/" + c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        ASSERT_FALSE(mesh->indices().empty()) << c.name;
        // The first vertex replaces both bounds. A mesh without vertices would keep 1e9 and fail
        // the size check.
        Vector3 min(1e9f), max(-1e9f);
        for (const Vector3& p : mesh->positions()) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(min[axis], c.min[axis], 1e-3f) << c.name << " axis " << axis;
            EXPECT_NEAR(max[axis], c.max[axis], 1e-3f) << c.name << " axis " << axis;
        }
        for (const Vector3& n : mesh->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.name;
        // Every triangle runs clockwise seen from outside: its winding normal agrees with its
        // vertex normals and points away from the inside.
        const auto& p = mesh->positions();
        const auto& n = mesh->normals();
        for (std::size_t t = 0; t < mesh->indices().size(); t += 3) {
            const std::uint32_t a = mesh->indices()[t], b = mesh->indices()[t + 1], d = mesh->indices()[t + 2];
            // The cross product's length is twice the triangle's area, so a length near 0 means
            // corners that coincide or lie on one line, and a direction that says nothing.
            const Vector3 winding = glm::cross(p[b] - p[a], p[d] - p[a]);
            ASSERT_GT(glm::length(winding), 1e-7f) << c.name << " triangle " << t / 3 << " has no area";
            ASSERT_GT(glm::dot(winding, n[a] + n[b] + n[d]), 0.0f) << c.name << " triangle " << t / 3;
            const Vector3 centre = (p[a] + p[b] + p[d]) / 3.0f;
            // The coin's rim steps face its axis, so only its outer faces are checked this way.
            const bool step = c.name == "Coin" && glm::dot(n[a], centre) < 0.0f;
            if (!step) {
                // For the plane, winding is (0, w, 0) and centre minus inside is (x, 1, z), so the
                // product is w, positive only when the triangle faces up. An inside point at
                // height 0 would give 0 either way.
                ASSERT_GT(glm::dot(winding, centre - c.inside), 0.0f) << c.name << " triangle " << t / 3;
            }
        }
    }
}

TEST_F(MeshTest, OnlyBuiltInNamesAreMeshes) {
    // An unknown shape, a wrong case and a wrong folder: the path has to match exactly.
    for (const std::string name : {"meshes/Teapot", "meshes/cube", "models/Cube"}) {
        try {
            (void)Load(name);
            ADD_FAILURE() << name << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("not a built-in mesh"), std::string::npos) << e.what();
        }
    }
}

// Each case breaks one rule alone: index 3 is one past three vertices, two indices make no whole
// triangle, and two uvs cannot serve three positions. The indices are made valid again before the
// uvs are cut.
TEST(MeshDataTest, DisagreeingArraysAreRefused) {
    render::MeshData data;
    data.positions = {Vector3(0), Vector3(1), Vector3(2)};
    data.normals = data.positions;
    data.uvs = {engine::Vector2(0), engine::Vector2(0), engine::Vector2(0)};
    data.indices = {0, 1, 3};
    EXPECT_THROW(Mesh{data}, std::invalid_argument);
    data.indices = {0, 1};
    EXPECT_THROW(Mesh{data}, std::invalid_argument);
    data.indices = {0, 1, 2};
    data.uvs.pop_back();
    EXPECT_THROW(Mesh{data}, std::invalid_argument);
}

TEST_F(MeshTest, ContentNamesTheMeshOfAFilter) {
    harness.LoadSceneText(R"({"objects": [{"name": "Ball", "components": [
        {"type": "MeshFilter", "mesh": "meshes/Sphere"}]}]})");
    const auto* filter = engine::GameObject::Find("Ball")->GetComponent<render::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    // Compares pointers, not contents, so a second load has to hand back the same mesh object.
    EXPECT_EQ(filter->mesh, Load("meshes/Sphere"));
}

}  // namespace
}  // namespace zen::test
