/*
 * Drives the ball: Update turns the finger position into movement, and FixedUpdate turns movement
 * into velocity and the roll of the visible ball. Trigger contacts are sorted by ghostMode and end
 * in a coin, a pass, a smash or a crash, with delayed removals run as routines. Crash and Reset
 * work as a pair: Crash stops the ball and stores the obstacle in recoveryPos, and Reset derives
 * the new position from it. The running flag, the score multipliers and the material that decides
 * what may be passed are read from GameManager::instance.
 */
#include "ball_course/Player.h"

#include <string>

#include "game_flow/GameManager.h"
#include "meta/AudioManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace zen {
namespace {

constexpr float kTouchRayLength = 30.0f;
constexpr float kSteerRayLength = 55.0f;
constexpr float kTrackHalfWidth = 7.0f;
constexpr float kMaxForwardPull = 5.0f;
constexpr float kDriftForward = 0.7f;
// A ball that falls behind the line is put a little past it, so it does not sit on the line itself.
constexpr float kCameraLineTest = 0.2f;
constexpr float kCameraLinePlace = 0.21f;
constexpr float kRemovalTime = 0.2f;

// The steering ray and its hit are kept on the component; content may list them like any field.
struct RayFields {
    // A reference, so values the visitor writes land directly in the component's ray.
    engine::Ray& ray;
    void Fields(engine::FieldVisitor& v) {
        v.Field("origin", ray.origin);
        v.Field("direction", ray.direction);
    }
};

struct HitFields {
    physics::RaycastHit& hit;
    void Fields(engine::FieldVisitor& v) {
        v.Field("point", hit.point);
        v.Field("normal", hit.normal);
        v.Field("distance", hit.distance);
    }
};

// Objects with these tags may have a renderer, yet they are left out of the colour test: touching
// them neither scores nor crashes the ball.
[[nodiscard]] bool IgnoredByColour(const engine::GameObject& other) {
    return other.CompareTag("ColorChanger") || other.CompareTag("portal") || other.CompareTag("Path");
}

// Taking the sound as a member pointer keeps the null test in one place; without an AudioManager
// the contact rules work silently.
void PlaySound(void (AudioManager::*sound)()) {
    if (AudioManager* audio = AudioManager::instance.get()) (audio->*sound)();
}

}  // namespace

void Player::Fields(engine::FieldVisitor& v) {
    v.Field("recoveryPos", recoveryPos);
    v.Field("speed", speed);
    v.Field("cameraPoint", cameraPoint);
    v.Field("movement", movement);
    v.Field("cameraPointOffset", cameraPointOffset);
    v.Field("rigidbody", rigidbody);
    HitFields hitFields{hit};
    v.Field("hit", hitFields);
    RayFields rayFields{ray};
    v.Field("ray", rayFields);
    v.Field("defaultMaterial", defaultMaterial);
    v.Field("myMesh", myMesh);
    v.Field("crashed", crashed);
    v.Field("ghostMode", ghostMode);
    v.Field("ghostButton", ghostButton);
    v.Field("playerBall", playerBall);
    v.Field("playerSkin", playerSkin);
    v.Field("collectingMaterial", collectingMaterial);
    v.Field("coinParticle", coinParticle);
    v.Field("playerAbility", playerAbility);
    v.Field("rotateSpeed", rotateSpeed);
    v.Field("life", life);
    v.Field("colorChanged", colorChanged);
    v.Field("TrailObject", TrailObject);
    v.Field("trailmaterials", trailmaterials);
    v.Field("m1", m1);
    v.Field("m2", m2);
    v.Field("m3", m3);
    v.Field("m4", m4);
    v.Field("trailParticle", trailParticle);
}

void Player::Operations(engine::OperationVisitor& v) {
    v.Operation("SetGhostMode", [this] { SetGhostMode(); });
    v.Operation("CheckMaterials", [this] { CheckMaterials(); });
}

void Player::Awake() {
    rigidbody = GetComponent<physics::Rigidbody>();
    if (!playerBall) {
        engine::Debug::LogError("Player '" + gameObject().path() + "': playerBall is not set");
        return;
    }
    myMesh = playerBall->GetComponent<render::MeshRenderer>();
    if (!myMesh) {
        engine::Debug::LogError("Player '" + gameObject().path() + "': playerBall '" + playerBall->path() +
                                "' has no MeshRenderer");
        return;
    }
    defaultMaterial = myMesh->material();
    crashed = false;
}

