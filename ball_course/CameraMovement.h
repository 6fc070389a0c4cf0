#pragma once
// Carries the camera forward along the course while the run is going.
#include "platform/engine/Behaviour.h"

namespace zen {

class CameraMovement final : public engine::Behaviour {
public:
    float speed = 2.0f;  ///< world units a second along +z

    void Fields(engine::FieldVisitor& v) override { v.Field("speed", speed); }
    void Update() override;
};

}  // namespace zen
