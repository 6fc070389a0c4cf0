/*
 * Measures the distance from the obstacle to the ball each frame and sets one animator flag once
 * it falls below updateDistance. Start looks up both references and drops the animator if it has
 * no matching clip, so Update can stay idle on two null tests.
 */
#include "ball_course/ScalingObstacle.h"

#include <algorithm>

#include "ball_course/Player.h"
#include "game_flow/GameManager.h"
#include "platform/engine/Log.h"

namespace zen {
namespace {

constexpr const char* kParameter = "Start";

}  // namespace

void ScalingObstacle::Fields(engine::FieldVisitor& v) {
    v.Field("anim", anim);
    v.Field("playerPosition", playerPosition);
    v.Field("updateDistance", updateDistance);
}

void ScalingObstacle::Start() {
    anim = GetComponent<ui::Animator>();
    // Without a game manager or a ball, playerPosition keeps the value it was loaded with.
    if (const GameManager* game = GameManager::instance.get(); game && game->player)
        playerPosition = game->player->transform();
    const std::string name = "ScalingObstacle '" + gameObject().path() + "': ";
    if (!anim) {
        engine::Debug::LogError(name + "the object has no Animator; it never starts its animation");
    } else if (std::none_of(anim->clips.begin(), anim->clips.end(),
                            [](const ui::AnimatorClip& clip) { return clip.parameter == kParameter; })) {
        // Checked once here: the animator would report the unknown name on every frame the ball is near.
        engine::Debug::LogError(name + "its Animator has no clip for the parameter 'Start'");
        anim = nullptr;
    }
    if (!playerPosition) engine::Debug::LogError(name + "no ball (GameManager.player) to measure the distance to");
}

void ScalingObstacle::Update() {
    if (!anim || !playerPosition) return;
    // The test is strict: with updateDistance 5 a ball at 4.9 starts the animation, one at exactly
    // 5 does not.
    if (glm::distance(transform().position(), playerPosition->position()) < updateDistance)
        anim->SetBool(kParameter, true);
}

}  // namespace zen
