/*
 * Finds its body and the ball at start, then measures the distance between them each frame and
 * makes the body non-kinematic once it is short enough. Nothing here makes it kinematic again.
 */
#include "ball_course/FallingWall.h"

#include "ball_course/Player.h"
#include "game_flow/GameManager.h"
#include "platform/engine/Log.h"

namespace zen {

void FallingWall::Fields(engine::FieldVisitor& v) {
    v.Field("rb", rb);
    v.Field("distanceToCheck", distanceToCheck);
    v.Field("playerPosition", playerPosition);
}

// The body found here always replaces a value loaded through Fields; playerPosition is replaced
// only if GameManager has a ball. What is missing is logged once here, and Update then returns
// quietly.
void FallingWall::Start() {
    rb = GetComponent<physics::Rigidbody>();
    if (const GameManager* game = GameManager::instance.get(); game && game->player)
        playerPosition = game->player->transform();
    const std::string name = "FallingWall '" + gameObject().path() + "': ";
    if (!rb) engine::Debug::LogError(name + "the object has no Rigidbody; the wall never falls");
    if (!playerPosition) engine::Debug::LogError(name + "no ball (GameManager.player) to measure the distance to");
}

void FallingWall::Update() {
    if (!rb || !playerPosition) return;
    // The distance is three-dimensional, between the two origins. The comparison is strict, so
    // with distanceToCheck at 0 the wall never falls.
    if (glm::distance(transform().position(), playerPosition->position()) < distanceToCheck) rb->SetKinematic(false);
}

}  // namespace zen
