// The key focus as a player sees it in a real window under Xvfb: a Tab on the level's start screen
// puts the ring round its Play, which a run without keys does not show. Pictures kept in
// <build>/screenshots/focus-ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

// The ring's bright colour, as EventSystem draws it.
bool RingColoured(const std::array<std::uint8_t, 4>& p) {
    return std::abs(p[0] - 255) < 10 && std::abs(p[1] - 217) < 10 && std::abs(p[2] - 38) < 10;
}

Screenshot TakeFocusShot(const std::string& name, const std::string& script, const TempFolder& work) {
    work.Write(name + ".jsonl", script);
    const Outcome outcome = RunZentrova(kUnderXvfb,
                                        {"--scene", "Game", "--seconds", "1.5", "--window", "540x960", "--input",
                                         "<folder>/" + name + ".jsonl", "--screenshot", "<folder>/" + name + ".png",
                                         "--data-dir", "<folder>/data-" + name, "--content-dir",
                                         Harness::GameContentPath().string()},
                                        work);
    EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
    return {work.path() / (name + ".png"), name + ".png"};
}

TEST(FocusRingScreenshotTest, ATabPutsTheRingRoundTheStartScreensPlay) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    std::array<int, 2> play{};
    {
        Harness harness(ContentSource::Real);
        harness.engine().ScreenSize(kWindowWidth, kWindowHeight);
        harness.LoadScene("Game");
        harness.RunFrames(2);
        play = CentreOf(*engine::GameObject::Find("Canvas"), "PreGamePanel/Play");
    }
    TempFolder work("focus-ring");
    const Screenshot keys = TakeFocusShot("tab", "{\"t\": 0.5, \"type\": \"key\", \"key\": \"Tab\"}\n", work);
    const Screenshot none = TakeFocusShot("no-keys", "", work);
    const auto pictures = KeepScreenshots("focus-ring", {keys, none});
    ASSERT_TRUE(pictures);
    const render::Bitmap& withRing = (*pictures)[0];
    const render::Bitmap& without = (*pictures)[1];
    // The ring's pixels, which the run without keys does not have, surround Play's centre.
    int count = 0;
    int left = withRing.width, right = -1, top = withRing.height, bottom = -1;
    for (int y = 0; y < withRing.height; ++y) {
        for (int x = 0; x < withRing.width; ++x) {
            if (!RingColoured(withRing.At(x, y)) || RingColoured(without.At(x, y))) continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_GT(count, 1000);
    EXPECT_NEAR((left + right) / 2, play[0], 4);
    EXPECT_NEAR((top + bottom) / 2, play[1], 4);
}

}  // namespace
}  // namespace zen::test
