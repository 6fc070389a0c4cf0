#pragma once
// The ball controller: steering towards the finger's target, the velocity of every physics step,
// the put-back after a crash, and the contact rules (coins, same colour, deadly colours).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ball_course/Abilties.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"

namespace zen {

class Player final : public engine::Behaviour {
public:
    using Abilties = zen::Abilties;

    engine::Ref<engine::GameObject> recoveryPos;
    float speed = 2.0f;
    engine::Vector3 cameraPoint{0.0f};
    engine::Vector3 movement{0.0f};
    engine::Vector3 cameraPointOffset{0.0f};
    engine::Ref<physics::Rigidbody> rigidbody;
    physics::RaycastHit hit;
    engine::Ray ray;
    std::shared_ptr<render::Material> defaultMaterial;
    engine::Ref<render::MeshRenderer> myMesh;
    bool crashed = false;
    bool ghostMode = false;
    engine::Ref<ui::Button> ghostButton;
    engine::Ref<engine::GameObject> playerBall;
    engine::Ref<render::MeshFilter> playerSkin;
    std::shared_ptr<render::Material> collectingMaterial;
    engine::Ref<render::ParticleSystem> coinParticle;
    Abilties playerAbility = Abilties::None;
    float rotateSpeed = 0.0f;
    std::int32_t life = 0;
    bool colorChanged = false;
    engine::Ref<engine::GameObject> TrailObject;
    std::vector<std::shared_ptr<render::Material>> trailmaterials;
    std::shared_ptr<render::Material> m1, m2, m3, m4;
    engine::Ref<engine::GameObject> trailParticle;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(physics::Collider& other) override;

    /// Puts the ball back on the course after a crash and starts the run moving again.
    void Reset();
    /// Steering: the target under the finger, and the movement towards it.
    void GetCameraPoint();
    /// Toggles ghost mode and shows it on the ghost button (white off, red on).
    void SetGhostMode();
    /// Gives the trail particle the trail material that matches the ball's colour.
    void CheckMaterials();
    /// Timed removal of a collected coin (coin true) or a passed object.
    engine::Routine DestroyObject(engine::Ref<engine::GameObject> go, bool coin);
    /// Timed removal of the obstacle that caused a crash.
    engine::Routine DestroyObstacle(engine::Ref<engine::GameObject> go);

private:
    void NormalContact(engine::GameObject& other);
    void GhostContact(engine::GameObject& other);
    void CollectCoin(engine::GameObject& other);
    void PassThrough(engine::GameObject& other);
    /// Armor takes the touch while it has charges; otherwise the ball crashes.
    void DeadlyTouch(engine::GameObject& other);
    void Crash(engine::GameObject& other);
    /// Deactivates `other` at once and bursts the neon effect in its colour.
    void Smash(engine::GameObject& other);
};

}  // namespace zen
