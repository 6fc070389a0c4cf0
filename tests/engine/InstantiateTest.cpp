/*
 * Checks what engine::Instantiate copies and where it puts the result. A small tree is built, with
 * a behaviour that refers to objects both in the tree and outside it, and the copy is compared
 * with the original member by member. The other tests cover placing a copy under a moved and
 * turned parent, and how copies are named.
 */
#include <gtest/gtest.h>

#include "platform/engine/Lifetime.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Ref;

// Holds references inside and outside its own tree.
class Linker : public engine::Behaviour {
public:
    // Hands each member to the visitor under a name; a member added to the class needs its own
    // line here to be visited.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("self", self);
        v.Field("child", child);
        v.Field("outside", outside);
        v.Field("children", children);
        v.Field("value", value);
    }
    Ref<GameObject> self;
    Ref<engine::Transform> child;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> children;
    int value = 0;
};

class InstantiateTest : public ::testing::Test {
protected:
    Harness harness;
};

TEST_F(InstantiateTest, CopyIsDeepAndItsReferencesPointIntoTheCopy) {
    auto& outside = GameObject::Create("Outside");
    auto& original = GameObject::Create("Gate");
    original.tag = "ColorChanger";
    original.layer = 2;
    auto& child = GameObject::Create("Post");
    child.transform().SetParent(&original.transform());
    child.transform().SetLocalPosition({0, 1, 0});
    auto& linker = original.AddComponent<Linker>();
    linker.self = original;
    linker.child = child.transform();
    linker.outside = outside;
    // One entry inside the tree and one outside, so the list shows that each element is redirected
    // or left alone on its own.
    linker.children = {child, outside};
    linker.value = 7;

    auto& copy = engine::Instantiate(original, {0, 0, 50}, engine::Euler({0, 0, 0}));
    EXPECT_EQ(copy.name, "Gate(Clone)");
    EXPECT_EQ(copy.tag, "ColorChanger");
    EXPECT_EQ(copy.layer, 2);
    ASSERT_EQ(copy.transform().childCount(), 1u);
    GameObject& copiedChild = copy.transform().GetChild(0).gameObject();
    EXPECT_EQ(copiedChild.name, "Post");
    EXPECT_NE(&copiedChild, &child);
    // The child keeps its local offset (0, 1, 0) below a root now at (0, 0, 50), which gives (0,
    // 1, 50).
    EXPECT_EQ(copiedChild.transform().position(), engine::Vector3(0, 1, 50));

    auto* copiedLinker = copy.GetComponent<Linker>();
    ASSERT_NE(copiedLinker, &linker);
    EXPECT_EQ(copiedLinker->self.get(), &copy);
    EXPECT_EQ(copiedLinker->child.get(), &copiedChild.transform());
    EXPECT_EQ(copiedLinker->outside.get(), &outside);
    ASSERT_EQ(copiedLinker->children.size(), 2u);
    EXPECT_EQ(copiedLinker->children[0].get(), &copiedChild);
    EXPECT_EQ(copiedLinker->children[1].get(), &outside);
    EXPECT_EQ(copiedLinker->value, 7);
    // The original is untouched.
    EXPECT_EQ(linker.self.get(), &original);
}

TEST_F(InstantiateTest, CopyUnderAParentIsPlacedAtTheGivenWorldPose) {
    auto& holder = GameObject::Create("Holder");
    holder.transform().SetPosition({0, 0, 10});
    // Moved and turned so that a pose wrongly taken as local to the holder would end up somewhere
    // other than (1, 1, 1).
    holder.transform().SetEulerAngles({0, 90, 0});
    auto& original = GameObject::Create("FX");
    auto& copy = engine::Instantiate(original, {1, 1, 1}, engine::Euler({0, 0, 0}), &holder.transform());
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_NEAR(glm::distance(copy.transform().position(), engine::Vector3(1, 1, 1)), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means no turn at all.
    EXPECT_NEAR(std::abs(glm::dot(copy.transform().rotation(), glm::identity<glm::quat>())), 1.0f, 1e-5f);
    EXPECT_EQ(holder.transform().Find("FX(Clone)"), &copy.transform());
}

TEST_F(InstantiateTest, TheCopyOfACopyIsNamedAgain) {
    auto& original = GameObject::Create("Coin");
    auto& copy = engine::Instantiate(original);
    // The suffix is appended to whatever name the source has, even if it already ends in one.
    EXPECT_EQ(engine::Instantiate(copy).name, "Coin(Clone)(Clone)");
}

}  // namespace
}  // namespace zen::test
