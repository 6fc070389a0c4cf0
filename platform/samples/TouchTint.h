#pragma once
// Shows a trigger contact: the object takes `touchedMaterial` when something starts to overlap it.
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

namespace zen::samples {

class TouchTint final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& v) override { v.Field("touchedMaterial", touchedMaterial); }
    void OnTriggerEnter(physics::Collider& other) override;

    std::shared_ptr<render::Material> touchedMaterial;
    int touches = 0;
};

}  // namespace zen::samples
