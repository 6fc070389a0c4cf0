// F12 with a window saves the frame under the data folder's screenshots/; headless runs ignore it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/render/WindowedChecks.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

// Never SDL's offscreen driver: the key belongs to the real window.

// Far apart: the first frames of a software renderer can take a second, and two presses played in
// one frame are one press.
const std::string kTwoPresses =
    "{\"t\": 1.5, \"type\": \"key\", \"key\": \"F12\"}\n"
    "{\"t\": 3.0, \"type\": \"key\", \"key\": \"F12\"}\n";

Outcome RunDemo(const TempFolder& work, const std::string& prefix, const std::string& mode) {
    return RunZentrova(prefix,
                       {mode, "--scene", "RenderDemo", "--seconds", "3.5", "--input", "<folder>/keys.jsonl",
                        "--data-dir", "<folder>/data", "--content-dir", Harness::GameContentPath().string()},
                       work);
}

TEST(ScreenshotKeyTest, EachPressSavesTheFrameUnderTheFirstFreeNumber) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("render");
    work.Write("keys.jsonl", kTwoPresses);
    work.Write("data/screenshots/zentrova-2.png", "an earlier picture");  // taken: skipped, kept
    const Outcome outcome = RunDemo(work, kUnderXvfb, "--window=540x960");
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    const std::filesystem::path shots = work.path() / "data" / "screenshots";
    EXPECT_EQ(ListFolder(shots), (std::set<std::string>{"zentrova-1.png", "zentrova-2.png", "zentrova-3.png"}));
    EXPECT_EQ(work.Read("data/screenshots/zentrova-2.png"), "an earlier picture");
    for (const char* name : {"zentrova-1.png", "zentrova-3.png"}) {
        const auto picture = ReadPicture(shots / name);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 540) << name;
        EXPECT_EQ(picture->height, 960) << name;
        EXPECT_TRUE(ShowsSomething(*picture)) << name;
        const std::string line = "screenshot saved to " + (shots / name).string();
        EXPECT_EQ(CountOf(work.Read("data/zentrova.log"), line), 1) << line;
    }
}

// The UI demo is all UI: a shot of its first frame without that frame's UI would be one flat colour.
TEST(ScreenshotKeyTest, TheShotHoldsTheUiOfItsOwnFrame) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("render");
    work.Write("keys.jsonl", "{\"t\": 0, \"type\": \"key\", \"key\": \"F12\"}\n");
    const Outcome outcome =
        RunZentrova(kUnderXvfb,
                    {"--scene", "UiDemo", "--frames", "1", "--input", "<folder>/keys.jsonl", "--data-dir",
                     "<folder>/data", "--content-dir", Harness::GameContentPath().string()},
                    work);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto picture = ReadPicture(work.path() / "data" / "screenshots" / "zentrova-1.png");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ShowsSomething(*picture));
}

TEST(ScreenshotKeyTest, AFolderThatCannotBeMadeIsOneErrorLineAndTheRunGoesOn) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("render");
    work.Write("keys.jsonl", kTwoPresses);
    work.Write("data/screenshots", "a file where the folder would go");
    const Outcome outcome = RunDemo(work, kUnderXvfb, "--window=540x960");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(CountOf(outcome.err, "cannot save the screenshot "), 2) << outcome.err;
    EXPECT_EQ(CountOf(outcome.err, "screenshot saved"), 0) << outcome.err;
    EXPECT_EQ(work.Read("data/screenshots"), "a file where the folder would go");
}

TEST(ScreenshotKeyTest, AHeadlessRunIgnoresTheKey) {
    TempFolder work("render");
    work.Write("keys.jsonl", kTwoPresses);
    const Outcome outcome = RunDemo(work, "", "--headless");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(work.path() / "data" / "screenshots"));
    EXPECT_EQ(CountOf(work.Read("data/zentrova.log"), "screenshot"), 0);
}

}  // namespace
}  // namespace zen::test