void Player::Start() {
    // As a trigger the ball reports contacts to OnTriggerEnter instead of being physically blocked
    // by what it touches.
    if (auto* collider = GetComponent<physics::Collider>()) collider->SetTrigger(true);
    GameManager* game = GameManager::instance.get();
    if (!game) return;
    if (playerBall) playerBall->transform().SetPosition(game->lastCheckPosition);
    // The shared material, not the renderer's own copy: asking for the copy now would clone the
    // ball's colour and the trail could no longer tell which colour the ball has.
    if (game->neonParticles && myMesh) game->neonParticles->material = myMesh->sharedMaterial();
}

void Player::Update() {
    GameManager* game = GameManager::instance.get();
    // Steering and the camera line both rest while the run is stopped or a teleport is under way,
    // so neither changes the ball's position then.
    if (!game || !game->gameIsRunning || game->teleport) return;
    GetCameraPoint();
    const render::Camera* camera = render::Camera::main();
    if (!camera) return;
    const float cameraZ = camera->transform().position().z;
    const engine::Vector3 position = transform().position();
    // With the camera at z 10, a ball at 10.1 is moved to 10.21, while one at 10.3 is left alone.
    // x and y are kept.
    if (position.z < cameraZ + kCameraLineTest)
        transform().SetPosition({position.x, position.y, cameraZ + kCameraLinePlace});
}

void Player::GetCameraPoint() {
    const render::Camera* camera = render::Camera::main();
    if (!camera) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        ray = camera->ScreenPointToRay(engine::Input::mousePosition());
        // The offset makes dragging relative, so the ball does not jump sideways to the finger.
        // Ball at x 2 and touch at x 5 give -3; sliding the finger to 6 then aims at x 3.
        if (physics::Physics::Raycast(ray, hit, kTouchRayLength))
            cameraPointOffset = transform().position() - hit.point;
        cameraPointOffset.z += 1.0f;
    }
    // With no finger down the ball drifts straight ahead: 0.7 times the default speed of 2 gives
    // 1.4 units per second.
    if (!engine::Input::GetMouseButton(0)) {
        movement = {0.0f, 0.0f, kDriftForward};
        return;
    }
    ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    // If the ray hits nothing, cameraPoint keeps its last value and the ball goes on towards that
    // target. After a hit, x is held to the track: a hit at 6 with an offset of 2 gives 8, cut to
    // 7.
    if (physics::Physics::Raycast(ray, hit, kSteerRayLength)) {
        cameraPoint = hit.point + cameraPointOffset;
        if (cameraPoint.x < -kTrackHalfWidth)
            cameraPoint.x = -kTrackHalfWidth;
        else if (cameraPoint.x > kTrackHalfWidth)
            cameraPoint.x = kTrackHalfWidth;
    }
    const engine::Vector3 d = cameraPoint - transform().position();
    // Only the forward part is capped. A difference of (1, 0, 8) becomes (1, 0, 5), which at speed
    // 2 is 10 units per second forward; sideways and backward pulls pass through unchanged.
    movement = d.z < kMaxForwardPull ? d : engine::Vector3{d.x, d.y, kMaxForwardPull};
}

void Player::FixedUpdate() {
    if (!rigidbody) return;
    const GameManager* game = GameManager::instance.get();
    const bool running = game && game->gameIsRunning;
    // Velocity is replaced, not added to, at every physics step. As movement is the remaining
    // distance to the target, the ball slows as it gets closer; a crash or a stopped run holds it
    // at zero.
    rigidbody->SetVelocity(crashed || !running ? engine::Vector3{0.0f} : movement * speed);
    const float velocity = glm::length(rigidbody->velocity());
    // The roll follows the actual speed and changes sign with the direction: moving forward at 10
    // gives -20, and the ball turns by half of that, -10, per physics step. A ball at rest does
    // not roll.
    rotateSpeed = movement.z > 0.0f ? velocity * -2.0f : velocity * 2.0f;
    if (playerBall) playerBall->transform().Rotate({0.0f, 0.0f, rotateSpeed * 0.5f});
}

