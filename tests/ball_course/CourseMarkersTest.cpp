/*
 * Drives the ball through the course's trigger markers (finish, colour gate, check point and
 * teleport) and checks what each does to the ball, camera and game state; coin magnets and the
 * texture shuffler are tested here too. Gate, Portal and CheckPointAt make JSON that a test passes
 * to LoadCourse, after which the objects can be looked up. Crossing tests then call StartRun, set
 * the ball just short of a marker with PlaceBallBefore, and run frames until a visible sign of the
 * crossing appears. Running until a sign, rather than for a fixed time, lets later durations be
 * measured from the crossing itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ball_course/CoinMagnet.h"
#include "ball_course/Finish.h"
#include "ball_course/MaterialChange.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Texture.h"
#include "tests/support/CourseFixture.h"

namespace zen::test {
namespace {

// With an empty colour the "ballColor" key is left out altogether, which is how a test gets a gate
// with no colour set. The children text is raw JSON and may hold several objects joined by commas.
std::string Gate(const std::string& name, float z, const std::string& colour, const std::string& children = "") {
    CourseObject gate(name, "ColorChanger", {0.0f, 0.5f, z});
    gate.With(R"({"type": "LineRenderer"})").Size({6, 2, 1});
    gate.With(colour.empty() ? R"({"type": "ColourChanger"})"
                             : R"({"type": "ColourChanger", "ballColor": "materials/)" + colour + R"("})");
    if (!children.empty()) gate.Child(children);
    return gate.Json();
}

// Returns two sibling objects, the trigger and its exit, so the text must go straight into the
// level's child list. The exit is named "Level 1/Exit", without the clone suffix that LevelObject
// uses. Its x of 2 and z of 60 differ from the portal's, so arriving there cannot be mistaken for
// rolling on.
std::string Portal(float z) {
    CourseObject portal("Portal", "portal", {0.0f, 0.5f, z});
    portal.Size({6, 2, 1});
    portal.With(R"({"type": "TeleportMotor", "teleportFinalPosition": "Level 1/Exit", "waitTime": 4})");
    return portal.Json() + R"(, {"name": "Exit", "transform": {"position": [2, 0.5, 60]}})";
}

// Has no renderer and no special tag, so only the CheckPoint component marks it out.
std::string CheckPointAt(engine::Vector3 position) {
    return CourseObject("CheckPoint", "Untagged", position).With(R"({"type": "CheckPoint"})").Size({6, 2, 1}).Json();
}

class CourseMarkersTest : public CourseTest {
protected:
    /// Puts the ball just before `z` with the camera 6 behind it; the run carries it in.
    void PlaceBallBefore(float z) {
        // For z 30 the ball goes to 28.8 and its front, 0.5 further, to 29.3. A marker 1 deep
        // begins at 29.5, so the ball starts 0.2 outside and has to enter the trigger by moving.
        ball().SetPosition({0.0f, 0.5f, z - 1.2f});
        const engine::Vector3 eye = camera().position();
        // Only z changes, so the camera keeps its height and sideways place.
        camera().SetPosition({eye.x, eye.y, z - 7.0f});
    }
    [[nodiscard]] double Now() { return harness.engine().time().time; }
    // Like Material(), gives null for an asset of another type.
    std::shared_ptr<render::Texture> Texture(const std::string& name) {
        return std::dynamic_pointer_cast<render::Texture>(
            harness.engine().resources().LoadAsset(typeid(render::Texture), "textures/" + name));
    }
};

TEST_F(CourseMarkersTest, CrossingTheFinishStopsTheCameraAtOnceAndWinsExactlyTwoSecondsLater) {
    LoadCourse();
    // The level's Finish has no confetti in its JSON, so it is attached here once the level
    // exists. With playOnAwake off, a playing system shows that the crossing started it.
    engine::GameObject& confetti = engine::GameObject::Create("Confetti");
    confetti.AddComponent<render::ParticleSystem>().playOnAwake = false;
    LevelObject("Finish").GetComponent<Finish>()->confetti = confetti.GetComponent<render::ParticleSystem>();
    StartRun();
    // Set away from the scene's value of 2 so that the camera is plainly moving before the finish
    // stops it.
    mover().speed = 6.0f;
    PlaceBallBefore(400.0f);
    // The Player being disabled is the sign of the crossing, and the times and positions below are
    // measured from that frame.
    ASSERT_TRUE(harness.RunUntil([&] { return !player().enabled(); }, 1.0));
    const double crossed = Now();
    const float cameraZ = camera().position().z;
    const float ballZ = ball().position().z;
    EXPECT_EQ(mover().speed, 0.0f);
    EXPECT_EQ(player().rigidbody->velocity(), (engine::Vector3{0.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(confetti.GetComponent<render::ParticleSystem>()->isPlaying());
    // Still 1 here, which shows that the win has not come yet. It becomes 2 when the win is
    // recorded.
    ASSERT_EQ(engine::Prefs::GetInt("LastLevel"), 1);

    ASSERT_TRUE(harness.RunUntil([] { return engine::Prefs::GetInt("LastLevel") == 2; }, 3.0));
    // The tolerance of 1.5 / 60 is 0.025 s, one and a half frames at 60 a second, as the change
    // can only be seen at a frame's end.
    EXPECT_NEAR(Now() - crossed, 2.0, 1.5 / 60.0) << "the win comes 2 s after the crossing";
    EXPECT_EQ(player().rigidbody->velocity(), (engine::Vector3{0.0f, 0.0f, 2.0f}));
    // The ball rolls on at 2 units a second while the camera stands still, about 4 units over the
    // 2 seconds.
    EXPECT_NEAR(ball().position().z - ballZ, 2.0f * static_cast<float>(Now() - crossed), 0.05f);
    EXPECT_FLOAT_EQ(camera().position().z, cameraZ);
    EXPECT_TRUE(game().gameIsRunning);
    EXPECT_TRUE(Object("Canvas/Win").activeSelf());
}

TEST_F(CourseMarkersTest, OtherObjectsEnteringTheMarkersChangeNothing) {
    LoadCourse(CheckPointAt({0.0f, 0.5f, 50.0f}) + "," + Gate("Gate", 30.0f, "Red") + "," + Portal(20.0f));
    StartRun();
    const std::shared_ptr<render::Material> colour = game().playerMat;
    // One rock is put on each marker: portal at 20, gate at 30, check point at 50 and finish at
    // 400. Each has a body and a trigger, so it overlaps as the ball would but is not the ball.
    // Five frames are too few for the ball to get there itself.
    for (const float z : {20.0f, 30.0f, 50.0f, 400.0f}) {
        engine::GameObject& rock = engine::GameObject::Create("Rock");
        rock.transform().SetPosition({0.0f, 0.5f, z});
        rock.AddComponent<physics::Rigidbody>().SetKinematic(true);
        rock.AddComponent<physics::SphereCollider>().SetTrigger(true);
    }
    harness.RunFrames(5);
    EXPECT_TRUE(player().enabled());
    // 2 is the camera speed given in the scene, and the position checked next is the starting
    // lastCheckPosition, so both show untouched values.
    EXPECT_EQ(mover().speed, 2.0f);
    EXPECT_EQ(game().lastCheckPosition, (engine::Vector3{0.0f, 0.5f, 0.0f}));
    EXPECT_EQ(game().playerMat, colour);
    EXPECT_FALSE(player().colorChanged);
    EXPECT_FALSE(game().teleport);
    EXPECT_TRUE(Object("Ball").activeSelf());
    EXPECT_FALSE(harness.log().Contains("checkpoint reached"));
}

TEST_F(CourseMarkersTest, ACheckPointRemembersWhereTheBallPassedAndLogsIt) {
    // The marker stands at x 1 while the ball passes at x 0, so the remembered point must come
    // from the marker.
    LoadCourse(CheckPointAt({1.0f, 0.5f, 50.0f}));
    StartRun();
    PlaceBallBefore(50.0f);
    ASSERT_TRUE(harness.RunUntil([&] { return harness.log().Contains("checkpoint reached"); }, 1.0));
    EXPECT_EQ(game().lastCheckPosition, (engine::Vector3{1.0f, 0.5f, 50.0f}));
    const auto& lines = harness.log().lines();
    // Finds the message line so that the line straight after it can be checked as the position,
    // written with two decimals.
    std::size_t at = 0;
    while (lines[at].text != "Position Updated and checkpoint reached") ++at;
    // Has to stop the test if nothing follows the message, because at + 1 is used as an index
    // below.
    ASSERT_LT(at + 1, lines.size());
    EXPECT_FALSE(lines[at].error);
    EXPECT_EQ(lines[at + 1].text, "(1.00, 0.50, 50.00)");
    EXPECT_FALSE(player().crashed) << "a check point without a renderer is not deadly";
}

TEST_F(CourseMarkersTest, AGateShowsItsColourOnItsLineAndOnlyItsFirstTwoChildren) {
    // Post is the third child and keeps its blue, while Left and Right, which start blue as well,
    // turn red.
    const std::string child =
        R"({"name": "Post", "components": [{"type": "MeshRenderer", "material": "materials/Blue"}]})";
    const std::string children =
        R"({"name": "Left", "components": [{"type": "MeshRenderer", "material": "materials/Blue"}]},
        {"name": "Right", "components": [{"type": "MeshRenderer", "material": "materials/Blue"}]}, )" +
        child;
    LoadCourse(Gate("Gate", 30.0f, "Red", children));
    // Checked without StartRun, so the gate must have coloured itself while the level was loading.
    EXPECT_EQ(LevelObject("Gate").GetComponent<render::LineRenderer>()->material, Material("Red"));
    EXPECT_EQ(LevelObject("Gate/Left").GetComponent<render::MeshRenderer>()->sharedMaterial(), Material("Red"));
    EXPECT_EQ(LevelObject("Gate/Right").GetComponent<render::MeshRenderer>()->sharedMaterial(), Material("Red"));
    EXPECT_EQ(LevelObject("Gate/Post").GetComponent<render::MeshRenderer>()->sharedMaterial(), Material("Blue"));
}

// A gate's material name and the trail material the ball's particles should have afterwards.
// Trail2 has the same colour values as Red but is a separate asset.
struct GateCase {
    const char* colour;
    const char* trail;
};

class GateCrossingTest : public CourseMarkersTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateCrossingTest, CrossingAGateGivesTheBallItsColourAndTheRulesFollowIt) {
    LoadCourse(Gate("Gate", 30.0f, GetParam().colour));
    StartRun();
    render::ParticleSystem& trail = *Object("Ball/TrailParticle").GetComponent<render::ParticleSystem>();
    // Starts the trail on a material that neither case expects, so the later match proves that the
    // gate changed it.
    trail.material = Material("Track");
    const std::shared_ptr<render::Material> colour = Material(GetParam().colour);
    PlaceBallBefore(30.0f);
    ASSERT_TRUE(harness.RunUntil([&] { return player().colorChanged; }, 1.0));
    EXPECT_EQ(BallMaterial(), colour);
    EXPECT_EQ(game().playerMat, colour);
    // The recorded point is the gate's centre, not the ball's position on entry.
    EXPECT_EQ(game().ColorChangerPosition, (engine::Vector3{0.0f, 0.5f, 30.0f}));
    EXPECT_EQ(game().neonParticles->material, colour);
    EXPECT_EQ(trail.material, Material(GetParam().trail));
    EXPECT_FALSE(player().crashed);

    // Placed 0.3 ahead of a ball of radius 0.5, so the two overlap at once. An object of the new
    // colour scores a point instead of crashing the ball, which shows that the rules use the
    // gate's colour.
    Spawn("Same", "PassThrough", ball().position() + engine::Vector3{0, 0, 0.3f}, colour);
    harness.RunFrames(2);
    EXPECT_EQ(game().score, 1);
    EXPECT_FALSE(player().crashed);
}

// The colour doubles as the test's name, so it must be unique among the rows and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Colours, GateCrossingTest,
                         ::testing::Values(GateCase{"Red", "Trail2"}, GateCase{"Blue", "Trail0"}),
                         [](const ::testing::TestParamInfo<GateCase>& row) { return std::string(row.param.colour); });

TEST_F(CourseMarkersTest, TheTeleportHidesTheBallForOnePointThreeSecondsAndBringsItOutAtTheExit) {
    LoadCourse(Portal(20.0f));
    StartRun();
    mover().speed = 6.0f;
    PlaceBallBefore(20.0f);
    // The ball's object being inactive marks the start of the teleport. Object() can still find it
    // in that state.
    ASSERT_TRUE(harness.RunUntil([&] { return !Object("Ball").activeSelf(); }, 1.0));
    const double hidden = Now();
    const float cameraZ = camera().position().z;
    EXPECT_TRUE(game().teleport);
    EXPECT_TRUE(game().gameIsRunning);

    // 1.25 s is just short of the expected 1.3, so the ball must still be hidden. The next wait
    // allows 0.2 s more, which brackets the return between 1.25 and 1.45 s. The portal's waitTime
    // of 4 plays no part in this figure.
    harness.RunSeconds(1.25);
    EXPECT_FALSE(Object("Ball").activeSelf());
    EXPECT_TRUE(game().gameIsRunning);
    ASSERT_TRUE(harness.RunUntil([&] { return Object("Ball").activeSelf(); }, 0.2));
    EXPECT_NEAR(Now() - hidden, 1.3, 1.5 / 60.0);
    ExpectNear(ball().position(), {2.0f, 0.5f, 60.0f}, 1e-5f);
    EXPECT_FALSE(game().teleport);
    EXPECT_TRUE(game().gameIsRunning);
    // At speed 6 the camera covers about 7.8 units in 1.3 s. The tolerance of 0.11 is just over
    // one frame's travel, 6 / 60 = 0.1.
    EXPECT_NEAR(camera().position().z - cameraZ, 6.0f * static_cast<float>(Now() - hidden), 0.11f)
        << "the camera kept moving";
}

TEST_F(CourseMarkersTest, AGateWithoutAColourIsReportedOnceAndLeavesTheBallAsItIs) {
    LoadCourse(Gate("Gate", 30.0f, ""));
    // Counted before StartRun, so the report comes from loading the level and not from the ball's
    // crossing.
    EXPECT_EQ(ErrorsContaining("ColourChanger 'LevelSpawner/Level 1(Clone)/Gate'"), 1);
    EXPECT_EQ(ErrorsContaining("ballColor"), 1);
    StartRun();
    PlaceBallBefore(30.0f);
    harness.RunSeconds(0.5);
    // Having started at 28.8, the ball must have passed the gate's centre, so the unchanged
    // colours below are not down to it falling short.
    EXPECT_GT(ball().position().z, 30.0f);
    EXPECT_FALSE(player().colorChanged);
    EXPECT_EQ(game().playerMat, Material("Blue"));
    EXPECT_EQ(BallMaterial(), Material("Blue"));
    EXPECT_EQ(ErrorsContaining(""), 1);
}

// One row of the magnet table. The name becomes the test's name, and a negative ahead puts the
// coin behind the ball.
struct MagnetCase {
    const char* name;
    Abilties ability;
    float ahead;  ///< the coin's z less the ball's
    bool pulled;
};

class CoinMagnetTest : public CourseMarkersTest, public ::testing::WithParamInterface<MagnetCase> {};

TEST_P(CoinMagnetTest, OnlyTheMagnetPullsCoinsAndOnlyFromUpTo3Ahead) {
    LoadCourse();
    player().playerAbility = GetParam().ability;
    // The 1.5 sideways offset separates reach along z from plain distance. At 3 ahead the coin is
    // about 3.35 away and is still pulled, so the limit of 3 applies to z alone.
    const engine::Vector3 start = ball().position() + engine::Vector3{1.5f, 0.0f, GetParam().ahead};
    engine::GameObject& coin = Spawn("Coin", "Coin", start, Material("Yellow"));
    coin.AddComponent<CoinMagnet>();
    harness.RunSeconds(0.3);
    const float before = glm::length(start - ball().position());
    const float after = glm::length(coin.transform().position() - ball().position());
    if (GetParam().pulled) {
        // For a coin 2.5 ahead the first distance is about 2.92, so after 0.3 s it must be under
        // 1.75. This shows a real pull before the closer check a second later.
        EXPECT_LT(after, before * 0.6f);
        harness.RunSeconds(1.0);
        EXPECT_LT(glm::length(coin.transform().position() - ball().position()), 0.05f) << "it homes on the ball";
    } else {
        // A tolerance of 0 means the coin must not have moved at all.
        ExpectNear(coin.transform().position(), start, 0.0f);
    }
}

// 3.0 is pulled and 3.5 is not, so the forward limit includes 3. The row at -6 shows that being
// further than 3 behind does not stop the pull. The other abilities use offsets at which a magnet
// would work.
INSTANTIATE_TEST_SUITE_P(Abilities, CoinMagnetTest,
                         ::testing::Values(MagnetCase{"MagnetAhead", Abilties::coinMagnet, 2.5f, true},
                                           MagnetCase{"MagnetAtReach", Abilties::coinMagnet, 3.0f, true},
                                           MagnetCase{"MagnetBehind", Abilties::coinMagnet, -6.0f, true},
                                           MagnetCase{"MagnetOutOfReach", Abilties::coinMagnet, 3.5f, false},
                                           MagnetCase{"NoAbility", Abilties::None, 2.5f, false},
                                           MagnetCase{"Armor", Abilties::armor, 2.5f, false},
                                           MagnetCase{"CoinMultiplierBehind", Abilties::coinMultiplier, -1.0f, false}),
                         [](const ::testing::TestParamInfo<MagnetCase>& row) { return std::string(row.param.name); });

TEST_F(CourseMarkersTest, AMagnetCoinFollowsTheBallAsItMoves) {
    LoadCourse();
    StartRun();
    player().playerAbility = Abilties::coinMagnet;
    // Stops the ball's own travel, so the sideways jump below is the move the coin has to follow.
    player().speed = 0.0f;
    // The coin has no "Coin" tag and no renderer, so the pull must come from the CoinMagnet
    // component alone.
    engine::GameObject& coin = Spawn("Coin", "Untagged", ball().position() + engine::Vector3{3.0f, 0, 2.0f}, nullptr);
    coin.AddComponent<CoinMagnet>();
    harness.RunSeconds(0.5);
    // The jump comes while the coin is already being pulled, so a coin that aimed at the ball's
    // first position would end up 4 units away.
    ball().SetPosition(ball().position() + engine::Vector3{-4.0f, 0.0f, 0.0f});
    harness.RunSeconds(2.0);
    EXPECT_LT(glm::length(coin.transform().position() - ball().position()), 0.05f);
}

TEST_F(CourseMarkersTest, ChangeTextureWithOneTextureAlwaysPicksItAndWithNoneChangesNothing) {
    LoadCourse();
    auto& shuffler = engine::GameObject::Create("Shuffler").AddComponent<MaterialChange>();
    shuffler.newMaterial = Material("Track");
    // Sand is set before any testTextures are given, so finding it again shows that the call with
    // an empty list left the material alone.
    shuffler.newMaterial->mainTexture = Texture("Sand");
    shuffler.ChangeTexture();
    EXPECT_EQ(shuffler.newMaterial->mainTexture, Texture("Sand"));
    EXPECT_EQ(shuffler.temp, 0);

    shuffler.testTextures = {Texture("Stone")};
    for (int i = 0; i < 5; ++i) {
        // A stale index of 7 lies outside the one-entry list, so reading 0 afterwards proves that
        // each call writes temp afresh.
        shuffler.temp = 7;
        shuffler.ChangeTexture();
        EXPECT_EQ(shuffler.temp, 0);
        EXPECT_EQ(shuffler.newMaterial->mainTexture, Texture("Stone"));
    }
}

TEST_F(CourseMarkersTest, ChangeTextureReachesEveryTextureAndShowsTheOneItNames) {
    LoadCourse();
    auto& shuffler = engine::GameObject::Create("Shuffler").AddComponent<MaterialChange>();
    shuffler.newMaterial = Material("Track");
    shuffler.testTextures = {Texture("Track"), Texture("Stone"), Texture("Sand")};
    std::set<std::int32_t> picked;
    // With even, independent picks, the chance that 60 calls miss one of three textures is about 3
    // x (2/3)^60, or 8 in 100 billion, so a failure points to a texture that is never picked.
    for (int i = 0; i < 60; ++i) {
        shuffler.ChangeTexture();
        // These two range checks must stop the test, because temp is used as an index into
        // testTextures straight after.
        ASSERT_GE(shuffler.temp, 0);
        ASSERT_LT(shuffler.temp, 3);
        EXPECT_EQ(shuffler.newMaterial->mainTexture, shuffler.testTextures[static_cast<std::size_t>(shuffler.temp)]);
        picked.insert(shuffler.temp);
    }
    EXPECT_EQ(picked.size(), 3u);
}

}  // namespace
}  // namespace zen::test
