#pragma once
// The harness and its physics world, a builder for the few objects a physics test needs, a ray cast
// straight down, and a behaviour that writes down every trigger enter it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/Harness.h"

namespace zen::test {

/// The physics step of the harness's runs, the engine's default fixed time step.
inline constexpr float kStep = 0.02f;

enum class Motion { None, Kinematic, Dynamic };

/// One object with one collider, optionally a rigid body.
struct Part {
    std::string name = "Part";
    engine::Vector3 position{0.0f};
    engine::Vector3 euler{0.0f};
    engine::Vector3 scale{1.0f};
    physics::ShapeKind shape = physics::ShapeKind::Box;
    engine::Vector3 size{1.0f};
    float radius = 0.5f;
    engine::Vector3 center{0.0f};
    bool trigger = false;
    Motion motion = Motion::None;
    bool useGravity = true;
};

/// A ray straight down from 10 above the point (x, z).
[[nodiscard]] inline engine::Ray Down(float x, float z) { return {{x, 10.0f, z}, {0.0f, -1.0f, 0.0f}}; }

/// Names the other object of every OnTriggerEnter, then runs `onEnter` if set.
class EnterLog : public engine::Behaviour {
public:
    void OnTriggerEnter(physics::Collider& other) override {
        entered.push_back(other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    std::vector<std::string> entered;
    std::function<void(physics::Collider&)> onEnter;
};

/// Moves its object by `perStep` every physics step.
class Mover : public engine::Behaviour {
public:
    void FixedUpdate() override { transform().Translate(perStep, engine::Space::World); }
    engine::Vector3 perStep{0.0f};
};

class PhysicsFixture : public ::testing::Test {
protected:
    /// Builds the part inactive and then activates it, so its collider joins the world complete.
    engine::GameObject& Spawn(const Part& part);
    /// The collider and the log of a spawned part.
    [[nodiscard]] static physics::Collider& ColliderOf(const engine::GameObject& object);
    [[nodiscard]] static EnterLog& LogOf(engine::GameObject& object);

    Harness harness;
    physics::PhysicsWorld& world = harness.modules().physics();
};

}  // namespace zen::test
