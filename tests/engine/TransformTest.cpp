#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Euler;
using engine::GameObject;
using engine::Space;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Harness harness;
};

TEST_F(TransformTest, ChildWorldPoseFollowsParentTranslationRotationAndScale) {
    auto& parent = GameObject::Create("Parent").transform();
    auto& child = GameObject::Create("Child").transform();
    child.SetParent(&parent, false);
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Turning +z by 90 degrees about y gives +x; the parent's scale doubles the offset.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    child.SetPosition({10, 0, 4});
    ExpectNear(child.localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    auto& parent = GameObject::Create("Parent").transform();
    parent.SetPosition({0, 5, 0});
    parent.SetEulerAngles({0, 45, 0});
    auto& a = GameObject::Create("A").transform();
    a.SetPosition({1, 2, 3});
    a.SetParent(&parent);
    ExpectNear(a.position(), {1, 2, 3});
    EXPECT_EQ(a.parent(), &parent);
    EXPECT_EQ(parent.childCount(), 1u);

    auto& b = GameObject::Create("B").transform();
    b.SetPosition({1, 2, 3});
    b.SetParent(&parent, false);
    ExpectNear(b.localPosition(), {1, 2, 3});

    a.SetParent(nullptr);
    ExpectNear(a.position(), {1, 2, 3});
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(&parent.GetChild(0), &b);
    EXPECT_EQ(parent.Find("B"), &b);
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldSpace) {
    auto& t = GameObject::Create("T").transform();
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 1});
    ExpectNear(t.position(), {1, 0, 0});
    t.Translate({0, 0, 1}, Space::World);
    ExpectNear(t.position(), {1, 0, 1});

    auto& spin = GameObject::Create("Spin").transform();
    spin.SetEulerAngles({30, 0, 0});
    spin.Rotate({0, 0, 90}, Space::Self);
    ExpectNear(spin.eulerAngles(), {30, 0, 90});
    auto& world = GameObject::Create("World").transform();
    world.SetEulerAngles({90, 0, 0});
    world.Rotate({0, 90, 0}, Space::World);
    ExpectNear(world.forward(), engine::Euler({0, 90, 0}) * (Euler({90, 0, 0}) * engine::kForward));
}

TEST_F(TransformTest, EulerAnglesComeBackAsGiven) {
    for (const Vector3 angles : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(300, 45, 180), Vector3(0, 0, 0)}) {
        const Vector3 back = engine::EulerAngles(Euler(angles));
        const glm::quat a = Euler(angles);
        const glm::quat b = Euler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << angles.x << " " << angles.y << " " << angles.z;
    }
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    auto& t = GameObject::Create("Eye").transform();
    t.SetPosition({0, 10, -10});
    t.LookAt({0, 0, 0});
    ExpectNear(t.forward(), glm::normalize(Vector3(0, -10, 10)));
    EXPECT_GT(t.up().y, 0.0f);
}

}  // namespace
}  // namespace zen::test