void Player::Reset() {
    GameManager* game = GameManager::instance.get();
    if (!game) return;
    if (myMesh) {
        myMesh->SetMaterial(defaultMaterial);
        // The ball must end up with playerMat, because NormalContact compares the touched objects
        // with that same material.
        myMesh->SetSharedMaterial(game->playerMat);
    }
    crashed = false;
    if (recoveryPos) {
        // After a colour change the restart is measured from the colour changer, otherwise from
        // the obstacle stored by Crash. An obstacle at z 50 puts the ball at 48 in the middle of
        // the track and the camera at 46, so the ball is clear of the camera line tested in
        // Update. The stored object itself is moved there first, and the ball copies its position.
        const float baseZ = colorChanged ? game->ColorChangerPosition.z : recoveryPos->transform().position().z;
        recoveryPos->transform().SetPosition({0.0f, 1.25f, baseZ - 2.0f});
        const engine::Vector3 back = recoveryPos->transform().position();
        transform().SetPosition(back);
        if (render::Camera* camera = render::Camera::main()) {
            const engine::Vector3 eye = camera->transform().position();
            camera->transform().SetPosition({eye.x, eye.y, back.z - 2.0f});
        }
    } else {
        engine::Debug::LogError("Player '" + gameObject().path() +
                                "': recoveryPos is not set; the ball goes on from where it is");
    }
    // This also runs when recoveryPos is missing, so the ball can go on from where it stands.
    game->InvincibleSpawn();
}

void Player::OnTriggerEnter(physics::Collider& other) {
    // The contact handlers below dereference GameManager::instance without a test of their own and
    // rely on this one.
    if (!GameManager::instance) return;
    if (ghostMode)
        GhostContact(other.gameObject());
    else
        NormalContact(other.gameObject());
}

void Player::NormalContact(engine::GameObject& other) {
    const GameManager& game = *GameManager::instance;
    if (other.CompareTag("Finish") || !game.gameIsRunning) return;
    // Coins are taken out before the colour test, which would otherwise judge them by their
    // material and could crash the ball.
    if (other.CompareTag("Coin")) {
        CollectCoin(other);
        return;
    }
    const auto* renderer = other.GetComponent<render::MeshRenderer>();
    if (!renderer || IgnoredByColour(other)) return;
    // This compares material objects, not colours: a separate copy that looks the same does not
    // match and counts as deadly.
    if (renderer->sharedMaterial() == game.playerMat)
        PassThrough(other);
    else
        DeadlyTouch(other);
}

// Ghost contacts are sorted by tag alone. Colour plays no part, no armor charge is spent and the
// ball cannot crash; other tags have no effect.
void Player::GhostContact(engine::GameObject& other) {
    if (other.CompareTag("Obstacle")) {
        Smash(other);
    } else if (other.CompareTag("PassThrough")) {
        PassThrough(other);
    } else if (other.CompareTag("Coin")) {
        CollectCoin(other);
    }
}

void Player::CollectCoin(engine::GameObject& other) {
    GameManager::instance->AddCoin(GameManager::instance->coinMultiplier);
    StartRoutine(DestroyObject(other, true));
    PlaySound(&AudioManager::CollectCoin);
}

void Player::PassThrough(engine::GameObject& other) {
    GameManager::instance->AddScore(GameManager::instance->scoreMultiplier);
    StartRoutine(DestroyObject(other, false));
    PlaySound(&AudioManager::PassthroughSound);
}

void Player::DeadlyTouch(engine::GameObject& other) {
    // With armor and a life of 2, the first two deadly touches smash the obstacle and the third
    // crashes the ball. Without armor, life is not consulted.
    if (playerAbility != Abilties::armor || life == 0) {
        Crash(other);
        return;
    }
    life -= 1;
    const GameManager& game = *GameManager::instance;
    // Each spent charge also removes the first child of powerUpParent, if one is left.
    if (game.powerUpParent && game.powerUpParent->transform().childCount() > 0)
        engine::Destroy(game.powerUpParent->transform().GetChild(0).gameObject());
    Smash(other);
}

void Player::Crash(engine::GameObject& other) {
    GameManager& game = *GameManager::instance;
    if (TrailObject) TrailObject->SetActive(false);
    // This flag keeps FixedUpdate from giving the ball speed again until Reset clears it; zeroing
    // the velocity below stops it without waiting for the next physics step.
    crashed = true;
    recoveryPos = &other;
    StartRoutine(DestroyObstacle(other));
    if (rigidbody) rigidbody->SetVelocity(engine::Vector3{0.0f});
    game.PlayerTryToLose();
    // Cleared only after PlayerTryToLose, so that call starts while the run still counts as
    // running. From here on NormalContact ignores further touches.
    game.gameIsRunning = false;
    PlaySound(&AudioManager::ObstacleHit);
}

