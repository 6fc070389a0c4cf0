#include "platform/render/Primitives.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace zen::render {

namespace {

using engine::Vector2;
using engine::Vector3;

struct Corner {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

std::uint32_t Add(MeshData& mesh, const Corner& c) {
    mesh.positions.push_back(c.position);
    mesh.normals.push_back(c.normal);
    mesh.uvs.push_back(c.uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

void Triangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.push_back(a);
    mesh.indices.push_back(b);
    mesh.indices.push_back(c);
}

/// A quad whose corners are named as seen from its front; a side of zero length at the bottom or
/// the top (a pole, an axis) gets only the triangle that has an area.
void Quad(MeshData& mesh, const Corner& bl, const Corner& br, const Corner& tr, const Corner& tl,
          bool pointedBottom = false, bool pointedTop = false) {
    const std::uint32_t a = Add(mesh, bl);
    const std::uint32_t b = Add(mesh, br);
    const std::uint32_t c = Add(mesh, tr);
    const std::uint32_t d = Add(mesh, tl);
    if (!pointedTop) Triangle(mesh, a, d, c);
    if (!pointedBottom) Triangle(mesh, a, c, b);
}

/// One flat face of size `size` centred at `centre`, facing `normal`, with `up` upwards on it.
void Face(MeshData& mesh, Vector3 centre, Vector3 normal, Vector3 up, Vector2 size) {
    const Vector3 right = glm::cross(normal, up) * (size.x * 0.5f);
    const Vector3 top = up * (size.y * 0.5f);
    Quad(mesh, {centre - right - top, normal, {0, 0}}, {centre + right - top, normal, {1, 0}},
         {centre + right + top, normal, {1, 1}}, {centre - right + top, normal, {0, 1}});
}

MeshData Cube() {
    MeshData mesh;
    const Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    for (const auto& [normal, up] : {std::pair{-z, y}, {z, y}, {-x, y}, {x, y}, {y, z}, {-y, -z}})
        Face(mesh, normal * 0.5f, normal, up, {1, 1});
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    constexpr int kCells = 10;
    const Vector3 up{0, 1, 0};
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const auto at = [&](int c, int r) {
                const Vector2 uv{float(c) / kCells, float(r) / kCells};
                return Corner{{uv.x * 10.0f - 5.0f, 0.0f, uv.y * 10.0f - 5.0f}, up, uv};
            };
            Quad(mesh, at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row + 1));
        }
    }
    return mesh;
}

MeshData FlatQuad() {
    MeshData mesh;
    Face(mesh, Vector3(0.0f), {0, 0, -1}, {0, 1, 0}, {1, 1});
    return mesh;
}

/// A point of a profile in the (radius, height) half-plane, its outward normal there and its v.
struct ProfilePoint {
    float radius;
    float height;
    Vector2 normal;
    float v;
};

/// Turns strips of a profile about the y axis. Each strip runs from `bottom` to `top` with the
/// solid on its left in the (radius, height) plane, so that the faces look outwards.
MeshData Lathe(const std::vector<std::pair<ProfilePoint, ProfilePoint>>& strips, int segments) {
    MeshData mesh;
    const auto at = [segments](const ProfilePoint& p, int i) {
        const float angle = glm::two_pi<float>() * float(i) / float(segments);
        const float s = std::sin(angle);
        const float c = std::cos(angle);
        return Corner{{-p.radius * s, p.height, p.radius * c},
                      glm::normalize(Vector3(-p.normal.x * s, p.normal.y, p.normal.x * c)),
                      {float(i) / float(segments), p.v}};
    };
    for (const auto& [bottom, top] : strips)
        for (int i = 0; i < segments; ++i)
            Quad(mesh, at(bottom, i), at(bottom, i + 1), at(top, i + 1), at(top, i), bottom.radius == 0.0f,
                 top.radius == 0.0f);
    return mesh;
}

MeshData Sphere() {
    constexpr int kRings = 16;
    std::vector<std::pair<ProfilePoint, ProfilePoint>> strips;
    const auto point = [](int ring) {
        const float angle = glm::pi<float>() * float(ring) / float(kRings);
        const Vector2 normal{std::sin(angle), -std::cos(angle)};
        // The poles are exactly on the axis, so that their triangles fold away.
        const float radius = ring == 0 || ring == kRings ? 0.0f : normal.x * 0.5f;
        return ProfilePoint{radius, normal.y * 0.5f, normal, float(ring) / float(kRings)};
    };
    for (int ring = 0; ring < kRings; ++ring) strips.emplace_back(point(ring), point(ring + 1));
    return Lathe(strips, 32);
}

MeshData Cylinder() {
    const Vector2 down{0, -1}, out{1, 0}, up{0, 1};
    return Lathe({{{0.0f, -1.0f, down, 0.0f}, {0.5f, -1.0f, down, 0.0f}},
                  {{0.5f, -1.0f, out, 0.0f}, {0.5f, 1.0f, out, 1.0f}},
                  {{0.5f, 1.0f, up, 1.0f}, {0.0f, 1.0f, up, 1.0f}}},
                 32);
}

MeshData Coin() {
    // The profile of a disc with a raised rim, made along y and then turned so that its face
    // looks down -z, towards a camera that looks along +z.
    constexpr float kRim = 0.4f, kEdge = 0.5f, kFace = 0.05f, kRimFace = 0.07f;
    const Vector2 down{0, -1}, out{1, 0}, up{0, 1}, in{-1, 0};
    MeshData mesh = Lathe({{{0.0f, -kFace, down, 0.5f}, {kRim, -kFace, down, 0.1f}},
                           {{kRim, -kFace, in, 0.1f}, {kRim, -kRimFace, in, 0.1f}},
                           {{kRim, -kRimFace, down, 0.1f}, {kEdge, -kRimFace, down, 0.0f}},
                           {{kEdge, -kRimFace, out, 0.0f}, {kEdge, kRimFace, out, 1.0f}},
                           {{kEdge, kRimFace, up, 1.0f}, {kRim, kRimFace, up, 0.9f}},
                           {{kRim, kRimFace, in, 0.9f}, {kRim, kFace, in, 0.9f}},
                           {{kRim, kFace, up, 0.9f}, {0.0f, kFace, up, 0.5f}}},
                          32);
    const engine::Quaternion turn = glm::angleAxis(-glm::half_pi<float>(), Vector3(1, 0, 0));
    for (Vector3& p : mesh.positions) p = turn * p;
    for (Vector3& n : mesh.normals) n = turn * n;
    return mesh;
}

}  // namespace

std::optional<MeshData> BuiltInMesh(std::string_view name) {
    if (name == "Cube") return Cube();
    if (name == "Sphere") return Sphere();
    if (name == "Cylinder") return Cylinder();
    if (name == "Plane") return Plane();
    if (name == "Quad") return FlatQuad();
    if (name == "Coin") return Coin();
    return std::nullopt;
}

}  // namespace zen::render
