#pragma once
// Triangles to draw: positions, normals and texture coordinates per vertex, three indices per
// triangle. A triangle's front is the side from which its corners run clockwise, so that
// cross(b - a, c - a) points out of the surface. Content names the built-in shapes
// "meshes/<Name>": Cube (1 × 1 × 1), Sphere (diameter 1), Cylinder (diameter 1, height 2, along y),
// Plane (10 × 10 in xz, facing +y), Quad (1 × 1, facing -z), Coin (diameter 1, a disc facing -z
// with a raised rim).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace zen::render {

struct MeshData {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
};

class Mesh final : public engine::Asset {
public:
    /// Throws std::invalid_argument when the arrays disagree or an index is out of range.
    explicit Mesh(MeshData data);

    [[nodiscard]] const std::vector<engine::Vector3>& positions() const { return data_.positions; }
    [[nodiscard]] const std::vector<engine::Vector3>& normals() const { return data_.normals; }
    [[nodiscard]] const std::vector<engine::Vector2>& uvs() const { return data_.uvs; }
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return data_.indices; }
    /// The middle of the box around every position, and the box's half size along each axis.
    [[nodiscard]] engine::Vector3 boundsCentre() const { return boundsCentre_; }
    [[nodiscard]] engine::Vector3 boundsExtents() const { return boundsExtents_; }

    /// The asset loader: one of the built-in shapes; throws std::runtime_error for another name.
    [[nodiscard]] static std::shared_ptr<Mesh> Load(const std::filesystem::path& contentRoot, const std::string& name);

private:
    MeshData data_;
    engine::Vector3 boundsCentre_{0.0f};
    engine::Vector3 boundsExtents_{0.0f};
};

}  // namespace zen::render
