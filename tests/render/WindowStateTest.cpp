// The window comes back as the player left it: its size and fullscreen state are kept in
// <data>/window.json across runs in a real window on Xvfb; F11 toggles fullscreen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/WindowState.h"
#include "tests/render/WindowedChecks.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

// The Xvfb screen of kUnderXvfb, which fullscreen fills.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    }

    // A short run of the demo scene with `extra` options; its last frame in shot.png.
    Outcome Run(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--scene", "RenderDemo", "--data-dir", "<folder>/data", "--content-dir",
                                         Harness::GameContentPath().string(), "--screenshot", "<folder>/shot.png"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunZentrova(kUnderXvfb, args, work);
    }
    // The size of the last frame, as [width, height].
    std::array<int, 2> Shot() {
        const auto picture = ReadPicture(work.path() / "shot.png");
        return picture ? std::array<int, 2>{picture->width, picture->height} : std::array<int, 2>{};
    }
    render::WindowState Kept() {
        render::WindowStateFile file(work.path() / "data" / "window.json");
        return file.Load({0, 0, false});
    }

    TempFolder work{"window"};
};

TEST_F(WindowStateTest, TheSizeIsKeptAcrossARestart) {
    Outcome first = Run({"--window", "600x700", "--frames", "3"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Kept(), (render::WindowState{600, 700, false}));
    Outcome second = Run({"--frames", "3"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Shot(), (std::array<int, 2>{600, 700}));
    // A size on the command line is a window of that size, and is kept in its turn.
    Outcome third = Run({"--window", "300x500", "--frames", "3"});
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(Shot(), (std::array<int, 2>{300, 500}));
    EXPECT_EQ(Kept(), (render::WindowState{300, 500, false}));
}

TEST_F(WindowStateTest, F11GoesFullscreenAndBackAndTheNextRunStartsAsItWasLeft) {
    work.Write("f11.jsonl", "{\"t\": 0.5, \"type\": \"key\", \"key\": \"F11\"}\n");
    Outcome toggled = Run({"--seconds", "1.5", "--input", "<folder>/f11.jsonl"});
    ASSERT_EQ(toggled.status, 0) << toggled.err;
    EXPECT_EQ(Shot(), (std::array<int, 2>{kScreenWidth, kScreenHeight}));
    // The size kept is the window's, to come back to.
    EXPECT_EQ(Kept(), (render::WindowState{540, 960, true}));

    Outcome restarted = Run({"--frames", "3"});
    ASSERT_EQ(restarted.status, 0) << restarted.err;
    EXPECT_EQ(Shot(), (std::array<int, 2>{kScreenWidth, kScreenHeight})) << "it starts fullscreen";

    Outcome back = Run({"--seconds", "1.5", "--input", "<folder>/f11.jsonl"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(Shot(), (std::array<int, 2>{540, 960}));
    EXPECT_EQ(Kept(), (render::WindowState{540, 960, false}));
}

TEST_F(WindowStateTest, ADamagedFileIsOneLineAndTheDefaultSize) {
    struct Case {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"{\"width\": 600, ", "malformed JSON at byte 16"},
        {"[600, 700]", "it is not a JSON object"},
        {R"({"width": 600, "fullscreen": false})", "\"height\" is missing"},
        {R"({"width": 600, "height": 7.5, "fullscreen": false})", "\"height\" must be a whole number from 16 to 8192"},
        {R"({"width": 9000, "height": 700, "fullscreen": false})", "\"width\" must be a whole number from 16 to 8192"},
        {R"({"width": 600, "height": 700, "fullscreen": 1})", "\"fullscreen\" must be true or false"},
    };
    for (const Case& c : cases) {
        work.Write("data/window.json", c.text);
        const Outcome outcome = Run({"--frames", "3"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        const std::string line = "window state file " + (work.path() / "data" / "window.json").string() +
                                 " is damaged (" + c.problem + "); the window opens at its default size";
        EXPECT_EQ(CountOf(outcome.err, line), 1) << outcome.err;
        EXPECT_EQ(Shot(), (std::array<int, 2>{540, 960})) << c.text;
        EXPECT_EQ(Kept(), (render::WindowState{540, 960, false})) << "written afresh after " << c.text;
    }
}

}  // namespace
}  // namespace zen::test
