/*
 * Runs three ball-course components, LevelGenerator, InfinityLevel and LevelOptimization, in
 * scenes built from JSON text and checks what they leave in the scene, the stored preferences and
 * the error log. The fixture's constructor writes the materials and the prefab, Load builds a
 * scene and runs one frame, and the lookup helpers then read the live objects. Content and
 * preferences have to be in place before Load, because the components already act during that
 * first frame. GenerateLevel is called by hand in the generator tests, while in the InfinityLevel
 * tests the component triggers it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "ball_course/InfinityLevel.h"
#include "ball_course/LevelGenerator.h"
#include "ball_course/LevelOptimization.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/Harness.h"
#include "tests/support/LevelSceneContent.h"

namespace zen::test {
namespace {

/// Stands for the game flow object that InfinityLevel switches on: notes what it finds when it wakes.
class WakeProbe final : public engine::Behaviour {
public:
    bool sawLevel = false;
    // No expected length is -1, so a probe that never woke or found no generator fails the
    // comparison instead of matching by chance.
    std::int32_t sawLength = -1;
    std::shared_ptr<render::Material> sawBlock;

    // Takes its snapshot at the moment of waking, so it records how far the level had got by then.
    // A missing generator or block leaves the starting value, but a "Cube Small" without a
    // MeshRenderer would be a null dereference.
    void Awake() override {
        sawLevel = engine::GameObject::Find("Level") != nullptr;
        if (const auto* generator = engine::FindObjectOfType<LevelGenerator>()) sawLength = generator->levelLength;
        if (const auto* block = engine::GameObject::Find("Cube Small"))
            sawBlock = block->GetComponent<render::MeshRenderer>()->sharedMaterial();
    }
};

// The comma expression registers the type while this file's statics are initialised, which is
// before a test can load a scene that names "LevelHelpersWakeProbe".
[[maybe_unused]] const bool registered = (engine::ComponentTypes::Register<WakeProbe>("LevelHelpersWakeProbe"), true);

// The block starts out blue, so a red one later shows that the generator reached it.
std::string Block(const std::string& name, bool active = true) {
    return NodeJson(name, R"({"type": "MeshRenderer", "material": "materials/Blue"})", active);
}

// Name and tag go into the JSON unescaped, so they must hold no quotes or backslashes. The
// position is printed with six decimals, which keeps 30.01 apart from 30.
std::string Placed(const std::string& name, const std::string& tag, float z, bool active = true) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "transform": {"position": [0, 0, )" + std::to_string(z) + "]}}";
}

class LevelHelpersTest : public ::testing::Test {
protected:
    LevelHelpersTest() {
        harness.WriteContent("assets/materials/Blue.json", R"({"color": [0, 0, 1, 1]})");
        harness.WriteContent("assets/materials/Red.json", R"({"color": [1, 0, 0, 1]})");
        harness.WriteContent("prefabs/Piece.json", R"({"name": "Piece"})");
    }

    /// Loads a scene of these objects (comma-separated) and runs its first frame.
    void Load(const std::string& objects) {
        harness.LoadSceneText(R"({"objects": [)" + objects + "]}");
        harness.RunFrames(1);
    }
    // The cast gives null if the asset is not a Material. Tests compare the returned pointers, not
    // colours, so they rely on one shared instance for each material name.
    [[nodiscard]] std::shared_ptr<render::Material> Material(const std::string& name) {
        return std::dynamic_pointer_cast<render::Material>(
            harness.engine().resources().LoadAsset(typeid(render::Material), "materials/" + name));
    }
    [[nodiscard]] std::shared_ptr<render::Material> MaterialOf(const std::string& path) {
        return harness.Object(path).GetComponent<render::MeshRenderer>()->sharedMaterial();
    }
    [[nodiscard]] LevelGenerator& Generator() { return *harness.Object("Generator").GetComponent<LevelGenerator>(); }
    // Counts instead of finding, so that a duplicate root is told apart from a single one. Objects
    // of that name deeper in the tree are not counted.
    [[nodiscard]] int RootsNamed(const std::string& name) {
        int count = 0;
        for (const auto& root : harness.engine().sceneRoots()) count += root->name == name ? 1 : 0;
        return count;
    }
    // Matches part of a message and counts the hits, so an expected 1 also fails when the same
    // complaint is logged again in a later frame.
    [[nodiscard]] int ErrorsContaining(const std::string& text) {
        int count = 0;
        for (const std::string& error : harness.Errors()) count += error.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    Harness harness;
};

// --- LevelGenerator ---

TEST_F(LevelHelpersTest, GenerateLevelMakesOneLevelRootAndGivesOnlyActiveCubeSmallTheMiddleMaterial) {
    // Apart from the first, each block sits under a parent of its own, so a path such as "Off/Cube
    // Small" picks out one case although the names are equal.
    Load(NodeJson("Generator", R"({"type": "LevelGenerator", "middleMaterial": "materials/Red"})") + "," +
         Block("Cube Small") + "," + NodeJson("Track", "", true, Block("Cube Small")) + "," +
         NodeJson("Off", "", true, Block("Cube Small", false)) + "," +
         NodeJson("Hidden", "", false, Block("Cube Small")) + "," +
         NodeJson("Prefix", "", true, Block("Cube Small 2")) + "," + NodeJson("Lower", "", true, Block("cube small")));
    ASSERT_EQ(RootsNamed("Level"), 0);
    const auto red = Material("Red");
    const auto blue = Material("Blue");
    // The second run meets an existing Level root and blocks that are already red; it must neither
    // add a root nor change the outcome.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Generator().GenerateLevel();
        EXPECT_EQ(RootsNamed("Level"), 1);
        EXPECT_EQ(MaterialOf("Cube Small"), red) << "the very material, shared";
        EXPECT_EQ(MaterialOf("Track/Cube Small"), red);
        EXPECT_EQ(MaterialOf("Off/Cube Small"), blue) << "inactive itself";
        EXPECT_EQ(MaterialOf("Hidden/Cube Small"), blue) << "inactive through its parent";
        EXPECT_EQ(MaterialOf("Prefix/Cube Small 2"), blue) << "the name must match exactly";
        EXPECT_EQ(MaterialOf("Lower/cube small"), blue) << "and in case";
    }
    harness.RunFrames(1);
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(LevelHelpersTest, GenerateLevelKeepsALevelRootThatIsAlreadyThere) {
    Load(NodeJson("Generator", R"({"type": "LevelGenerator", "middleMaterial": "materials/Red"})") + "," +
         NodeJson("Level", "", true, NodeJson("Piece")));
    // Comparing addresses shows that the root is the same object, not a new one made under the old
    // name.
    engine::GameObject* before = &harness.Object("Level");
    Generator().GenerateLevel();
    EXPECT_EQ(RootsNamed("Level"), 1);
    EXPECT_EQ(&harness.Object("Level"), before);
    EXPECT_NO_THROW((void)harness.Object("Level/Piece")) << "not cleared";
}

TEST_F(LevelHelpersTest, GenerateLevelWithoutAMiddleMaterialSaysSoAndLeavesTheBlocks) {
    Load(NodeJson("Generator", R"({"type": "LevelGenerator"})") + "," + Block("Cube Small"));
    // The missing material stops only the recolouring: the root is still made, and the block keeps
    // blue instead of getting a null material.
    Generator().GenerateLevel();
    EXPECT_EQ(RootsNamed("Level"), 1);
    EXPECT_EQ(MaterialOf("Cube Small"), Material("Blue"));
    EXPECT_EQ(ErrorsContaining("LevelGenerator 'Generator': middleMaterial is not set"), 1);
}

TEST_F(LevelHelpersTest, LevelGeneratorTakesItsSetUpFromContent) {
    Load(NodeJson("Generator", R"({"type": "LevelGenerator", "levelLength": 7, "middleMaterial": "materials/Red",
        "colorOptions": {"changeColors": true, "backgroundColor": [0.1, 0.2, 0.3, 1],
                         "colorBlockMaterial": "materials/Blue"},
        "prefabs": {"startPlatform": "Piece", "finishPlatform": "Piece",
                    "emptyPlatform": "Piece", "listOfPlatforms": ["Piece", "Piece"]}})"));
    const LevelGenerator& generator = Generator();
    EXPECT_EQ(generator.levelLength, 7);
    EXPECT_TRUE(generator.colorOptions.changeColors);
    EXPECT_EQ(generator.colorOptions.backgroundColor, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(generator.colorOptions.colorBlockMaterial, Material("Blue"));
    EXPECT_TRUE(generator.prefabs.startPlatform);
    EXPECT_TRUE(generator.prefabs.finishPlatform);
    EXPECT_TRUE(generator.prefabs.emptyPlatform);
    // Both entries name the same prefab, so a size of 2 shows that duplicates are kept.
    EXPECT_EQ(generator.prefabs.listOfPlatforms.size(), 2u);
    EXPECT_EQ(RootsNamed("Level"), 0) << "nothing generates on its own";
}

// --- InfinityLevel ---

struct StoredLevel {
    const char* name;
    // Empty means that no "LastLevel" is stored at all, which is not the same as a stored 0.
    std::optional<std::int32_t> lastLevel;
    // The expected length is the ID plus 11, held at the largest 32-bit value: 40 gives 51, and an
    // absent level counts as 11 and gives 22.
    std::int32_t currentID, levelLength;
};

std::ostream& operator<<(std::ostream& out, const StoredLevel& c) { return out << c.name; }

class InfinityLevelTest : public LevelHelpersTest, public ::testing::WithParamInterface<StoredLevel> {};

TEST_P(InfinityLevelTest, SetsTheLengthFromTheStoredLevelGeneratesAndOnlyThenStartsTheGameFlow) {
    const StoredLevel& c = GetParam();
    // Stored before Load, since InfinityLevel reads it during the first frame.
    if (c.lastLevel) engine::Prefs::SetInt("LastLevel", *c.lastLevel);
    // Flow is loaded inactive, so its probe cannot wake until InfinityLevel switches it on. The
    // generator and the block come later in the scene and must still be found.
    Load(NodeJson("Infinity", R"({"type": "InfinityLevel", "gameManager": "Flow"})") + "," +
         NodeJson("Flow", R"({"type": "LevelHelpersWakeProbe"})", false) + "," +
         NodeJson("Generator", R"({"type": "LevelGenerator", "middleMaterial": "materials/Red"})") + "," +
         Block("Cube Small"));
    EXPECT_EQ(harness.Object("Infinity").GetComponent<InfinityLevel>()->currentID, c.currentID);
    EXPECT_EQ(Generator().levelLength, c.levelLength);
    EXPECT_EQ(RootsNamed("Level"), 1);
    ASSERT_TRUE(harness.Object("Flow").activeSelf());
    const auto* probe = harness.Object("Flow").GetComponent<WakeProbe>();
    EXPECT_TRUE(probe->sawLevel) << "the game flow wakes after the generation";
    EXPECT_EQ(probe->sawLength, c.levelLength);
    // A red block proves that GenerateLevel had finished its recolouring before the probe woke,
    // not merely that the root existed.
    EXPECT_EQ(probe->sawBlock, Material("Red"));
    EXPECT_EQ(engine::Prefs::HasKey("LastLevel"), c.lastLevel.has_value()) << "only read, never written";
    EXPECT_TRUE(harness.Errors().empty());
}

// In the last case adding 11 to the stored level would overflow, so the length is expected to stay
// at the maximum. The names become test name suffixes and may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    LevelHelpers, InfinityLevelTest,
    ::testing::Values(StoredLevel{"Absent", std::nullopt, 11, 22}, StoredLevel{"Forty", 40, 40, 51},
                      StoredLevel{"Largest", std::numeric_limits<std::int32_t>::max(),
                                  std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()}),
    [](const ::testing::TestParamInfo<StoredLevel>& param) { return std::string(param.param.name); });

TEST_F(LevelHelpersTest, InfinityLevelReportsAMissingGeneratorOrGameFlowAndStartsWhatItHas) {
    Load(NodeJson("Infinity", R"({"type": "InfinityLevel", "gameManager": "Flow"})") + "," +
         NodeJson("Flow", R"({"type": "LevelHelpersWakeProbe"})", false));
    EXPECT_EQ(ErrorsContaining("InfinityLevel 'Infinity': the scene has no LevelGenerator"), 1);
    EXPECT_TRUE(harness.Object("Flow").activeSelf()) << "the game flow still starts";

    // The log is kept across the second Load, which is why the total at the end is 2, one error
    // from each scene.
    Load(NodeJson("Infinity", R"({"type": "InfinityLevel"})") + "," +
         NodeJson("Generator", R"({"type": "LevelGenerator", "middleMaterial": "materials/Red"})"));
    EXPECT_EQ(ErrorsContaining("InfinityLevel 'Infinity': gameManager is not set"), 1);
    EXPECT_EQ(Generator().levelLength, 22) << "the level is still prepared";
    EXPECT_EQ(harness.Errors().size(), 2u);
}

// --- LevelOptimization ---

TEST_F(LevelHelpersTest, PlatformsWithinTheDrawDistanceOfTheViewpointStayShownAndTheRestAreHidden) {
    // The culler comes first in the scene: it still finds what comes after it.
    Load(NodeJson("Optimizer", R"({"type": "LevelOptimization"})") + "," + Placed("Viewpoint", "Untagged", 0) + "," +
         Placed("Near", "Platform", 10) + "," + Placed("AtDistance", "Platform", 30) + "," +
         Placed("JustBeyond", "Platform", 30.01f) + "," + Placed("Far", "Platform", 50) + "," +
         Placed("Asleep", "Platform", 5, false) + "," + Placed("Scenery", "Untagged", 80));
    const auto* optimizer = harness.Object("Optimizer").GetComponent<LevelOptimization>();
    EXPECT_EQ(optimizer->drawDistance, 30.0f);
    // The four are Near, AtDistance, JustBeyond and Far; Asleep is inactive when the list is made
    // and Scenery has another tag.
    EXPECT_EQ(optimizer->listOfPlatforms.size(), 4u) << "only the platforms active when it was made";
    auto shown = [&](const char* path) { return harness.Object(path).activeSelf(); };
    EXPECT_TRUE(shown("Near"));
    EXPECT_TRUE(shown("AtDistance")) << "exactly at the draw distance";
    EXPECT_FALSE(shown("JustBeyond"));
    EXPECT_FALSE(shown("Far"));
    EXPECT_FALSE(shown("Asleep"));
    EXPECT_TRUE(shown("Scenery")) << "not a platform";

    // The view moves down the course; a platform made now is not managed.
    harness.Object("Viewpoint").transform().SetPosition({0, 0, 45});
    // At z 300 this platform is 255 from the view, far past 30, so it would be hidden if the list
    // were gathered anew in later frames.
    engine::GameObject& late = engine::GameObject::Create("Late");
    late.tag = "Platform";
    late.transform().SetPosition({0, 0, 300});
    harness.RunFrames(1);
    // From z 45 Near is 35 away and goes dark, while AtDistance is 15, JustBeyond 14.99 and Far 5
    // away. The last two were hidden, so hidden platforms stay in the list and are switched back
    // on.
    EXPECT_FALSE(shown("Near"));
    EXPECT_TRUE(shown("AtDistance"));
    EXPECT_TRUE(shown("JustBeyond"));
    EXPECT_TRUE(shown("Far"));
    EXPECT_FALSE(shown("Asleep")) << "near now, but never managed";
    EXPECT_TRUE(late.activeSelf());
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(LevelHelpersTest, LevelOptimizationWithoutAViewpointSaysSoAndLeavesThePlatforms) {
    Load(NodeJson("Optimizer", R"({"type": "LevelOptimization", "drawDistance": 5})") + "," +
         Placed("Far", "Platform", 500));
    // Ten more frames show that the complaint is logged once and not in each frame. At z 500 with
    // a draw distance of 5, the platform would vanish if the origin were used in place of the
    // viewpoint.
    harness.RunFrames(10);
    EXPECT_TRUE(harness.Object("Far").activeSelf());
    EXPECT_EQ(ErrorsContaining("LevelOptimization 'Optimizer': the scene has no active \"Viewpoint\""), 1);
}

}  // namespace
}  // namespace zen::test
