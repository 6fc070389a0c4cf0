// The house ads as a player sees them in a real window under Xvfb: the banner at the bottom while
// a level plays and the rewarded video with its countdown, each reached with the mouse through an
// input script; pictures kept in <build>/screenshots/ads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

const std::string kUnderXvfb = "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1024x768x24'";

struct AdShot {
    const char* name;
    const char* control;  ///< what the player clicks on the start screen
    const char* seconds;  ///< how long the run lasts; the picture is its last frame
};

/// Plays the level scene, clicks `shot.control` after half a second and keeps the last frame.
Screenshot Take(const AdShot& shot, const TempFolder& work) {
    const std::string data = std::string("data-") + shot.name;
    std::filesystem::create_directories(work.path() / data);
    std::ofstream(work.path() / data / "prefs.json") << "{\"CanShowRateUs\": 1, \"LastLevel\": 1}\n";
    const std::string script = std::string(shot.name) + ".jsonl";
    std::ofstream(work.path() / script) << R"({"t": 0.5, "type": "click", "path": ")" << shot.control << "\"}\n";
    const std::string file = std::string(shot.name) + ".png";
    const Outcome outcome =
        RunZentrova(kUnderXvfb,
                    {"--scene", "Game", "--seconds", shot.seconds, "--window", "540x960", "--input",
                     "<folder>/" + script, "--screenshot", "<folder>/" + file, "--data-dir", "<folder>/" + data},
                    work);
    EXPECT_EQ(outcome.status, 0) << shot.name << ": " << outcome.err;
    const std::string log = work.Read(data + "/zentrova.log");
    EXPECT_NE(log.find(shot.name == std::string("banner") ? "HandleAdLoaded event received"
                                                          : "HandleRewardedAdOpening event received"),
              std::string::npos)
        << log;
    return {work.path() / file, file};
}

/// The share of the picture's bottom `rows` rows, across its middle half, that are near `rgb`.
double ShareNear(const render::Bitmap& picture, int rows, std::array<int, 3> rgb) {
    int near = 0, all = 0;
    for (int y = picture.height - rows; y < picture.height; ++y)
        for (int x = picture.width / 4; x < picture.width * 3 / 4; ++x, ++all) {
            const auto p = picture.At(x, y);
            near += std::abs(p[0] - rgb[0]) < 24 && std::abs(p[1] - rgb[1]) < 24 && std::abs(p[2] - rgb[2]) < 24;
        }
    return all ? double(near) / all : 0.0;
}

TEST(HouseAdScreenshotTest, TheBannerSitsAtTheBottomOfARunAndTheVideoCoversTheGame) {
    if (!Installed("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("ads");
    const Screenshot banner = Take({"banner", "Canvas/PreGamePanel/Play", "3"}, work);
    const Screenshot video = Take({"video", "Canvas/PreGamePanel/FreeCoins", "3"}, work);
    const auto pictures = KeepScreenshots("ads", {banner, video});
    ASSERT_TRUE(pictures);
    // The banner's own colour fills the bottom strip; the video's dark cover fills the screen.
    EXPECT_GT(ShareNear((*pictures)[0], 40, {31, 26, 77}), 0.5);
    EXPECT_LT(ShareNear((*pictures)[1], 40, {31, 26, 77}), 0.05);
    EXPECT_GT(DifferentShare((*pictures)[0], (*pictures)[1]), 0.3);
}

}  // namespace
}  // namespace zen::test
