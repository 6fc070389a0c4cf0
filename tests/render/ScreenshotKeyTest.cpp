// F12 with a window saves the frame under the data folder's screenshots/; headless runs ignore it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/render/PictureChecks.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Never SDL's offscreen driver: the key belongs to the real window.
const std::string kUnderXvfb = "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1024x768x24'";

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

int CountLines(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(ScreenshotKeyTest, EachPressSavesTheFrameUnderTheFirstFreeNumber) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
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
        EXPECT_EQ(CountLines(work.Read("data/zentrova.log"), line), 1) << line;
    }
}

TEST(ScreenshotKeyTest, AFolderThatCannotBeMadeIsOneErrorLineAndTheRunGoesOn) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("render");
    work.Write("keys.jsonl", kTwoPresses);
    work.Write("data/screenshots", "a file where the folder would go");
    const Outcome outcome = RunDemo(work, kUnderXvfb, "--window=540x960");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(CountLines(outcome.err, "cannot save the screenshot "), 2) << outcome.err;
    EXPECT_EQ(CountLines(outcome.err, "screenshot saved"), 0) << outcome.err;
    EXPECT_EQ(work.Read("data/screenshots"), "a file where the folder would go");
}

TEST(ScreenshotKeyTest, AHeadlessRunIgnoresTheKey) {
    TempFolder work("render");
    work.Write("keys.jsonl", kTwoPresses);
    const Outcome outcome = RunDemo(work, "", "--headless");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(work.path() / "data" / "screenshots"));
    EXPECT_EQ(CountLines(work.Read("data/zentrova.log"), "screenshot"), 0);
}

}  // namespace
}  // namespace zen::test