void Player::Smash(engine::GameObject& other) {
    other.SetActive(false);
    if (render::ParticleSystem* neon = GameManager::instance->neonParticles.get()) {
        const auto* renderer = other.GetComponent<render::MeshRenderer>();
        // The effect gets its own copy, so later changes to it do not recolour the obstacle's
        // material. An obstacle without a material leaves the effect with the one it had.
        if (renderer && renderer->sharedMaterial())
            neon->material = std::make_shared<render::Material>(*renderer->sharedMaterial());
        neon->Play();
    }
    PlaySound(&AudioManager::ObstacleHit);
}

engine::Routine Player::DestroyObject(engine::Ref<engine::GameObject> go, bool coin) {
    std::shared_ptr<render::Material> colour;
    if (coin) {
        if (coinParticle) coinParticle->Play();
        if (myMesh) {
            // The colour is remembered before the flash replaces it, to be put back after the
            // wait.
            colour = myMesh->sharedMaterial();
            myMesh->SetSharedMaterial(collectingMaterial);
        }
    }
    // Switched off before the wait, so the shrinking object cannot be touched and counted again.
    if (auto* collider = go->GetComponent<physics::Collider>()) collider->SetEnabled(false);
    engine::Tween::Scale(go->transform(), engine::Vector3{0.0f}, kRemovalTime);
    co_await engine::WaitForSeconds{kRemovalTime};
    // Give the colour back only while the ball still shows the flash: a colour changer may have
    // recoloured it meanwhile, and a coin taken during another coin's flash remembered the flash.
    if (coin && myMesh && myMesh->sharedMaterial() == collectingMaterial) {
        const GameManager* game = GameManager::instance.get();
        // Coins at 0, 0.1 and 0.25 s show the fallback. The first restores the colour at 0.2, and
        // the third flashes again at 0.25. At 0.3 the second finds the flash showing but had
        // remembered only the flash, so it uses playerMat.
        myMesh->SetSharedMaterial(colour != collectingMaterial || !game ? colour : game->playerMat);
    }
    if (go) go->SetActive(false);
}

engine::Routine Player::DestroyObstacle(engine::Ref<engine::GameObject> go) {
    co_await engine::WaitForSeconds{1.0f};
    // The object may have been destroyed during the wait, so the reference is tested again.
    if (go) go->SetActive(false);
}

void Player::SetGhostMode() {
    ghostMode = !ghostMode;
    // The mode has already flipped here; the button only displays it and may be missing.
    if (!ghostButton) return;
    if (ui::Graphic* image = ghostButton->target())
        image->SetColor(ghostMode ? engine::Color{1.0f, 0.0f, 0.0f, 1.0f} : engine::Color{1.0f});
}

void Player::CheckMaterials() {
    if (!myMesh || !trailParticle) return;
    const std::shared_ptr<render::Material>& ball = myMesh->sharedMaterial();
    const std::array<const std::shared_ptr<render::Material>*, 4> colours{&m1, &m2, &m3, &m4};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Unset slots are skipped, or a ball without a material would match one. The loop does not
        // stop at a match, so if two slots hold the same material the later one decides.
        if (!*colours[i] || ball != *colours[i]) continue;
        // The lists run in parallel: a ball with m3 needs trailmaterials[2], and a shorter list is
        // logged instead of read past its end.
        if (i >= trailmaterials.size()) {
            engine::Debug::LogError("Player '" + gameObject().path() + "': trailmaterials has no entry " +
                                    std::to_string(i) + " for m" + std::to_string(i + 1));
            continue;
        }
        // A particle system takes precedence; the mesh renderer is recoloured only when there is
        // none.
        if (auto* particles = trailParticle->GetComponent<render::ParticleSystem>())
            particles->material = trailmaterials[i];
        else if (auto* renderer = trailParticle->GetComponent<render::MeshRenderer>())
            renderer->SetSharedMaterial(trailmaterials[i]);
    }
}

}  // namespace zen
