// The zentrova executable with a window: under Xvfb it draws the demo scene and writes
// screenshots; without a display it says so and stops.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/render/Bitmap.h"
#include "tests/render/WindowedChecks.h"
#include "tests/support/ContentOverlay.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

// Prefix for runs that must find no display. Both display variables go, as either one left over
// from a desktop session could let the window open; SDL_VIDEODRIVER goes too, since it can select
// a driver that needs no display.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

/// Runs a scene (from `content`) for `frames` frames and reads back its screenshot.
render::Bitmap RunForScreenshot(const TempFolder& work, const std::filesystem::path& content, const std::string& file,
                                const std::string& scene = "RenderDemo", int frames = 10) {
    const Outcome outcome = RunZentrova(kUnderXvfb,
                                        {"--scene", scene, "--frames", std::to_string(frames), "--window", "540x960",
                                         "--screenshot", "<folder>/" + file, "--data-dir", "<folder>/data",
                                         "--content-dir", content.string()},
                                        work);
    // EXPECT rather than ASSERT, since ASSERT's bare return does not compile in a function that
    // returns a value. A failed run therefore still returns, with an empty Bitmap when no picture
    // could be read, and the caller must check the size before using pixels.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::string error;
    std::optional<render::Bitmap> shot = render::ReadImage(work.path() / file, error);
    EXPECT_TRUE(shot) << file << ": " << error;
    return shot ? *shot : render::Bitmap{};
}

// Each sample scene draws a picture: several colours (to 4 bits a channel, so shading counts as one)
// that each cover a fair part of it, none nearly all of it.
class SampleScreenshotTest : public ::testing::TestWithParam<std::string> {};

// The 60 frames give a scene more time than the default 10 before the screenshot. The width is
// asserted first, so a run that left no picture ends here and not in the pixel counts.
TEST_P(SampleScreenshotTest, IsNotBlank) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("render");
    const render::Bitmap shot = RunForScreenshot(work, Harness::GameContentPath(), "shot.png", GetParam(), 60);
    ASSERT_EQ(shot.width, 540);
    std::map<std::array<std::uint8_t, 4>, int> colours;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            auto colour = shot.At(x, y);
            // Keeps the upper four bits: 0x30 to 0x3f all become 3, while 0x40 becomes 4.
            for (auto& channel : colour) channel = static_cast<std::uint8_t>(channel >> 4);
            ++colours[colour];
        }
    }
    int visible = 0;
    int commonest = 0;
    for (const auto& [colour, count] : colours) {
        // At 540x960 there are 518400 pixels, so a colour counts as visible from 2593 pixels on
        // (more than 2592).
        visible += count > shot.width * shot.height / 200;
        commonest = std::max(commonest, count);
    }
    EXPECT_GE(visible, 3) << "at least three colours cover half a percent of the picture each";
    // For 540x960 the bound is 466560 pixels. Multiplying before dividing keeps the fraction from
    // being rounded to 0.
    EXPECT_LT(commonest, shot.width * shot.height * 9 / 10);
}

