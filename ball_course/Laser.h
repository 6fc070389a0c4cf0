#pragma once
// Draws a beam between two scene objects, following them as they move.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/render/LineRenderer.h"

namespace zen {

class Laser final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<render::LineRenderer> laserLine;  ///< the object's line, found at start

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace zen
