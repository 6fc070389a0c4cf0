/*
 * When an object tagged Player enters the trigger, stores the checkpoint's own position, not the
 * ball's, in the shared GameManager and logs it. A later checkpoint overwrites an earlier one.
 */
#include "ball_course/CheckPoint.h"

#include <cstdio>

#include "game_flow/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

namespace zen {

void CheckPoint::OnTriggerEnter(physics::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    GameManager* game = GameManager::instance.get();
    if (!game) return;
    const engine::Vector3 position = transform().position();
    game->lastCheckPosition = position;
    engine::Debug::Log("Position Updated and checkpoint reached");
    char text[96];
    // snprintf cuts off text too long for the buffer, so huge coordinates cannot write past its
    // end.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", position.x, position.y, position.z);
    engine::Debug::Log(text);
}

}  // namespace zen