// The generator puts the scene's name into the test's name, in place of an index. GoogleTest needs
// such names to be unique and without spaces or punctuation, which a new scene in the list must
// respect.
INSTANTIATE_TEST_SUITE_P(Samples, SampleScreenshotTest, ::testing::Values("PhysicsDemo", "UiDemo", "TweenGallery"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

// Runs the scene twice with the same size and frame count. The contents differ only in the Bloom's
// enabled flag, so a difference between the pictures can be put down to bloom.
TEST(WindowedRunTest, TheDemoSceneIsDrawnAndBloomChangesIt) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("render");
    // The same scene with its camera's Bloom switched off, in a copy of the content.
    const std::filesystem::path real = Harness(ContentSource::Real).contentPath();
    const std::filesystem::path plain = work.path() / "content";
    // The recursive copy below creates its target folder but not that folder's parents, so the
    // content folder has to exist first.
    std::filesystem::create_directories(plain);
    std::filesystem::copy(real / "assets", plain / "assets", std::filesystem::copy_options::recursive);
    // A scene file that cannot be opened leaves the text empty, and the search for the Bloom then
    // fails the test.
    std::ifstream in(real / "scenes" / "RenderDemo.json");
    std::stringstream scene;
    scene << in.rdbuf();
    std::string text = scene.str();
    // Matched as exact text, spacing included, up to the comma after the type. The replacement
    // adds a field right behind it: {"type": "Bloom", "enabled": false, and the component's other
    // fields follow unchanged. Only the first match is edited.
    const std::string bloom = R"({"type": "Bloom",)";
    ASSERT_NE(text.find(bloom), std::string::npos) << "the demo's camera has a Bloom";
    text.replace(text.find(bloom), bloom.size(), bloom + R"( "enabled": false,)");
    work.Write("content/scenes/RenderDemo.json", text);

    const render::Bitmap glowing = RunForScreenshot(work, real, "bloom.png");
    const render::Bitmap flat = RunForScreenshot(work, plain, "plain.png");
    // Both sizes are pinned before the byte-by-byte comparison, which indexes the two pictures
    // with one counter.
    ASSERT_EQ(glowing.width, 540);
    ASSERT_EQ(glowing.height, 960);
    ASSERT_EQ(flat.width, 540);
    ASSERT_EQ(flat.height, 960);

    // Full 8-bit colours this time: shading is what is being looked for, so neighbouring shades
    // must count separately.
    std::map<std::array<std::uint8_t, 4>, int> colours;
    for (int y = 0; y < glowing.height; ++y)
        for (int x = 0; x < glowing.width; ++x) ++colours[glowing.At(x, y)];
    EXPECT_GT(colours.size(), 200u) << "the picture has shading, not a few flat colours";
    int commonest = 0;
    for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
    EXPECT_LT(commonest, glowing.width * glowing.height / 2) << "no colour covers half the picture";

    // Bloom only adds light.
    int changed = 0;
    // The signed differences are summed, so the check is on the net change: single channels may
    // get darker as long as the picture as a whole gains light.
    long brighter = 0;
    for (std::size_t i = 0; i < glowing.rgba.size(); ++i) {
        const int difference = int(glowing.rgba[i]) - int(flat.rgba[i]);
        // Counts channels, not pixels: a pixel whose red, green and blue all change adds 3.
        changed += difference != 0;
        brighter += difference;
    }
    EXPECT_GT(changed, 5000) << "bloom changes the picture";
    EXPECT_GT(brighter, 0);
}

// Needs no Xvfb and so has no skip. Status 2 is also what the option and content errors in the
// tests below end with.
TEST(WindowedRunTest, WithoutADisplayItSaysSoAndStops) {
    TempFolder work("render");
    const Outcome outcome = RunZentrova(kNoDisplay, {"--frames", "3", "--data-dir", "<folder>/data"}, work);
    EXPECT_EQ(outcome.status, 2);
    // rfind with position 0 can match only at the start, so this is a "starts with" test. The
    // reason inside the parentheses is left open; the next two checks pin the end of the message
    // and that it is a single line.
    EXPECT_EQ(outcome.err.rfind("zentrova: cannot open a window (", 0), 0u) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with("); run with --headless\n")) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
}

// There is no display here, yet the expected message is about the options and not about the
// window: they must be checked before a window is tried. The sizes cover one below the minimum,
// one without a height and one with text left over. The whole error output is compared, so an
// extra line fails too.
TEST(WindowedRunTest, WindowOptionsAreChecked) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--window", "10x10"}, "zentrova: option '--window' needs a size WxH from 16x16 to 8192x8192, got '10x10'\n"},
        {{"--window", "540"}, "zentrova: option '--window' needs a size WxH from 16x16 to 8192x8192, got '540'\n"},
        {{"--window", "540x960x2"},
         "zentrova: option '--window' needs a size WxH from 16x16 to 8192x8192, got '540x960x2'\n"},
        {{"--headless", "--screenshot", "a.png"},
         "zentrova: options '--headless' and '--screenshot' cannot be used together\n"},
        {{"--headless", "--window", "100x100"},
         "zentrova: options '--headless' and '--window' cannot be used together\n"},
    };
    for (const auto& [args, err] : cases) {
        TempFolder work("render");
        const Outcome outcome = RunZentrova(kNoDisplay, args, work);
        EXPECT_EQ(outcome.status, 2) << err;
        EXPECT_EQ(outcome.err, err);
    }
}

