// The game services' screens as a player sees them in a real window under Xvfb: the achievements
// screen with some unlocked, the leaderboard with its best scores, and the sign-out dialog, each
// reached through an input script from a data folder where the player was signed in before;
// pictures kept in <build>/screenshots/game_services.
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

// Three unlocks and three scores of a player who signed in before.
constexpr const char* kServicesFile = R"({"version": 1, "account": {"signedInBefore": true, "playerName": "Robin"},
 "achievements": {"CgkIVq7Lm2XkEAIQAQ": "2026-12-20T10:15:00.0000000+00:00",
                  "CgkIVq7Lm2XkEAIQBA": "2026-12-22T18:40:00.0000000+00:00",
                  "CgkIVq7Lm2XkEAIQBw": "2026-12-21T09:00:00.0000000+00:00"},
 "leaderboards": {"CgkIVq7Lm2XkEAIQEA": [{"score": 1350, "date": "2026-12-24T20:00:00.0000000+00:00"},
                                         {"score": 980, "date": "2026-12-23T19:30:00.0000000+00:00"},
                                         {"score": 410, "date": "2026-12-21T08:10:00.0000000+00:00"}]}}
)";

/// Opens the settings and presses `control` there, once the silent sign-in at start is through.
Screenshot TakeServicesShot(const char* name, const char* control, const char* logLine, const TempFolder& work) {
    const std::string data = std::string("data-") + name;
    std::filesystem::create_directories(work.path() / data);
    std::ofstream(work.path() / data / "prefs.json") << R"({"GoogleLogin": 1, "CanShowRateUs": 1, "LastLevel": 1})";
    std::ofstream(work.path() / data / "game_services.json") << kServicesFile;
    const std::string script = std::string(name) + ".jsonl";
    std::ofstream(work.path() / script) << R"({"t": 0.0, "type": "network", "reachable": true}
{"t": 0.5, "type": "click", "path": "Canvas/PreGamePanel/Settings"}
{"t": 1.0, "type": "click", "path": "Canvas/SettingsPanel/)" << control << "\"}\n";
    const std::string file = std::string(name) + ".png";
    const Outcome outcome =
        RunZentrova(kUnderXvfb,
                    {"--scene", "Game", "--seconds", "2", "--window", "540x960", "--input", "<folder>/" + script,
                     "--screenshot", "<folder>/" + file, "--data-dir", "<folder>/" + data},
                    work);
    EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
    const std::string log = work.Read(data + "/zentrova.log");
    EXPECT_NE(log.find(logLine), std::string::npos) << name << ": " << log;
    return {work.path() / file, file};
}

/// The share of the picture's pixels near the colour of a lit row (an unlocked achievement, a
/// board's heading).
double LitShare(const render::Bitmap& picture) {
    int near = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto p = picture.At(x, y);
            near += std::abs(p[0] - 140) < 20 && std::abs(p[1] - 107) < 20 && std::abs(p[2] - 31) < 20;
        }
    return double(near) / (picture.width * picture.height);
}

TEST(GameServicesScreenshotTest, TheAchievementsLeaderboardAndSignOutDialogOverTheSettings) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("game-services");
    const Screenshot achievements =
        TakeServicesShot("achievements", "Achievements", "game services: showing the achievements screen", work);
    const Screenshot leaderboard = TakeServicesShot("leaderboard", "Leaderboard", "game services: showing the leaderboard screen", work);
    const Screenshot signOut = TakeServicesShot("sign-out", "GooglePlay", R"(Popup "Google Play Games")", work);
    const auto pictures = KeepScreenshots("game_services", {achievements, leaderboard, signOut});
    ASSERT_TRUE(pictures);
    // Three unlocked rows of fifteen, one heading row on the leaderboard, none under the dialog.
    const double unlocked = LitShare((*pictures)[0]), heading = LitShare((*pictures)[1]);
    EXPECT_GT(unlocked, 2.0 * heading);
    EXPECT_GT(heading, 0.01);
    EXPECT_LT(LitShare((*pictures)[2]), 0.002);
    EXPECT_GT(DifferentShare((*pictures)[0], (*pictures)[1]), 0.1);
    EXPECT_GT(DifferentShare((*pictures)[1], (*pictures)[2]), 0.1);
}

}  // namespace
}  // namespace zen::test
