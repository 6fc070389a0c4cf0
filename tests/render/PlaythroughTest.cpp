// The real game in a real window, played through its own SDL input: a virtual X display, the
// zentrova program on the game's content and a fresh data folder, and xdotool moving, pressing and
// releasing the mouse where the scene content puts the controls. The player waits out the home
// scene's fly-in and presses its Play, wins level 1 along the track's edge, crashes on level 2's
// centre line and gives up; F12 keeps a picture of the home scene, the start screen, the ball
// mid-level, the win panel and the crash panel, copied to <build>/screenshots.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using namespace std::chrono_literals;

/// Where the scene content puts what the player touches, in window pixels (origin at the top left).
struct Layout {
    std::array<int, 2> homePlay{};
    std::array<int, 2> play{};
    std::array<int, 2> noThanks{};
    int ballRow = 0;  // the ball's height on the screen at the start
};

// The level scene laid out the same way; the home scene's Play is added by the caller, one engine at a time.
Layout LayoutOfTheLevelScene() {
    Harness harness(ContentSource::Real);
    harness.engine().ScreenSize(kWindowWidth, kWindowHeight);
    harness.LoadScene("Game");
    harness.RunFrames(2);
    Layout layout;
    const engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    const engine::GameObject* ball = engine::GameObject::Find("Player");
    const render::Camera* camera = render::Camera::main();
    if (!canvas || !ball || !camera) {
        ADD_FAILURE() << "the level scene needs a Canvas, a Player and a main camera";
        return layout;
    }
    layout.play = CentreOf(*canvas, "PreGamePanel/Play");
    layout.noThanks = CentreOf(*canvas, "TryToLosePanel/NoThanks");
    const engine::Vector3 onScreen = camera->WorldToScreenPoint(ball->transform().position());
    layout.ballRow = WindowPoint(onScreen.x, onScreen.y)[1];
    return layout;
}

TEST(PlaythroughTest, StartWinCrashAndGiveUpWithTheMouse) {
    if (!Installed("Xvfb") || !Installed("xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
    Layout layout = LayoutOfTheLevelScene();
    layout.homePlay = HomePlayOnScreen();
    ASSERT_FALSE(::testing::Test::HasFailure());

    TempFolder work("playthrough");
    XvfbSession player(work);
    ASSERT_EQ(player.failure(), "");

    // The application opens on the home scene; its fly-in takes 2.5 s before Play shows.
    std::this_thread::sleep_for(3500ms);
    std::vector<std::filesystem::path> shots;
    shots.push_back(player.Screenshot());  // the home scene at rest
    // The level scene's first launch finds no progress file; its start screen is up from the frame
    // that says so.
    ASSERT_TRUE(WaitFor(
        [&] {
            player.Click(layout.homePlay);
            return WaitFor([&] { return player.LogCount("file not exist") == 1; }, 1s);
        },
        20s))
        << "the home scene's Play was not pressed: " << player.Log();
    shots.push_back(player.Screenshot());  // the start screen of level 1

    player.Click(layout.play);
    ASSERT_TRUE(WaitFor([&] { return player.LogCount("RequestBanner - ") == 1; }, 10s)) << "Play was not pressed";
    // Past the first wall, through its blue part, before the pillars.
    std::this_thread::sleep_for(5500ms);
    shots.push_back(player.Screenshot());  // the ball mid-level

    // Level 1's walls and obstacles leave the track's edge free: hold the finger and drag all the
    // way right, and the ball rides the edge to the finish.
    player.MoveTo({1, layout.ballRow});
    player.Xdotool("mousedown 1");
    std::this_thread::sleep_for(200ms);  // the press and the drag in frames of their own
    for (int x = 60; x < kWindowWidth; x += 60) {
        player.MoveTo({x, layout.ballRow});
        std::this_thread::sleep_for(30ms);
    }
    player.MoveTo({kWindowWidth - 2, layout.ballRow});
    ASSERT_TRUE(WaitFor([&] { return player.Setting("LastLevel") == 2; }, 60s)) << player.Log();
    shots.push_back(player.Screenshot());  // the win panel, up for a second before the cover fades in
    player.Xdotool("mouseup 1");
    // Counted a second later, as the next level's load starts.
    EXPECT_TRUE(WaitFor([&] { return player.Setting("ContinueLevelCount") == 1; }, 5s)) << player.Log();
    EXPECT_EQ(player.LogCount("Device vibrates"), 0) << "no crash on the way";

    // Level 2 loads; Play again once its start screen is up.
    ASSERT_TRUE(WaitFor(
        [&] {
            player.Click(layout.play);
            return WaitFor([&] { return player.LogCount("RequestBanner - ") == 2; }, 400ms);
        },
        20s))
        << "Play of level 2 was not pressed";
    // No finger: the ball rolls along the centre line into level 2's first wall, red in the middle.
    ASSERT_TRUE(WaitFor([&] { return player.LogCount("Device vibrates") == 1; }, 30s)) << "no crash";
    const auto crashed = Clock::now();
    std::this_thread::sleep_for(2s);
    shots.push_back(player.Screenshot());  // the crash panel, the countdown at 8

    // The give-up control shows with the 6, four seconds after the crash; the countdown itself
    // would end the run at eleven.
    std::this_thread::sleep_until(crashed + 4500ms);
    ASSERT_TRUE(WaitFor(
        [&] {
            player.Click(layout.noThanks);
            return WaitFor([&] { return player.Setting("ContinueLevelCount") == 0; }, 500ms);
        },
        4s))
        << "No thanks was not pressed";
    EXPECT_LT(Clock::now() - crashed, 9s);
    EXPECT_EQ(player.Setting("LastLevel"), 2) << "giving up replays the level";

    EXPECT_EQ(player.StopGame(), 0) << work.Read("game.out");
    EXPECT_EQ(player.LogCount("error: "), 0) << player.Log();

    const std::array<const char*, 5> names = {"home.png", "start.png", "mid-level.png", "win.png", "crash.png"};
    ASSERT_EQ(shots.size(), names.size());
    std::vector<Screenshot> taken;
    for (std::size_t i = 0; i < names.size(); ++i) taken.push_back({shots[i], names[i]});
    const auto pictures = KeepScreenshots("playthrough", taken);
    ASSERT_TRUE(pictures);
    for (std::size_t i = 0; i < pictures->size(); ++i)
        for (std::size_t j = i + 1; j < pictures->size(); ++j)
            EXPECT_GT(DifferentShare((*pictures)[i], (*pictures)[j]), 0.2) << names[i] << " and " << names[j];
}

}  // namespace
}  // namespace zen::test
