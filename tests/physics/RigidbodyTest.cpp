/*
 * Lets bodies move under velocities, impulses, forces, gravity and contact, and compares the
 * outcome with what the equations of motion give. A test spawns objects with a chosen kind of
 * motion, reaches the body through BodyOf, and advances time with the harness, at 50 physics steps
 * a second. Results are read from the transform and from the body's velocity, so the tests also
 * cover how the simulated pose gets back to the object.
 */
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "tests/physics/PhysicsFixture.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using physics::ForceMode;
using physics::Rigidbody;

// The component pointer is followed unchecked, so the object must have been spawned with a Motion
// that gives it a Rigidbody.
[[nodiscard]] Rigidbody& BodyOf(const GameObject& object) { return *object.GetComponent<Rigidbody>(); }

class RigidbodyTest : public PhysicsFixture {
protected:
    /// A static box whose top face is at y = 0.5.
    void SpawnGround() { Spawn({.name = "Ground", .size = {10.0f, 1.0f, 10.0f}}); }
};

TEST_F(RigidbodyTest, AKinematicBodyMovesByItsVelocityEveryStepAndReportsIt) {
    GameObject& ball = Spawn({.name = "Ball", .shape = physics::ShapeKind::Sphere, .motion = Motion::Kinematic});
    BodyOf(ball).SetVelocity({1.0f, 0.0f, 5.0f});
    harness.RunSeconds(1.0);  // 50 steps
    EXPECT_NEAR(ball.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().z, 5.0f, 1e-3f);
    EXPECT_EQ(BodyOf(ball).velocity(), Vector3(1.0f, 0.0f, 5.0f));
}

TEST_F(RigidbodyTest, AKinematicBoxMadeDynamicFallsAndComesToRestOnAStaticBox) {
    SpawnGround();
    GameObject& box = Spawn({.name = "Box", .position = {0.0f, 5.0f, 0.0f}, .motion = Motion::Kinematic});
    harness.RunSeconds(1.0);
    // The comparison is exact on purpose: the body must not have moved at all, not even by a
    // rounding error.
    EXPECT_EQ(box.transform().position().y, 5.0f) << "gravity does not move a kinematic body";

    BodyOf(box).SetKinematic(false);
    harness.RunSeconds(0.5);
    // Half a second of free fall covers 0.5 * 9.81 * 0.25 = 1.23, which brings the box to about
    // 3.8.
    EXPECT_LT(box.transform().position().y, 4.0f) << "falling";
    harness.RunSeconds(4.0);
    // The ground's top is at 0.5 and the box's half height is 0.5, so it rests with its centre at
    // 1. The fall takes less than a second, and the rest of the time lets the box settle.
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.01f) << "resting on the ground's top face";
    EXPECT_NEAR(glm::length(BodyOf(box).velocity()), 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, OneImpulseChangesTheVelocityOnceThenOnlyGravityActs) {
    GameObject& box = Spawn({.name = "Box", .position = {0.0f, 50.0f, 0.0f}, .motion = Motion::Dynamic});
    Rigidbody& body = BodyOf(box);
    body.SetMass(2.0f);
    harness.RunFrames(2);
    // Gravity has already acted on the body by now, so the later values are compared with these
    // and not with the spawn values.
    const Vector3 before = body.velocity();
    const Vector3 start = box.transform().position();

    body.AddForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // The change is visible before any step runs: 4 / 2 = 2.
    EXPECT_NEAR(body.velocity().x - before.x, 2.0f, 1e-5f) << "impulse / mass";
    constexpr int kSteps = 25;
    harness.RunSeconds(kSteps * kStep);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f);
    // After 25 steps, half a second, gravity must have taken 4.905 from the vertical velocity,
    // while x keeps its 2 and has moved by 1. An impulse applied again in later steps would make x
    // grow.
    EXPECT_NEAR(body.velocity().y, before.y - 9.81f * kSteps * kStep, 1e-3f);
    EXPECT_NEAR(box.transform().position().x - start.x, 2.0f * kSteps * kStep, 1e-3f);
}

