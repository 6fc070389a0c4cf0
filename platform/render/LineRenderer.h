#pragma once
// A line through world points, drawn as a flat band that faces the camera and narrows or widens
// from `startWidth` at the first point to `endWidth` at the last.
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"

namespace zen::render {

class LineRenderer final : public engine::Behaviour {
public:
    std::vector<engine::Vector3> positions{engine::Vector3(0.0f), engine::Vector3(0.0f, 0.0f, 1.0f)};
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    std::shared_ptr<Material> material;  ///< null: white

    void Fields(engine::FieldVisitor& v) override;

    /// Moves point `index`; an index past the last point is an error in the log and changes nothing.
    void SetPosition(int index, engine::Vector3 position);
    [[nodiscard]] int positionCount() const { return static_cast<int>(positions.size()); }
};

}  // namespace zen::render
