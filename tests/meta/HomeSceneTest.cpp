/*
 * Plays the home scene frame by frame and checks what the player sees and hears: the fly-in that
 * ends by showing Play, the music and click switches, the loading picture, the change to the level
 * scene and the way back. Each test loads a scene through the harness, runs frames or presses a
 * control, and then looks objects up by path. Small scenes written as JSON cover exact timings and
 * incomplete content. Preferences and sound records carry over between loads inside one test, so
 * the loops over cases set or clear them before the step they measure.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game_flow/GameManager.h"
#include "meta/LevelLoader.h"
#include "meta/MaonPageMover.h"
#include "meta/RandomLoading.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Prefs.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Image.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Prefs;
using engine::Vector3;

// Compares by distance with a tolerance of 0.0001. It also serves for Euler angles, where 360
// would not count as 0.
bool Near(Vector3 a, Vector3 b) { return glm::length(a - b) < 1e-4f; }

class HomeSceneTest : public ::testing::Test {
protected:
    Harness harness{ContentSource::Real};

    [[nodiscard]] audio::SilentAudio& sound() { return *harness.modules().silentAudio(); }
    // Looks the object up on each call. A reference must not be kept across a scene load, which
    // replaces the objects.
    [[nodiscard]] GameObject& Object(const std::string& path) { return harness.Object(path); }
    [[nodiscard]] Vector3 PositionOf(const std::string& path) { return Object(path).transform().position(); }
    [[nodiscard]] bool PlayShown() { return Object("Canvas/Play").activeSelf(); }
    // Counts the recorded starts of a clip since the last ClearPlays, whether or not it still
    // sounds. Each comparison adds 0 or 1.
    [[nodiscard]] int PlaysOf(const std::string& clip) {
        int count = 0;
        for (const audio::PlayRecord& play : sound().plays()) count += play.clip == clip;
        return count;
    }
    // Asks about voices sounding now, unlike PlaysOf, which counts starts. Together they tell
    // music that runs from music started twice.
    [[nodiscard]] bool MusicPlaying() {
        for (const audio::PlayRecord& voice : sound().Playing())
            if (voice.clip == "audio/music") return true;
        return false;
    }
};

TEST_F(HomeSceneTest, TheFlyInBringsBallAndCameraToRestTogetherThenShowsPlay) {
    harness.LoadScene("LevelLoader");
    EXPECT_FALSE(PlayShown());
    // Both chains have four way-points on one timing: whenever the ball stands on a way-point the
    // rig stands on the way-point of the same number.
    int frames = 0;
    int arrivals = 0;
    // The limit of 600 frames, ten seconds, ends the loop if Play never appears, and the ASSERT
    // after it then reports the failure.
    while (!PlayShown() && frames < 600) {
        harness.RunFrames(1);
        ++frames;
        // All four way-points are compared on every frame, so the check does not depend on
        // guessing when the ball arrives.
        for (int i = 0; i < 4; ++i) {
            if (Near(PositionOf("DisplayBall"), PositionOf("BallPath/Node " + std::to_string(i)))) {
                EXPECT_TRUE(Near(PositionOf("CameraRig"), PositionOf("CameraPath/Node " + std::to_string(i))))
                    << "way-point " << i << " at frame " << frames;
                ++arrivals;
            }
        }
    }
    ASSERT_TRUE(PlayShown());
    // Without this the loop could pass having compared nothing. It is a lower bound because the
    // ball may stand on one way-point for more than a frame.
    EXPECT_GE(arrivals, 4);
    // Four segments at 1.6 a second is 2.5 s; each segment ends on a whole frame, and the chains
    // take a frame to move on at each way-point and one more to show Play.
    const double seconds = frames * Harness::kFrameTime;
    // In frames the window runs from 150 to 158, which allows two extra frames for each of the
    // four way-points.
    EXPECT_GE(seconds, 2.5);
    EXPECT_LE(seconds, 2.5 + 8 * Harness::kFrameTime);

    // The resting state: the ball upright on its last way-point, the rig on its own, looking at the target.
    harness.RunSeconds(1.0);
    EXPECT_TRUE(PlayShown());
    EXPECT_TRUE(Near(PositionOf("DisplayBall"), PositionOf("BallPath/Node 3")));
    EXPECT_TRUE(Near(Object("DisplayBall").transform().eulerAngles(), Vector3(0.0f)));
    EXPECT_TRUE(Near(PositionOf("CameraRig"), PositionOf("CameraPath/Node 3")));
    const Vector3 towards = glm::normalize(PositionOf("LookAt") - PositionOf("CameraRig"));
    // For unit vectors, a dot product above 0.9999 means the rig looks within about 0.8 degrees of
    // the target.
    EXPECT_GT(glm::dot(Object("CameraRig").transform().forward(), towards), 0.9999f);
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(HomeSceneTest, MusicPlaysWhenItsSwitchIsAbsentOrExactlyOne) {
    // A missing key counts as on, while a stored value turns the music on only when it is 1, so 2
    // is as silent as 0. The value in the absent row is not used.
    const struct {
        const char* stored;
        int value;
        bool plays;
    } cases[] = {{"absent", 0, true}, {"1", 1, true}, {"0", 0, false}, {"2", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        if (std::string(c.stored) == "absent")
            Prefs::DeleteKey("AudioValue");
        else
            Prefs::SetInt("AudioValue", c.value);
        // Cleared before the load, because the music starts with the scene and has to land in the
        // fresh record.
        sound().ClearPlays();
        harness.LoadScene("LevelLoader");
        harness.RunFrames(1);
        EXPECT_EQ(MusicPlaying(), c.plays);
        EXPECT_EQ(PlaysOf("audio/music"), c.plays ? 1 : 0);
    }
}

TEST_F(HomeSceneTest, PlayHidesTheEffectsCoversTheScreenAndLoadsTheLevelScene) {
    const struct {
        const char* stored;
        int value;
        bool clicks;
    } cases[] = {{"absent", 0, true}, {"1", 1, true}, {"0", 0, false}, {"2", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        if (std::string(c.stored) == "absent")
            Prefs::DeleteKey("SoundValue");
        else
            Prefs::SetInt("SoundValue", c.value);
        harness.LoadScene("LevelLoader");
        // The fly-in takes about 2.5 seconds, so five leave ample room.
        ASSERT_TRUE(harness.RunUntil([&] { return PlayShown(); }, 5.0));
        // Checks the starting state, so that the opposite checks after the press prove a change.
        ASSERT_TRUE(Object("Effects/Sparkles").activeSelf());
        ASSERT_TRUE(Object("Effects/Glow").activeSelf());
        ASSERT_FALSE(Object("Canvas/BlackPanel").activeSelf());
        sound().ClearPlays();
        // The count is taken after this round's own load. One more at the end shows that the press
        // loaded exactly one scene.
        const int loads = harness.engine().sceneLoadCount();

        // The Play control itself, as the player presses it; the load comes at the end of the frame.
        Object("LevelLoader").GetComponent<LevelLoader>()->PlayButton();
        EXPECT_EQ(PlaysOf("audio/click"), c.clicks ? 1 : 0);
        EXPECT_FALSE(Object("Effects/Sparkles").activeSelf());
        EXPECT_FALSE(Object("Effects/Glow").activeSelf());
        EXPECT_TRUE(Object("Canvas/BlackPanel").activeSelf());
        // The press only requests the load, so the effects, the cover and the click are checked
        // while the home scene is still active.
        EXPECT_EQ(harness.engine().activeSceneName(), "LevelLoader");
        harness.RunFrames(1);
        EXPECT_EQ(harness.engine().activeSceneName(), "Game");
        EXPECT_EQ(harness.engine().sceneLoadCount(), loads + 1);
    }
}

TEST_F(HomeSceneTest, ThePlayControlOnScreenStartsTheLoad) {
    harness.LoadScene("LevelLoader");
    ASSERT_TRUE(harness.RunUntil([&] { return PlayShown(); }, 5.0));
    // Goes through the on-screen control, where the test above calls PlayButton directly, so it
    // also covers the wiring between the two.
    harness.Click("Canvas/Play");
    ASSERT_TRUE(harness.RunUntil([&] { return harness.engine().activeSceneName() == "Game"; }, 1.0));
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(HomeSceneTest, TheLoadingPictureIsOneOfTheBallPicturesPickedAgainEachTimeItShows) {
    harness.LoadScene("LevelLoader");
    GameObject& cover = Object("Canvas/BlackPanel");
    const auto* loading = Object("Canvas/BlackPanel/Loading").GetComponent<RandomLoading>();
    ASSERT_NE(loading, nullptr);
    std::set<const render::Texture*> allowed;
    for (const auto& sprite : loading->ballImages) allowed.insert(sprite.get());
    // The set holds texture pointers, so six entries mean six different pictures, with none listed
    // twice.
    ASSERT_EQ(allowed.size(), 6u);
    std::set<const render::Texture*> shown;
    for (int i = 0; i < 60; ++i) {
        cover.SetActive(true);
        // Read straight after SetActive with no frame in between, so the picture has to be picked
        // during activation itself.
        const render::Texture* picked = Object("Canvas/BlackPanel/Loading").GetComponent<ui::Image>()->sprite.get();
        EXPECT_TRUE(allowed.contains(picked));
        shown.insert(picked);
        cover.SetActive(false);
    }
    // With six equally likely pictures, 60 picks staying within three of them has a chance of at
    // most 20 in 2 to the power 60, so the random pick will not fail this by bad luck.
    EXPECT_GT(shown.size(), 3u) << "the pick changes between showings";
}

TEST_F(HomeSceneTest, TheLevelScenesHomeControlBringsBackAFreshHomeScene) {
    harness.LoadScene("LevelLoader");
    ASSERT_TRUE(harness.RunUntil([&] { return PlayShown(); }, 5.0));
    harness.Click("Canvas/Play");
    ASSERT_TRUE(harness.RunUntil([&] { return harness.engine().activeSceneName() == "Game"; }, 1.0));
    harness.RunFrames(2);
    ASSERT_TRUE(GameManager::instance);
    GameManager::instance->LoadHomeScene();
    harness.RunFrames(1);
    ASSERT_EQ(harness.engine().activeSceneName(), "LevelLoader");
    // The effects and the cover are back as the scene places them, and the fly-in starts over.
    EXPECT_TRUE(Object("Effects/Sparkles").activeSelf());
    EXPECT_TRUE(Object("Effects/Glow").activeSelf());
    EXPECT_FALSE(Object("Canvas/BlackPanel").activeSelf());
    EXPECT_FALSE(PlayShown());
    // The ball has to be away from its last way-point, which shows that the scene was built anew
    // and not resumed at rest.
    EXPECT_FALSE(Near(PositionOf("DisplayBall"), PositionOf("BallPath/Node 3")));
    EXPECT_TRUE(harness.RunUntil([&] { return PlayShown(); }, 5.0));
    EXPECT_TRUE(Near(PositionOf("DisplayBall"), PositionOf("BallPath/Node 3")));
}

// Fixture scenes on the game's own sprites.
TEST_F(HomeSceneTest, ALoadingPictureWithOneSpriteAlwaysShowsItAndNoneIsAContentError) {
    // Both objects start inactive, so the picking, and the error for the missing list, happen when
    // the test activates them.
    harness.LoadSceneText(R"({"objects": [
        {"name": "One", "active": false, "components": [{"type": "Image"},
            {"type": "RandomLoading", "ballImages": ["sprites/Skin4"]}]},
        {"name": "None", "active": false, "components": [{"type": "Image"}, {"type": "RandomLoading"}]}]})");
    GameObject& one = Object("One");
    for (int i = 0; i < 5; ++i) {
        one.SetActive(true);
        EXPECT_EQ(one.GetComponent<ui::Image>()->sprite, one.GetComponent<RandomLoading>()->ballImages[0]);
        one.SetActive(false);
    }
    EXPECT_TRUE(harness.Errors().empty());
    Object("None").SetActive(true);
    // The object with one sprite logged nothing, so this single error belongs to the one without a
    // list. Its image is left without a sprite.
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("\"ballImages\""), std::string::npos) << harness.Errors()[0];
    EXPECT_EQ(Object("None").GetComponent<ui::Image>()->sprite, nullptr);
}

// A mover on fixture way-points: `ball` and `rig` start where placed, one way-point each.
std::string OneNodeScene(Vector3 ballAt, Vector3 node, float moveSpeed) {
    // Writes a vector as a JSON array, so {4, 1, 8} becomes [4.000000, 1.000000, 8.000000].
    const auto v = [](Vector3 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
    };
    // The ball starts tilted, so a test that finds it upright has seen the mover turn it. The rig
    // always travels from (0, 5, -10) to (0, 3, -6).
    return R"({"objects": [
        {"name": "Ball", "transform": {"position": )" + v(ballAt) + R"(, "rotation": [30, 40, 50]}},
        {"name": "Rig", "transform": {"position": [0, 5, -10]}},
        {"name": "BallNode", "transform": {"position": )" + v(node) + R"(}},
        {"name": "RigNode", "transform": {"position": [0, 3, -6]}},
        {"name": "Target"},
        {"name": "Play"},
        {"name": "Mover", "components": [{"type": "MaonPageMover", "pathNode": ["BallNode"], "player": "Ball",
            "moveSpeed": )" + std::to_string(moveSpeed) + R"(, "cameraNodes": ["RigNode"], "cameraDummy": "Rig",
            "finalLookAt": "Target", "playButton": "Play"}]}]})";
}

TEST_F(HomeSceneTest, OneWayPointEachIsOneGlideOfOneOverMoveSpeedSeconds) {
    harness.LoadSceneText(OneNodeScene({4, 1, 8}, {0, 1, 0}, 2.0f));
    EXPECT_FALSE(Object("Play").activeSelf());
    // Fifteen frames are 0.25 seconds, and at speed 2 that is half the glide: the ball goes from
    // (4, 1, 8) to (2, 1, 4) and the rig reaches (0, 4, -8). Their distances differ but the time
    // is the same, so moveSpeed is glides per second, not units.
    harness.RunFrames(15);
    EXPECT_TRUE(Near(PositionOf("Ball"), {2, 1, 4})) << "halfway at a quarter second";
    EXPECT_TRUE(Near(PositionOf("Rig"), {0, 4, -8}));
    EXPECT_FALSE(Object("Play").activeSelf());
    // Starts at 15 to include the frames already run, so the total counts from the load.
    int frames = 15;
    while (!Object("Play").activeSelf() && frames < 120) {
        harness.RunFrames(1);
        ++frames;
    }
    // Half a second is 30 frames; Play shows on the frame after the ball lands.
    EXPECT_EQ(frames, 31);
    EXPECT_TRUE(Near(PositionOf("Ball"), {0, 1, 0}));
    EXPECT_TRUE(Near(Object("Ball").transform().eulerAngles(), Vector3(0.0f)));
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(HomeSceneTest, ABallAlreadyOnItsOnlyWayPointShowsPlayOnTheFirstFrame) {
    harness.LoadSceneText(OneNodeScene({0, 1, 0}, {0, 1, 0}, 1.0f));
    EXPECT_FALSE(Object("Play").activeSelf());
    // There is no distance to cover, so the half-second or longer wait is skipped, yet the tilted
    // ball is still set upright.
    harness.RunFrames(1);
    EXPECT_TRUE(Object("Play").activeSelf());
    EXPECT_TRUE(Near(Object("Ball").transform().eulerAngles(), Vector3(0.0f)));
}

TEST_F(HomeSceneTest, AMoverWithoutItsBallSaysSoAndStillOffersPlay) {
    std::string scene = OneNodeScene({4, 1, 8}, {0, 1, 0}, 1.0f);
    // Cuts the player entry out of the text. It must match the spelling in OneNodeScene exactly,
    // since replace throws when find comes back with nothing.
    scene.replace(scene.find(R"("player": "Ball",)"), std::string(R"("player": "Ball",)").size(), "");
    harness.LoadSceneText(scene);
    harness.RunFrames(3);
    EXPECT_TRUE(Object("Play").activeSelf());
    // The ball object is still in the scene but no longer assigned to the mover, so it stays where
    // it was placed.
    EXPECT_TRUE(Near(PositionOf("Ball"), {4, 1, 8}));
    // One error after three frames shows that the complaint is not repeated on each frame.
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("MaonPageMover on 'Mover'"), std::string::npos) << harness.Errors()[0];
}

TEST_F(HomeSceneTest, AHomeControllerShortOfEffectsSaysSoAndPlayStillLoads) {
    harness.LoadSceneText(R"({"objects": [
        {"name": "Sparkles"},
        {"name": "Home", "components": [{"type": "LevelLoader", "particle": ["Sparkles"]}]}]})");
    // The error is there right after the load, before Play is pressed. The list names one effect
    // where the real home scene has two.
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("\"particle\""), std::string::npos) << harness.Errors()[0];
    Object("Home").GetComponent<LevelLoader>()->PlayButton();
    // The effect that is present still gets hidden, so a short list does not stop the rest of the
    // press.
    EXPECT_FALSE(Object("Sparkles").activeSelf());
    harness.RunFrames(1);
    EXPECT_EQ(harness.engine().activeSceneName(), "Game");
}

TEST_F(HomeSceneTest, TheStageLabelWritesTheLevelOnlyInTheSceneNamedEleven) {
    const std::string scene = R"({"objects": [{"name": "Label", "components": [
        {"type": "TextMesh", "text": "as placed"}, {"type": "Start"}]}]})";
    // Finds the label again on each call, because every load below builds a new one.
    const auto label = [&] { return Object("Label").GetComponent<render::TextMesh>()->text; };
    harness.engine().LoadSceneText(scene, "11");
    EXPECT_EQ(label(), "stage 11") << "no level stored";
    Prefs::SetInt("LastLevel", 42);
    harness.engine().LoadSceneText(scene, "11");
    EXPECT_EQ(label(), "stage 42");
    // Level 42 is still stored, so only the scene name can keep the placed text. The names 110 and
    // 1 would slip through a comparison that matched just part of the name.
    for (const char* other : {"Game", "LevelLoader", "110", "1"}) {
        harness.engine().LoadSceneText(scene, other);
        EXPECT_EQ(label(), "as placed") << other;
    }
}

}  // namespace
}  // namespace zen::test