// The player sees what is wrong in the window, not only the terminal; unattended, it closes itself.
TEST(WindowedRunTest, BadContentIsShownInTheWindowBeforeTheRunEnds) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("render");
    const ContentOverlay content(work);
    // Valid JSON with an unknown component type, so the failure comes from building the level's
    // object and not from parsing the file.
    content.Replace("levels/LevelPrefabs/Level 1.json", R"({"name": "Level 1", "components": [{"type": "Nope"}]})");
    const auto start = std::chrono::steady_clock::now();
    // The timeout of 60 seconds ends a run that hangs, which then fails on its status. A run that
    // merely lasts its full --seconds 30 is caught by the 20 second bound below.
    const Outcome outcome =
        RunZentrova("timeout 60 " + kUnderXvfb,
                    {"--scene", "Game", "--seconds", "30", "--window", "540x960", "--screenshot", "<folder>/shot.png",
                     "--data-dir", "<folder>/data", "--content-dir", content.path().string()},
                    work);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(outcome.status, 2);
    // Only the end of the error output is compared, so earlier output is allowed. The path starts
    // at content/, although the run reads an overlay folder elsewhere.
    const std::string line = "zentrova: content/levels/LevelPrefabs/Level 1.json: object 'Level 1': unknown "
                             "component type 'Nope'\n";
    EXPECT_TRUE(outcome.err.ends_with(line)) << outcome.err;
    EXPECT_LT(took, 20.0) << "the screen closes itself after a few seconds, long before --seconds";

    std::string error;
    const std::optional<render::Bitmap> shot = render::ReadImage(work.path() / "shot.png", error);
    ASSERT_TRUE(shot) << error;
    // The dark red backdrop fills most of the picture; the message is light text on it.
    int backdrop = 0, light = 0;
    for (int y = 0; y < shot->height; ++y) {
        for (int x = 0; x < shot->width; ++x) {
            const auto pixel = shot->At(x, y);
            // Each channel may be off by up to 5, so red passes from 41 to 51, green from 8 to 18
            // and blue from 13 to 23.
            backdrop += std::abs(pixel[0] - 46) < 6 && std::abs(pixel[1] - 13) < 6 && std::abs(pixel[2] - 18) < 6;
            light += pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
        }
    }
    EXPECT_GT(backdrop, shot->width * shot->height * 3 / 4);
    EXPECT_GT(light, 500) << "the message is written on the screen";
}

// The folder "missing" is not created beforehand, and the run is expected to fail rather than make
// it. Status 1 sets this apart from the status 2 of a run refused for its options, display or
// content.
TEST(WindowedRunTest, AScreenshotThatCannotBeWrittenIsStatusOne) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("render");
    const Outcome outcome = RunZentrova(kUnderXvfb,
                                        {"--scene", "RenderDemo", "--frames", "2", "--window", "64x64", "--screenshot",
                                         "<folder>/missing/shot.png", "--data-dir", "<folder>/data"},
                                        work);
    EXPECT_EQ(outcome.status, 1);
    // Fill turns the placeholder into the real folder, as the message names the full path. A
    // search rather than an exact comparison leaves room for other output.
    EXPECT_NE(outcome.err.find(work.Fill("zentrova: cannot write the screenshot <folder>/missing/shot.png\n")),
              std::string::npos)
        << outcome.err;
}

}  // namespace
}  // namespace zen::test
