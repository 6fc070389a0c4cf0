// The house ads as a player sees them in a real window under Xvfb: the banner at the bottom while
// a level plays, the rewarded video with its countdown and the interstitial, each reached through an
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


struct AdShot {
    const char* name;
    std::string script;   ///< what the player does
    const char* seconds;  ///< how long the run lasts; the picture is its last frame
    const char* logLine;  ///< what the game logs when the ad shows
    int lastLevel = 1;
    std::string remote{};  ///< remote_config.json, when there is one
};

// A click on the start screen half a second in.
std::string Click(const char* control) {
    return std::string(R"({"t": 0.5, "type": "click", "path": ")") + control + "\"}\n";
}

/// Plays the level scene as `shot` says and keeps the last frame.
Screenshot TakeAdShot(const AdShot& shot, const TempFolder& work) {
    const std::string data = std::string("data-") + shot.name;
    std::filesystem::create_directories(work.path() / data);
    std::ofstream(work.path() / data / "prefs.json")
        << "{\"CanShowRateUs\": 1, \"LastLevel\": " << shot.lastLevel << "}\n";
    if (!shot.remote.empty()) std::ofstream(work.path() / data / "remote_config.json") << shot.remote;
    const std::string script = std::string(shot.name) + ".jsonl";
    std::ofstream(work.path() / script) << shot.script;
    const std::string file = std::string(shot.name) + ".png";
    const Outcome outcome =
        RunZentrova(kUnderXvfb,
                    {"--scene", "Game", "--seconds", shot.seconds, "--window", "540x960", "--input",
                     "<folder>/" + script, "--screenshot", "<folder>/" + file, "--data-dir", "<folder>/" + data},
                    work);
    EXPECT_EQ(outcome.status, 0) << shot.name << ": " << outcome.err;
    const std::string log = work.Read(data + "/zentrova.log");
    EXPECT_NE(log.find(shot.logLine), std::string::npos) << shot.name << ": " << log;
    return {work.path() / file, file};
}

/// The share of the picture's bottom 40 rows, across its middle half, in the banner's colour.
double BannerShare(const render::Bitmap& picture) {
    const PictureArea strip{picture.width / 4, picture.height - 40, picture.width * 3 / 4, picture.height};
    return ShareNear(picture, strip, {31, 26, 77}, 24);
}

TEST(HouseAdScreenshotTest, TheBannerSitsAtTheBottomOfARunAndTheVideoCoversTheGame) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("ads");
    const Screenshot banner =
        TakeAdShot({"banner", Click("Canvas/PreGamePanel/Play"), "3", "HandleAdLoaded event received"}, work);
    const Screenshot video = TakeAdShot(
        {"video", Click("Canvas/PreGamePanel/FreeCoins"), "3", "HandleRewardedAdOpening event received"}, work);
    // An interstitial needs a new start of the level scene once the remote values are in: from level
    // 3 on, with a win threshold of 0 it follows the level jump's reload.
    const std::string jump = Click("Canvas/PreGamePanel/Settings") +
                             R"({"t": 1.0, "type": "click", "path": "Canvas/SettingsPanel/LevelJump"}
{"t": 1.1, "type": "text", "text": "3"}
{"t": 1.2, "type": "click", "path": "Canvas/SettingsPanel/Go"}
)";
    const Screenshot interstitial = TakeAdShot(
        {"interstitial", jump, "5.5", "HandleInterstitialOpened event received", 3, R"({"Ad_LevelWin_Counter": "0"})"},
        work);
    const auto pictures = KeepScreenshots("ads", {banner, video, interstitial});
    ASSERT_TRUE(pictures);
    // The banner's own colour fills the bottom strip; the dark covers of the video and the
    // interstitial fill the screen.
    EXPECT_GT(BannerShare((*pictures)[0]), 0.5);
    EXPECT_LT(BannerShare((*pictures)[1]), 0.05);
    EXPECT_LT(BannerShare((*pictures)[2]), 0.05);
    EXPECT_GT(DifferentShare((*pictures)[0], (*pictures)[1]), 0.3);
    EXPECT_GT(DifferentShare((*pictures)[0], (*pictures)[2]), 0.3);
}

}  // namespace
}  // namespace zen::test
