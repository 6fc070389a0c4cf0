/*
 * Checks mesh data on construction and derives its bounding box, so that code reading a mesh can
 * follow its indices without range checks; Load passes built-in shapes through the same
 * constructor.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <glm/common.hpp>
#include <stdexcept>

#include "platform/render/Primitives.h"

namespace zen::render {

Mesh::Mesh(MeshData data) : data_(std::move(data)) {
    const std::size_t count = data_.positions.size();
    if (data_.normals.size() != count || data_.uvs.size() != count)
        throw std::invalid_argument("a mesh needs one normal and one uv per position");
    if (data_.indices.size() % 3 != 0) throw std::invalid_argument("a mesh needs three indices per triangle");
    if (std::any_of(data_.indices.begin(), data_.indices.end(), [count](std::uint32_t i) { return i >= count; }))
        throw std::invalid_argument("a mesh index is out of range");
    // An empty mesh passes the checks and keeps zero bounds, as there is no first position to
    // start the box from.
    if (count == 0) return;
    engine::Vector3 low = data_.positions[0], high = low;
    for (const engine::Vector3& p : data_.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Positions from -1 to 3 on an axis give centre 1 and half size 2.
    boundsCentre_ = (low + high) * 0.5f;
    boundsExtents_ = (high - low) * 0.5f;
}

std::shared_ptr<Mesh> Mesh::Load(const std::filesystem::path& /*contentRoot*/, const std::string& name) {
    const std::string prefix = "meshes/";
    std::optional<MeshData> data;
    // A name without the prefix leaves data empty and fails like an unknown shape.
    if (name.starts_with(prefix)) data = BuiltInMesh(name.substr(prefix.size()));
    if (!data) throw std::runtime_error("not a built-in mesh (meshes/ Cube, Sphere, Cylinder, Plane, Quad or Coin)");
    return std::make_shared<Mesh>(std::move(*data));
}

}  // namespace zen::render
