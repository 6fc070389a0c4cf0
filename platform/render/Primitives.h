#pragma once
// The built-in shapes content names "meshes/<Name>" (see Mesh.h for their sizes).
#include <optional>
#include <string_view>

#include "platform/render/Mesh.h"

namespace zen::render {

/// The shape named `name` ("Cube"); nothing for a name that is not built in.
[[nodiscard]] std::optional<MeshData> BuiltInMesh(std::string_view name);

}  // namespace zen::render
