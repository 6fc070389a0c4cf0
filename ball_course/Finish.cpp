/*
 * Ends a level when the ball enters: control passes from the player to a fixed roll, confetti
 * plays, the camera stops and the win sound is played if sound is on. The win itself is reported
 * by a routine started here, which calls GameManager two seconds later.
 */
#include "ball_course/Finish.h"

#include "ball_course/CameraMovement.h"
#include "ball_course/Player.h"
#include "game_flow/GameManager.h"
#include "meta/AudioManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace zen {

void Finish::OnTriggerEnter(physics::Collider& other) {
    engine::GameObject& ball = other.gameObject();
    if (!ball.CompareTag("Player")) return;
    if (auto* player = ball.GetComponent<Player>()) player->SetEnabled(false);
    // With the controller off nothing overwrites this velocity: the ball rolls on unsteered.
    if (auto* body = ball.GetComponent<physics::Rigidbody>()) body->SetVelocity({0.0f, 0.0f, 2.0f});
    if (confetti) confetti->Play();
    // Only the camera's speed is set to 0; its component stays enabled and moves by nothing.
    if (render::Camera* camera = render::Camera::main())
        if (auto* mover = camera->GetComponent<CameraMovement>()) mover->speed = 0.0f;
    StartRoutine(Delay(2.0f));
    if (const AudioManager* audio = AudioManager::instance.get(); audio && audio->soundBool)
        AudioManager::PlayAudioOneShot(audio->winSound);
}

// The wait suspends the routine without blocking the frame. GameManager is looked up after it, not
// before, so no pointer is held across those two seconds.
engine::Routine Finish::Delay(float wait) {
    co_await engine::WaitForSeconds{wait};
    if (GameManager* game = GameManager::instance.get()) game->PlayerWin();
}

}  // namespace zen
