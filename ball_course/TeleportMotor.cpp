/*
 * A trigger entered by the ball starts a routine that deactivates the ball, waits, moves it to the
 * exit and reactivates it. The game manager's teleport flag is raised for as long as that takes.
 */
#include "ball_course/TeleportMotor.h"

#include "ball_course/Player.h"
#include "game_flow/GameManager.h"
#include "platform/physics/Collider.h"

namespace zen {
namespace {

constexpr float kHiddenTime = 1.3f;

}  // namespace

void TeleportMotor::Fields(engine::FieldVisitor& v) {
    v.RequiredField("teleportFinalPosition", teleportFinalPosition);
    v.Field("player", player);
    v.Field("waitTime", waitTime);
}

void TeleportMotor::Start() {
    if (const GameManager* game = GameManager::instance.get(); game && game->player) player = game->player->transform();
}

void TeleportMotor::OnTriggerEnter(physics::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !teleportFinalPosition || !player) return;
    StartRoutine(Teleport());
}

engine::Routine TeleportMotor::Teleport() {
    if (GameManager* game = GameManager::instance.get()) game->teleport = true;
    player->gameObject().SetActive(false);
    co_await engine::WaitForSeconds{kHiddenTime};
    // Tested again because either object may have been destroyed during the wait.
    if (player) {
        // Moved before it is reactivated, so the ball reappears at the exit and not at the
        // entrance.
        if (teleportFinalPosition) player->SetPosition(teleportFinalPosition->transform().position());
        player->gameObject().SetActive(true);
    }
    if (GameManager* game = GameManager::instance.get()) game->teleport = false;
}

}  // namespace zen
