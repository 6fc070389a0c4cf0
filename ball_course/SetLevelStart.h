#pragma once
// Marks a level template's own start colour for the ball.
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

namespace zen {

class SetLevelStart final : public engine::Behaviour {
public:
    std::shared_ptr<render::Material> startMaterial;

    void Fields(engine::FieldVisitor& v) override { v.Field("startMaterial", startMaterial); }
};

}  // namespace zen
