/*
 * Shows one shared material on the gate at start, then passes it to the ball that enters. The
 * trigger changes the ball's mesh first, then the colour, gate position and particles held by
 * GameManager, and only then has the player check materials, so that check runs with the new
 * colour in place. Without ballColor both steps do nothing.
 */
#include "ball_course/ColourChanger.h"

#include <algorithm>

#include "ball_course/Player.h"
#include "game_flow/GameManager.h"
#include "meta/AudioManager.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace zen {

void ColourChanger::Start() {
    if (!ballColor) {
        engine::Debug::LogError("ColourChanger '" + gameObject().path() +
                                "': ballColor is not set; the gate does nothing");
        return;
    }
    if (auto* line = GetComponent<render::LineRenderer>()) line->material = ballColor;
    // Caps the loop at the children that exist: a gate with one child colours one, a gate with
    // five colours the first two. A child without a MeshRenderer is skipped but still counts
    // towards the two.
    const std::size_t coloured = std::min<std::size_t>(transform().childCount(), 2);
    for (std::size_t i = 0; i < coloured; ++i)
        if (auto* renderer = transform().GetChild(i).GetComponent<render::MeshRenderer>())
            renderer->SetSharedMaterial(ballColor);
}

void ColourChanger::OnTriggerEnter(physics::Collider& other) {
    engine::GameObject& ball = other.gameObject();
    GameManager* game = GameManager::instance.get();
    if (!ball.CompareTag("Player") || !ballColor || !game) return;
    // GameManager's player may be null; the ball that entered is then still recoloured through its
    // own Player component.
    Player* player = game->player.get();
    if (player) player->colorChanged = true;
    if (const auto* entering = ball.GetComponent<Player>(); entering && entering->playerBall)
        if (auto* renderer = entering->playerBall->GetComponent<render::MeshRenderer>())
            renderer->SetSharedMaterial(ballColor);
    // The pointer is shared, not the material copied, so gate, ball and GameManager all refer to
    // the same Material object.
    game->playerMat = ballColor;
    game->ColorChangerPosition = transform().position();
    if (game->neonParticles) game->neonParticles->material = ballColor;
    if (player) player->CheckMaterials();
    if (const AudioManager* audio = AudioManager::instance.get(); audio && audio->soundBool)
        AudioManager::PlayAudioOneShot(audio->colorswitchsound);
}

}  // namespace zen
