// The social login as a player sees it in a real window under Xvfb: the consent card over the
// settings, and the settings after Continue, with the merge's reload behind it: the profile
// picture, "Logout" and the backend id. Pictures kept in <build>/screenshots/social_login.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

/// Plays `clicks` ({"t": ..., "path": ...} lines) in a fresh data folder and keeps the last frame.
Screenshot TakeLoginShot(const char* name, const std::string& clicks, const char* seconds, const TempFolder& work) {
    const std::string data = std::string("data-") + name;
    std::filesystem::create_directories(work.path() / data);
    std::ofstream(work.path() / data / "prefs.json") << R"({"CanShowRateUs": 1, "LastLevel": 3})";
    const std::string script = std::string(name) + ".jsonl";
    std::ofstream(work.path() / script) << R"({"t": 0.0, "type": "network", "reachable": true}
{"t": 0.5, "type": "click", "path": "Canvas/PreGamePanel/Settings"}
{"t": 1.0, "type": "click", "path": "Canvas/SettingsPanel/Facebook"}
)" << clicks;
    const std::string file = std::string(name) + ".png";
    const Outcome outcome =
        RunZentrova(kUnderXvfb,
                    {"--scene", "Game", "--seconds", seconds, "--window", "540x960", "--input", "<folder>/" + script,
                     "--screenshot", "<folder>/" + file, "--data-dir", "<folder>/" + data},
                    work);
    EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
    return {work.path() / file, file};
}

TEST(SocialLoginScreenshotTest, TheConsentCardAndTheSettingsOfALoggedInPlayer) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("social-login");
    const Screenshot consent = TakeLoginShot("consent", "", "2", work);
    const Screenshot loggedIn = TakeLoginShot("logged-in", R"({"t": 1.5, "type": "click", "path": "Canvas/SocialLogin/Consent/Card/Accept"}
{"t": 4.0, "type": "click", "path": "Canvas/PreGamePanel/Settings"}
)", "5", work);
    const std::string log = work.Read("data-logged-in/zentrova.log");
    EXPECT_EQ(CountOf(log, "user.IsKeyDirty(profile) = True"), 1) << log;
    EXPECT_NE(log.find(" Failed "), std::string::npos) << "the card hid the game: " << log;
    const auto pictures = KeepScreenshots("social_login", {consent, loggedIn});
    ASSERT_TRUE(pictures);
    EXPECT_TRUE(ShowsSomething((*pictures)[0]));
    EXPECT_TRUE(ShowsSomething((*pictures)[1]));
    EXPECT_GT(DifferentShare((*pictures)[0], (*pictures)[1]), 0.1);
}

}  // namespace
}  // namespace zen::test
