#pragma once
// A gate that gives the ball its colour, and with it the rule of what the ball may pass.
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

namespace zen {

class ColourChanger final : public engine::Behaviour {
public:
    std::shared_ptr<render::Material> ballColor;

    void Fields(engine::FieldVisitor& v) override { v.Field("ballColor", ballColor); }
    /// Shows the colour on the gate's line and on its first two children.
    void Start() override;
    void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace zen
