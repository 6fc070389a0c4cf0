#pragma once
// Which mesh the object's MeshRenderer draws.
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"

namespace zen::render {

class MeshFilter final : public engine::Component {
public:
    std::shared_ptr<Mesh> mesh;  ///< content: "meshes/Cube"

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace zen::render
