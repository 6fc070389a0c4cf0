#pragma once
// Starts its object's "Start" animation once the ball comes near, and leaves it started.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Animator.h"

namespace zen {

class ScalingObstacle final : public engine::Behaviour {
public:
    engine::Ref<ui::Animator> anim;                 ///< the object's animator, found at start
    engine::Ref<engine::Transform> playerPosition;  ///< the ball, found at start
    float updateDistance = 0.0f;                    ///< how near the ball must come

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace zen
