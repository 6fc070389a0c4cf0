/*
 * Checks that transforms give right world values through parenting, moves, turns and scales, and
 * that changed transforms are listed for whoever asks. Small cases compare with poses worked out
 * by hand. Longer ones compare with a plain recomputation from the local values up the parents,
 * which keeps nothing between calls and so exposes a world value left stale by a change higher up.
 * The harness supplies the engine that the objects are created in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Euler;
using engine::GameObject;
using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The world matrix built afresh from the local values up the parents, with nothing kept between calls.
glm::mat4 ComposedMatrix(const Transform& t) {
    // Read from right to left: a point is scaled first, then turned, then moved. Another order
    // would let the scale stretch the position or the rotation swing it round. The parent's matrix
    // goes on the left, since it acts on the result.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? ComposedMatrix(*t.parent()) * local : local;
}

Quaternion ComposedRotation(const Transform& t) {
    return t.parent() ? ComposedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Every world value the transform gives matches one worked out from scratch.
void ExpectWorldValuesFresh(const Transform& t, const std::string& context) {
    SCOPED_TRACE(context);
    const glm::mat4 fresh = ComposedMatrix(t);
    const glm::mat4 given = t.localToWorldMatrix();
    // glm indexes by column first, so the fourth column, fresh[3], holds the translation that is
    // compared with position() below.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(given[column][row], fresh[column][row], 1e-5f);
    ExpectNear(t.position(), Vector3(fresh[3]));
    // A quaternion and its negative mean the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), ComposedRotation(t))), 1.0f, 1e-6f);
    // Three different non-zero components, so that swapped or dropped axes cannot go unnoticed.
    const Vector3 probe{1.5f, -2.0f, 3.0f};
    ExpectNear(t.TransformPoint(probe), Vector3(fresh * glm::vec4(probe, 1.0f)));
    ExpectNear(t.InverseTransformPoint(probe), Vector3(glm::inverse(fresh) * glm::vec4(probe, 1.0f)));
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
    // The way back: the offset from the parent is (0, 0, 4), undoing the 90 degree turn gives (-4,
    // 0, 0), and halving for the scale of 2 gives (-2, 0, 0).
    child.SetPosition({10, 0, 4});
    ExpectNear(child.localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    auto& parent = GameObject::Create("Parent").transform();
    parent.SetPosition({0, 5, 0});
    parent.SetEulerAngles({0, 45, 0});
    auto& a = GameObject::Create("A").transform();
    a.SetPosition({1, 2, 3});
    // Without the second argument the world pose is kept and the local values are recomputed. With
    // false, as for B below, the local values stay and the world pose changes instead.
    a.SetParent(&parent);
    ExpectNear(a.position(), {1, 2, 3});
    EXPECT_EQ(a.parent(), &parent);
    EXPECT_EQ(parent.childCount(), 1u);

    auto& b = GameObject::Create("B").transform();
    b.SetPosition({1, 2, 3});
    b.SetParent(&parent, false);
    ExpectNear(b.localPosition(), {1, 2, 3});

    // Leaving the parent also keeps the world pose. The remaining child moves up to index 0.
    a.SetParent(nullptr);
    ExpectNear(a.position(), {1, 2, 3});
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(&parent.GetChild(0), &b);
    EXPECT_EQ(parent.Find("B"), &b);
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldSpace) {
    auto& t = GameObject::Create("T").transform();
    t.SetEulerAngles({0, 90, 0});
    // Own space is the default: after the 90 degree yaw, own +z points along world +x. The same
    // vector given in world space then adds to z.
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
    // A world turn is applied after the existing one. The pitch of 90 degrees has laid forward
    // along the y axis, which a yaw about y cannot move; a yaw in own space would swing it to the
    // side.
    world.Rotate({0, 90, 0}, Space::World);
    ExpectNear(world.forward(), engine::Euler({0, 90, 0}) * (Euler({90, 0, 0}) * engine::kForward));
}

TEST_F(TransformTest, WorldValuesFollowEveryChangeAboveThem) {
    auto& top = GameObject::Create("Top").transform();
    auto& middle = GameObject::Create("Middle").transform();
    auto& leaf = GameObject::Create("Leaf").transform();
    auto& elsewhere = GameObject::Create("Elsewhere").transform();
    elsewhere.SetPosition({-7, 1, 2});
    elsewhere.SetEulerAngles({0, 0, 30});
    middle.SetParent(&top, false);
    leaf.SetParent(&middle, false);
    top.SetPosition({1, 2, 3});
    middle.SetLocalPosition({0, 1, 4});
    middle.SetLocalEulerAngles({0, 45, 0});
    leaf.SetLocalPosition({2, 0, 1});
    leaf.SetLocalEulerAngles({10, 0, 0});

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes build on each other and their order counts. The last one moves top after middle
    // has left it, so the leaf must stay where it is.
    const Case cases[] = {
        {"top moved", [&] { top.SetPosition({5, -1, 0}); }},
        {"top turned", [&] { top.Rotate({0, 90, 0}); }},
        {"top scaled", [&] { top.SetLocalScale({2, 2, 2}); }},
        {"middle moved", [&] { middle.Translate({0, 0, 3}); }},
        {"middle turned", [&] { middle.SetRotation(Euler({20, 0, 60})); }},
        {"middle scaled", [&] { middle.SetLocalScale({0.5f, 0.5f, 0.5f}); }},
        {"middle moved under another parent", [&] { middle.SetParent(&elsewhere, false); }},
        {"middle back to the root", [&] { middle.SetParent(nullptr, false); }},
        {"top moved while no longer above", [&] { top.SetPosition({9, 9, 9}); }},
    };
    for (const Case& c : cases) {
        // Asked once before the change, so that anything kept from then would show as stale.
        ExpectWorldValuesFresh(leaf, std::string("before: ") + c.change);
        c.apply();
        ExpectWorldValuesFresh(leaf, c.change);
        ExpectWorldValuesFresh(middle, c.change);
    }
}

TEST_F(TransformTest, TreeAddedUnderAnotherObjectTakesItsPose) {
    auto& holder = GameObject::Create("Holder").transform();
    holder.SetPosition({0, 0, 50});
    holder.SetEulerAngles({0, 90, 0});
    auto tree = std::make_unique<GameObject>("Tree");
    GameObject& branch = tree->AddChild(std::make_unique<GameObject>("Branch"));
    // Its world position is read before the tree joins the holder, so a value kept from then would
    // be caught. AddChild leaves local values as they are: (0, 0, 1) turned by 90 degrees is (1,
    // 0, 0), added to the holder at z = 50.
    branch.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(branch.transform().position(), {0, 0, 1});

    holder.gameObject().AddChild(std::move(tree));
    ExpectNear(branch.transform().position(), {1, 0, 50});
    ExpectWorldValuesFresh(branch.transform(), "after joining");
}

TEST_F(TransformTest, ChangeListHoldsEachChangedTransformOnceAndForgetsDestroyedOnes) {
    Transform& a = GameObject::Create("A").transform();
    Transform& b = GameObject::Create("B").transform();
    Transform& gone = GameObject::Create("Gone").transform();
    GameObject::Create("Still");
    std::vector<Transform*> list;
    Transform::TakeChangeList(list);  // what creating them listed

    // The list follows the order of first changes. The second change of a adds no entry, and the
    // destroyed object leaves a null in its place, so a reader of the list must check for null.
    a.SetPosition({1, 0, 0});
    b.SetLocalScale(Vector3(2.0f));
    gone.Translate({0, 1, 0});
    a.Rotate({0, 45, 0});
    engine::DestroyImmediate(gone.gameObject());
    Transform::TakeChangeList(list);
    EXPECT_EQ(list, (std::vector<Transform*>{&a, &b, nullptr}));

    Transform::TakeChangeList(list);
    EXPECT_TRUE(list.empty()) << "a new list starts empty";

    // A copy of a listed transform is not listed until it changes itself.
    b.SetLocalPosition({0, 0, 3});
    // b is listed at the moment it is copied. The take that follows clears the list, and then the
    // copy's own change must be entered like that of any other transform.
    Transform& copy = engine::Instantiate(b.gameObject()).transform();
    Transform::TakeChangeList(list);
    copy.SetLocalPosition({0, 0, 4});
    Transform::TakeChangeList(list);
    EXPECT_EQ(list, (std::vector<Transform*>{&copy}));
}

TEST_F(TransformTest, ObjectMovedManyTimesAFrameLandsWhereEachMoveSays) {
    auto& course = GameObject::Create("Course").transform();
    course.SetPosition({3, 0, -2});
    course.SetEulerAngles({0, 30, 0});
    course.SetLocalScale({1.5f, 1.5f, 1.5f});
    auto& mover = GameObject::Create("Mover").transform();
    mover.SetParent(&course, false);
    // Cancels the course's yaw of 30, so the mover starts with no turn in the world and step 0
    // moves it along the world axes.
    mover.SetLocalEulerAngles({0, -30, 0});

    Vector3 expected = mover.position();
    for (int step = 0; step < 50; ++step) {
        const Vector3 delta{0.1f, 0.0f, 0.05f * float(step % 7)};
        mover.Translate(delta);
        // The move is turned by the world rotation but not scaled: the course's scale of 1.5 must
        // not lengthen it. The rotation is the one set at the end of the previous step.
        expected += ComposedRotation(mover) * delta;
        ExpectNear(mover.position(), expected);
        const Vector3 target{float(step), 1.0f, -float(step)};
        if (step % 5 == 0) {
            mover.SetPosition(target);
            expected = target;
            ExpectNear(mover.position(), target);
        }
        if (step % 11 == 0) {
            // Moving the parent carries the mover along by the same world distance, whatever the
            // parent's turn and scale. At step 0 the target (0, 1, 0) thus becomes (0, 1, 1).
            course.Translate({0, 0, 1}, Space::World);
            expected += Vector3(0, 0, 1);
            ExpectWorldValuesFresh(mover, "course moved at step " + std::to_string(step));
        }
        const Quaternion facing = Euler({0, float(step) * 7.0f, 0});
        mover.SetRotation(facing);
        EXPECT_NEAR(std::abs(glm::dot(mover.rotation(), facing)), 1.0f, 1e-5f) << step;
    }
    ExpectWorldValuesFresh(mover, "after the moves");
}

TEST_F(TransformTest, EulerAnglesComeBackAsGiven) {
    for (const Vector3 angles : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(300, 45, 180), Vector3(0, 0, 0)}) {
        // Compares the rotations and not the angles, because different angles can describe one
        // rotation, such as 270 and -90 about y.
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
    // Forward alone would also fit an eye rolled upside down; up must keep a positive y.
    EXPECT_GT(t.up().y, 0.0f);
}

}  // namespace
}  // namespace zen::test
