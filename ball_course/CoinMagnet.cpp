#include "ball_course/CoinMagnet.h"

#include "ball_course/Player.h"
#include "game_flow/GameManager.h"

namespace zen {
namespace {

constexpr float kReach = 3.0f;
constexpr float kMoveTime = 0.5f;

}  // namespace

void CoinMagnet::Start() {
    if (const GameManager* game = GameManager::instance.get(); game && game->player)
        playerTransform = game->player->transform();
}

void CoinMagnet::Update() {
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->player || !playerTransform) return;
    if (game->player->playerAbility != Abilties::coinMagnet) return;
    const engine::Vector3 ball = playerTransform->position();
    if (transform().position().z - ball.z > kReach) return;
    // Each frame aims at where the ball is now; the move of the frame before is dropped so that
    // only the newest aim drives the coin.
    move_.Kill();
    move_ = engine::Tween::Move(transform(), ball, kMoveTime);
}

}  // namespace zen
