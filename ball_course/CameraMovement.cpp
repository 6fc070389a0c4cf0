/*
 * Moves its object along world +z by speed times the frame's time while GameManager says the run
 * is going, and otherwise leaves it in place.
 */
#include "ball_course/CameraMovement.h"

#include "game_flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace zen {

void CameraMovement::Update() {
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->gameIsRunning) return;
    // World space keeps a tilted camera level; along its own axes it would climb or sink. At speed
    // 2, a 0.02 s frame moves it 0.04.
    transform().Translate({0.0f, 0.0f, speed * engine::Time::deltaTime()}, engine::Space::World);
}

}  // namespace zen
