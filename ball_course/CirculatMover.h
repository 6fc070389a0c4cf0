#pragma once
// Circles its object in its own x-z plane: a fixed step each frame whose direction turns with time,
// so the circle is smaller at a higher frame rate.
#include "platform/engine/Behaviour.h"

namespace zen {

class CirculatMover final : public engine::Behaviour {
public:
    float mover = 0.0f;      ///< the direction's phase in radians; 0 when the component starts
    float moveSpeed = 0.0f;  ///< length of the step each frame, in degrees of arc per unit

    void Fields(engine::FieldVisitor& v) override;
    void Start() override { mover = 0.0f; }
    void Update() override;

private:
    void CubeMover();
};

}  // namespace zen