TEST_F(RigidbodyTest, AnImpulseWakesASleepingBoxWhichThenOnlySlowsDown) {
    SpawnGround();
    GameObject& box = Spawn({.name = "Box", .position = {0.0f, 1.0f, 0.0f}, .motion = Motion::Dynamic});
    harness.RunSeconds(4.0);  // settled and asleep
    Rigidbody& body = BodyOf(box);
    ASSERT_LT(glm::length(body.velocity()), 1e-3f);
    const float startX = box.transform().position().x;

    body.AddForce({3.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // Holds the speed of the frame before, so the loop compares neighbouring frames and catches
    // even a brief gain.
    float speed = body.velocity().x;
    EXPECT_NEAR(speed, 3.0f, 1e-5f);
    for (int frame = 0; frame < 180; ++frame) {
        harness.RunFrames(1);
        ASSERT_LE(body.velocity().x, speed + 1e-4f) << "friction only takes speed away, frame " << frame;
        speed = body.velocity().x;
    }
    EXPECT_NEAR(speed, 0.0f, 1e-3f);
    // The box must have slid some way: one that stopped dead after the impulse would pass the
    // checks on speed alone.
    EXPECT_GT(box.transform().position().x - startX, 0.3f);
}

// Holds its body up with a force equal to its weight, every step.
class Hover : public engine::Behaviour {
public:
    // Gravity times mass, negated, is the weight's exact counterforce: 29.43 upwards for a mass of
    // 3. It has to be added anew in each step. If a force outlasted its step, the pushes would
    // pile up and the body would rise; if it were dropped before the step, the body would fall.
    void FixedUpdate() override {
        Rigidbody& body = *GetComponent<Rigidbody>();
        body.AddForce(-physics::PhysicsWorld::gravity() * body.mass());
    }
};

TEST_F(RigidbodyTest, AForceActsThroughOneStepOnly) {
    GameObject& hovering = Spawn({.name = "Hovering", .position = {0.0f, 10.0f, 0.0f}, .motion = Motion::Dynamic});
    BodyOf(hovering).SetMass(3.0f);
    hovering.AddComponent<Hover>();
    // The second box has no Hover and proves that gravity was acting: after one second it is near
    // 10 - 4.9 = 5.1.
    GameObject& falling = Spawn({.name = "Falling", .position = {5.0f, 10.0f, 0.0f}, .motion = Motion::Dynamic});
    harness.RunSeconds(1.0);
    EXPECT_NEAR(hovering.transform().position().y, 10.0f, 1e-3f);
    EXPECT_LT(falling.transform().position().y, 6.0f);
}

TEST_F(RigidbodyTest, ABodyWithoutGravityKeepsItsVelocity) {
    GameObject& box =
        Spawn({.name = "Box", .position = {0.0f, 10.0f, 0.0f}, .motion = Motion::Dynamic, .useGravity = false});
    BodyOf(box).SetVelocity({0.0f, 0.0f, 1.0f});
    harness.RunSeconds(1.0);
    EXPECT_NEAR(box.transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(box.transform().position().z, 1.0f, 1e-3f);

    BodyOf(box).SetUseGravity(true);
    harness.RunSeconds(0.5);
    // Half a second of fall takes about 1.23 from the height of 10.
    EXPECT_LT(box.transform().position().y, 9.0f) << "gravity switched on by code";
}

TEST_F(RigidbodyTest, ADynamicBodyMovedByCodeContinuesFromThere) {
    GameObject& box = Spawn({.name = "Box", .position = {0.0f, 10.0f, 0.0f}, .motion = Motion::Dynamic});
    harness.RunSeconds(0.5);
    box.transform().SetPosition({20.0f, 30.0f, 0.0f});
    harness.RunFrames(2);
    // If the simulation wrote its own position over the one set by code, x would go back to 0. The
    // bounds on y show that the box goes on falling from 30 instead of hanging there or dropping
    // far in two frames.
    EXPECT_EQ(box.transform().position().x, 20.0f);
    EXPECT_LT(box.transform().position().y, 30.0f);
    EXPECT_GT(box.transform().position().y, 29.0f);
}

}  // namespace
}  // namespace zen::test
