/*
 * Checks when behaviours get their hooks as objects are created, copied, switched off and on,
 * destroyed and carried across scene loads. Probe and the small behaviours below write lines to
 * one shared Journal, and the tests read the order of events from it or from counters. Most steps
 * need a frame to take effect, so a test acts, runs a known number of frames and then compares.
 * Objects that may be gone by then are watched through Ref, which reads null after destruction.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Lifetime.h"
#include "tests/engine/Probe.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Ref;

class LifecycleTest : public ::testing::Test {
protected:
    // The Journal is shared by all tests, so lines left by an earlier one must go. The harness
    // member is built before SetUp runs, so anything written during its construction is dropped
    // too.
    void SetUp() override { Journal().clear(); }

    // Position of the first line equal to the given one, or -1 if there is none. As -1 sorts
    // before every real position, a "comes before" check proves nothing unless the line is also
    // known to be there.
    [[nodiscard]] static long IndexOf(const std::string& line) {
        const auto& j = Journal();
        const auto it = std::find(j.begin(), j.end(), line);
        return it == j.end() ? -1 : it - j.begin();
    }

    Harness harness;
};

constexpr const char* kThreeProbes = R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "B", "components": [{"type": "Probe"}], "children": [
        {"name": "C", "components": [{"type": "Probe"}]}]}
]})";

TEST_F(LifecycleTest, SceneWakesEveryObjectBeforeAnyStartAndStartsBeforeAnyUpdate) {
    harness.LoadSceneText(kThreeProbes);
    // Awake and OnEnable come as a pair for each object, and the child C follows its parent B.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake",
                                                   "C.OnEnable"}));
    harness.RunFrames(1);
    // Skips the six waking lines, two for each of the three probes, and compares only what the
    // frame added.
    EXPECT_EQ(std::vector<std::string>(Journal().begin() + 6, Journal().end()),
              (std::vector<std::string>{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}));
}

// Spawns a copy of a template in its first Update.
class Spawner : public engine::Behaviour {
public:
    void Update() override {
        // A set pointer doubles as the mark that the copy has been made, so later frames do
        // nothing. An unset original is skipped too.
        if (spawned || !original) return;
        // This line and the one after the call bracket it, so whatever lands between them was
        // written inside Instantiate.
        Journal().push_back("spawn");
        spawned = &engine::Instantiate(*original, {1, 2, 3}, engine::Euler({0, 90, 0}));
        Journal().push_back("spawned");
    }
    Ref<GameObject> original;
    GameObject* spawned = nullptr;
};

TEST_F(LifecycleTest, InstantiateWakesInsideTheCallAndStartsInTheNextUpdatePhase) {
    auto& original = GameObject::Create("Original");
    original.AddComponent<Probe>().quiet = true;
    auto& spawner = GameObject::Create("Spawner").AddComponent<Spawner>();
    spawner.original = original;
    harness.RunFrames(1);
    ASSERT_NE(spawner.spawned, nullptr);
    EXPECT_EQ(spawner.spawned->name, "Original(Clone)");
    EXPECT_EQ(spawner.spawned->transform().position(), engine::Vector3(1, 2, 3));
    const long spawn = IndexOf("spawn");
    EXPECT_EQ(IndexOf("Original(Clone).Awake"), spawn + 1);
    EXPECT_EQ(IndexOf("Original(Clone).OnEnable"), spawn + 2);
    // Exactly three after "spawn": the copy's two waking lines are the only ones in between.
    EXPECT_EQ(IndexOf("spawned"), spawn + 3);
    EXPECT_EQ(IndexOf("Original(Clone).Start"), -1);
    // The copy took the original's field values, its update count included.
    const int copiedUpdates = spawner.spawned->GetComponent<Probe>()->updates;

    harness.RunFrames(1);
    EXPECT_GT(IndexOf("Original(Clone).Start"), spawn);
    // One frame both starts the copy and gives it its first Update, hence one more than the value
    // it was born with.
    EXPECT_EQ(spawner.spawned->GetComponent<Probe>()->updates, copiedUpdates + 1);
}

TEST_F(LifecycleTest, AnInactiveCopyWakesOnlyWhenActivated) {
    auto& templateRoot = GameObject::Create("Template");
    // The copy takes over this inactive state, which is what keeps it from waking inside
    // Instantiate.
    templateRoot.SetActive(false);
    templateRoot.AddComponent<Probe>().quiet = true;
    Journal().clear();
    auto& copy = engine::Instantiate(templateRoot, {4, 5, 6}, engine::Euler({0, 90, 0}));
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(Journal().empty());
    copy.SetActive(true);
    // Both lines are there before any frame has run: waking happens inside SetActive, and only
    // Start waits for the frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Template(Clone).Awake", "Template(Clone).OnEnable"}));
    harness.RunFrames(1);
    // Start can be the last line only because a quiet probe writes nothing for its updates.
    EXPECT_EQ(Journal().back(), "Template(Clone).Start");
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsRoutinesReactivationDoesNotResumeThem) {
    auto& object = GameObject::Create("P");
    auto& probe = object.AddComponent<Probe>();
    probe.quiet = true;
    harness.RunFrames(1);
    int ticks = 0;
    probe.StartRoutine(CountFrames(ticks));
    harness.RunFrames(3);
    // Three frames but four ticks: the routine takes its first step inside StartRoutine and then
    // one in each frame.
    EXPECT_EQ(ticks, 4);

    Journal().clear();
    object.SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.OnDisable"}));
    EXPECT_EQ(probe.runningRoutineCount(), 0u);
    harness.RunFrames(3);
    EXPECT_EQ(ticks, 4);
    // One update in the first frame and three with the routine; the three inactive frames add
    // none.
    EXPECT_EQ(probe.updates, 4);

    object.SetActive(true);
    harness.RunFrames(3);
    // Coming back writes OnEnable alone. Awake and Start are not repeated for an object that has
    // been through them.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.OnDisable", "P.OnEnable"}));
    EXPECT_EQ(ticks, 4);
    // The 4 from before plus three frames after reactivation, while ticks stays at 4 because the
    // routine was dropped, not paused.
    EXPECT_EQ(probe.updates, 7);
}

TEST_F(LifecycleTest, DeactivatingAParentReachesItsChildrenOnly) {
    auto& parent = GameObject::Create("Parent");
    auto& child = GameObject::Create("Child");
    child.AddComponent<Probe>().quiet = true;
    child.transform().SetParent(&parent.transform());
    auto& inactiveChild = GameObject::Create("Sleeper");
    // Switched off on its own account and before it has a component, so its Probe has not woken
    // when the parent changes state.
    inactiveChild.SetActive(false);
    inactiveChild.AddComponent<Probe>();
    inactiveChild.transform().SetParent(&parent.transform());
    Journal().clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched. It is inactive only through its parent, which is why
    // reactivating the parent is enough to bring it back.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Child.OnDisable"}));
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Child.OnDisable", "Child.OnEnable"}));
    // The parent is active again, but the object's own flag still holds it off, and its Probe has
    // written nothing.
    EXPECT_FALSE(inactiveChild.activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateButItsRoutinesGoOn) {
    auto& probe = GameObject::Create("P").AddComponent<Probe>();
    probe.quiet = true;
    harness.RunFrames(1);
    int ticks = 0;
    probe.StartRoutine(CountFrames(ticks));
    Journal().clear();
    // Disables the component and leaves its object active, unlike the deactivation test above,
    // where the routine ends.
    probe.SetEnabled(false);
    harness.RunFrames(5);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.OnDisable"}));
    EXPECT_EQ(probe.updates, 1);
    // One step inside StartRoutine and one in each of the five disabled frames.
    EXPECT_EQ(ticks, 6);
    probe.SetEnabled(true);
    harness.RunFrames(1);
    EXPECT_EQ(probe.updates, 2);
}

// Leaves every per-frame hook empty but LateUpdate.
class LateOnly : public engine::Behaviour {
public:
    void LateUpdate() override { ++lateUpdates; }
    int lateUpdates = 0;
};

TEST_F(LifecycleTest, HooksLeftEmptyAreSkippedWithoutLosingTheOnesThatAreNot) {
    // Behaviours with empty hooks first, so that destroying them moves the others down the list.
    std::vector<GameObject*> idle;
    // Created before the probes, so these objects hold the earlier places in the engine's order.
    for (int i = 0; i < 3; ++i) {
        idle.push_back(&GameObject::Create("Idle"));
        idle.back()->AddComponent<LateOnly>();
    }
    auto& probe = GameObject::Create("P").AddComponent<Probe>();
    probe.quiet = true;
    auto& late = GameObject::Create("L").AddComponent<LateOnly>();
    harness.RunFrames(3);
    // The objects go at the end of the next frame, so the pointers in idle are not used after this
    // loop.
    for (GameObject* object : idle) engine::Destroy(*object);
    harness.RunFrames(3);
    auto& added = GameObject::Create("Added").AddComponent<Probe>();
    added.quiet = true;
    harness.RunFrames(3);

    // Three runs of three frames, the starting frame included. If removing the idle ones made the
    // engine skip or lose a hook, this or the LateUpdate count would fall short of 9.
    EXPECT_EQ(probe.updates, 9);
    EXPECT_GT(probe.fixedUpdates, 0);
    EXPECT_EQ(late.lateUpdates, 9);
    EXPECT_EQ(added.updates, 3);
}

// Destroys its target in Update and checks that it is still there until the frame ends.
class Destroyer : public engine::Behaviour {
public:
    void Update() override {
        if (!target) return;
        engine::Destroy(*target);
        // Both ways of reaching the object are tried right after the call: by name and through the
        // Ref.
        seenAfterDestroyCall = GameObject::Find("Victim") != nullptr && bool(target);
        // Clears the target so that later updates return early.
        target = nullptr;
    }
    Ref<GameObject> target;
    bool seenAfterDestroyCall = false;
};

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameWithItsChildren) {
    auto& victim = GameObject::Create("Victim");
    victim.AddComponent<Probe>().quiet = true;
    auto& child = GameObject::Create("VictimChild");
    child.AddComponent<Probe>().quiet = true;
    child.transform().SetParent(&victim.transform());
    // Refs are taken because the plain references to the two objects may no longer be used once
    // the frame has destroyed them.
    Ref<GameObject> victimRef = victim;
    Ref<GameObject> childRef = child;
    auto& destroyer = GameObject::Create("Destroyer").AddComponent<Destroyer>();
    destroyer.target = victim;
    harness.RunFrames(1);

    EXPECT_TRUE(destroyer.seenAfterDestroyCall);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
    // Makes sure each line exists before the order is compared, since a missing one would give -1
    // and pass the check below.
    for (const char* line : {"Victim.OnDisable", "Victim.OnDestroy", "VictimChild.OnDisable", "VictimChild.OnDestroy"})
        EXPECT_GE(IndexOf(line), 0) << line;
    // The child is disabled before the parent is destroyed, so the whole tree is switched off
    // first.
    EXPECT_LT(IndexOf("VictimChild.OnDisable"), IndexOf("Victim.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyImmediateIsAtOnceAndRefsReadNull) {
    auto& object = GameObject::Create("Gone");
    auto& probe = object.AddComponent<Probe>();
    Ref<Probe> probeRef = probe;
    engine::DestroyImmediate(object);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(Journal().back(), "Gone.OnDestroy");
    // Runs a frame to show that the engine carries on without the removed object.
    harness.RunFrames(1);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto& object = GameObject::Create("Host");
    Ref<Probe> probe = object.AddComponent<Probe>();
    engine::Destroy(*probe);
    // Destroy on a component is delayed in the same way as on an object: it is still there until
    // the frame ends.
    EXPECT_TRUE(probe);
    harness.RunFrames(1);
    EXPECT_FALSE(probe);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_NE(GameObject::Find("Host"), nullptr);
}

// A singleton that survives scene loads and removes later copies of itself.
class Keeper : public engine::Behaviour {
public:
    // Static, so it outlives scenes and tests. As a Ref it reads null once its object is
    // destroyed, and the next Keeper to wake can then take the place.
    static inline Ref<Keeper> instance;
    void Awake() override {
        if (instance && instance.get() != this) {
            Journal().push_back("duplicate");
            // Returns without touching instance, so the first Keeper keeps its place and the
            // duplicate is not marked to survive loads.
            engine::Destroy(gameObject());
            return;
        }
        instance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
    void Start() override { Journal().push_back("Keeper.Start"); }
};

// Registers the type while the program's statics are set up, so that scene text can name "Keeper"
// before any test runs. The comma expression turns the call into a value that can initialise the
// constant.
const bool keeperRegistered = (engine::ComponentTypes::Register<Keeper>("Keeper"), true);

TEST_F(LifecycleTest, SceneLoadAtFrameEndKeepsKeptObjectsAndADuplicateSingletonRemovesItself) {
    harness.WriteContent("scenes/Level.json", R"({"objects": [
        {"name": "Keeper", "components": [{"type": "Keeper"}]},
        {"name": "Plain", "components": [{"type": "Probe", "quiet": true}]}]})");
    harness.LoadScene("Level");
    // Lets the first Keeper run its Start now, so that its line is cleared with the Journal below.
    harness.RunFrames(1);
    Ref<Keeper> first = Keeper::instance;
    Ref<GameObject> plain = GameObject::Find("Plain");
    ASSERT_TRUE(first && plain);
    Journal().clear();

    harness.engine().LoadScene("Level");
    EXPECT_TRUE(plain) << "the load waits for the end of the frame";
    harness.RunFrames(1);
    EXPECT_EQ(harness.engine().sceneLoadCount(), 2);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(GameObject::Find("Plain"));
    // Same object as before the load: the kept Keeper won over the one the scene brought in.
    EXPECT_EQ(Keeper::instance, first);
    EXPECT_EQ(harness.engine().keptRoots().size(), 1u);
    // The kept Keeper and the new Plain. A duplicate still present would make three.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);
    harness.RunFrames(1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "duplicate"), 1);
    // Zero for two reasons: the kept Keeper started before the Journal was cleared, and the
    // duplicate was removed before it could start.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Keeper.Start"), 0);
}

TEST_F(LifecycleTest, AFailedSceneLoadKeepsTheRunningSceneAndReportsOneLine) {
    harness.LoadSceneText(R"({"objects": [{"name": "Stays"}]})");
    harness.engine().LoadScene("Missing");
    // The missing file comes to light only when the load is carried out in this frame.
    harness.RunFrames(1);
    ASSERT_TRUE(harness.engine().contentError().has_value());
    EXPECT_EQ(*harness.engine().contentError(), "content/scenes/Missing.json: no such scene file");
    EXPECT_NE(GameObject::Find("Stays"), nullptr);
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyByNamePathTagAndType) {
    harness.LoadSceneText(R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Panel", "tag": "Finish", "children": [{"name": "Button"}]},
            {"name": "Hidden", "active": false, "tag": "Finish", "components": [{"type": "Probe"}]}]},
        {"name": "Coin", "tag": "Coin"}, {"name": "Coin", "tag": "Coin"}]})");
    EXPECT_NE(GameObject::Find("Button"), nullptr);
    // A path leads down from a root by name, while a bare name is found at any depth.
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), GameObject::Find("Button"));
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Hidden"), nullptr);
    // Panel and Hidden both carry this tag, but only the active one counts.
    EXPECT_EQ(GameObject::FindWithTag("Finish")->name, "Panel");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Coin").size(), 2u);
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), nullptr);
    // FindChild reaches the inactive child that Find does not return, which is the way to switch
    // it on by name.
    GameObject::Find("Canvas")->FindChild("Hidden")->SetActive(true);
    EXPECT_NE(engine::FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Finish").size(), 2u);
}

}  // namespace
}  // namespace zen::test
