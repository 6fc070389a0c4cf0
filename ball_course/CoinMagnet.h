#pragma once
// On a coin: homes on the ball once the ball is close, when the ball has the coin magnet.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"

namespace zen {

class CoinMagnet final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> playerTransform;  ///< the ball, found at start

    void Fields(engine::FieldVisitor& v) override { v.Field("playerTransform", playerTransform); }
    void Start() override;
    void Update() override;

private:
    engine::TweenHandle move_;
};

}  // namespace zen
