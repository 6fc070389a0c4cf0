/*
 * Drives the game manager's menus, prompts, toggles and login controls in a small test level, then
 * clicks through the real level scene. Stored settings are written to Prefs before LoadGame or
 * ReloadScene, because scene start turns them into captions, colours and visible panels. The
 * helpers reduce the result to values that compare easily: a flag string for four screens, a count
 * of click sounds and the colour of an image. Restart keeps Prefs, so tests that loop over stored
 * states depend on the order of their cases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/SilentAudio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Bloom.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/NativePopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;

class GameManagerMenusTest : public LevelFixture {
protected:
    // Remembers the current load count and waits up to 15 seconds for it to grow, so it must be
    // called after a reload was requested but before it has happened. The extra frame lets the new
    // scene start. A failed ASSERT leaves only this helper, and the calling test goes on.
    void UntilReloaded() {
        const int loads = harness.engine().sceneLoadCount();
        ASSERT_TRUE(harness.RunUntil([&] { return harness.engine().sceneLoadCount() > loads; }, 15.0));
        harness.RunFrames(1);
    }
    [[nodiscard]] engine::Color ColourOf(const std::string& path) {
        return Object(path).GetComponent<ui::Image>()->color();
    }
    /// How many click sounds `control` plays.
    [[nodiscard]] long ClicksOf(const std::function<void()>& control) {
        audio::SilentAudio& sound = *harness.modules().silentAudio();
        // Earlier sounds are dropped so that only those played during the call are counted; clips
        // other than the click are ignored.
        sound.ClearPlays();
        control();
        return std::ranges::count_if(sound.plays(), [](const audio::PlayRecord& p) { return p.clip == "audio/click"; });
    }
    /// Which of PreGame, Game, DailyRewards and ShopPanel are shown, as "1101"-style flags.
    [[nodiscard]] std::string Screens() {
        std::string flags;
        // The order of this list fixes the meaning of each digit: "1001" is the start screen with
        // the shop over it.
        for (const char* panel : {"Canvas/PreGame", "Canvas/Game", "Canvas/DailyRewards", "Canvas/ShopPanel"})
            flags += Shown(panel) ? '1' : '0';
        return flags;
    }
    // The key press is followed by a frame because input is handled during the frame update.
    void BackKey() {
        harness.PressKey(engine::KeyCode::Escape);
        harness.RunFrames(1);
    }
    // Reachability, the popup and the scheduled notifications are static state outside the
    // harness, so they would otherwise carry over into the next test.
    void TearDown() override {
        sdk::Device::SetNetworkReachable(true);
        sdk::NativePopup::Dismiss();
        sdk::LocalNotifications::CancelAll();
    }
};

TEST_F(GameManagerMenusTest, EachMenuOpensOverItsScreensAndClosesBackToTheStartScreenWithAClick) {
    // Pointers to the open and close methods let one loop check the same rules for each menu.
    struct Case {
        void (GameManager::*open)();
        void (GameManager::*close)();
        const char* panel;
        const char* screens;  ///< PreGame, Game, DailyRewards, ShopPanel while it is open
    };
    // The menus hide different things: settings replaces only PreGame, daily rewards replaces both
    // PreGame and Game, and the shop keeps PreGame while hiding Game.
    for (const Case c :
         {Case{&GameManager::OpenSettings, &GameManager::CloseSettings, "Canvas/Settings", "0100"},
          Case{&GameManager::OpenDailyRewards, &GameManager::CloseDailyRewards, "Canvas/DailyRewards", "0010"},
          Case{&GameManager::OpenPlayerShop, &GameManager::ClosePlayerSHop, "Canvas/ShopPanel", "1001"}}) {
        // Each case gets a fresh start, so a panel left open by the previous one cannot affect the
        // flags.
        harness.Restart();
        LoadGame();
        EXPECT_EQ(ClicksOf([&] { (game().*c.open)(); }), 1) << c.panel;
        EXPECT_TRUE(Shown(c.panel)) << c.panel;
        EXPECT_EQ(Screens(), c.screens) << c.panel;
        EXPECT_FALSE(game().canQuit) << c.panel;
        EXPECT_EQ(ClicksOf([&] { (game().*c.close)(); }), 1) << c.panel;
        EXPECT_FALSE(Shown(c.panel)) << c.panel;
        EXPECT_EQ(Screens(), "1100") << c.panel;
        EXPECT_TRUE(game().canQuit) << c.panel;
    }
}

TEST_F(GameManagerMenusTest, MenuControlsAreSilentWhileSoundEffectsAreOff) {
    // The same open and close calls give one click each in the test above, so the zeros here come
    // from this setting alone.
    Prefs::SetInt("SoundValue", 0);
    LoadGame();
    EXPECT_EQ(ClicksOf([&] { game().OpenSettings(); }), 0);
    EXPECT_EQ(ClicksOf([&] { game().ToggleVibration(); }), 0);
    EXPECT_EQ(ClicksOf([&] { game().CloseSettings(); }), 0);
}

TEST_F(GameManagerMenusTest, TheBackKeyOpensTheQuitPanelOnlyOnTheStartScreen) {
    LoadGame();
    game().OpenSettings();
    BackKey();
    EXPECT_FALSE(Shown("Canvas/Quit"));
    game().CloseSettings();
    game().OpenPlayerShop();
    BackKey();
    EXPECT_FALSE(Shown("Canvas/Quit"));
    game().ClosePlayerSHop();
    // Opening the quit panel by key is silent, while closing it through its control clicks once.
    EXPECT_EQ(ClicksOf([&] { BackKey(); }), 0);
    EXPECT_TRUE(Shown("Canvas/Quit"));
    EXPECT_EQ(ClicksOf([&] { game().CloseQuitPanel(); }), 1);
    EXPECT_FALSE(Shown("Canvas/Quit"));

    // Once play has begun the back key neither shows the panel nor ends the application; only the
    // explicit QuitGame call requests the quit.
    game().StartGame();
    BackKey();
    EXPECT_FALSE(Shown("Canvas/Quit"));
    EXPECT_FALSE(harness.engine().quitRequested());
    game().QuitGame();
    EXPECT_TRUE(harness.engine().quitRequested());
}

TEST_F(GameManagerMenusTest, ThePromptsCloseAndTheRateControlTellsWhenOffline) {
    // Level 5 is enough to bring up the rate prompt at load, which is the starting point this test
    // needs.
    Prefs::SetInt("LastLevel", 5);
    LoadGame();
    ASSERT_TRUE(Shown("Canvas/RateUs"));
    EXPECT_EQ(ClicksOf([&] { game().RateUsClicked(); }), 1);
    EXPECT_FALSE(sdk::NativePopup::current().has_value());

    sdk::Device::SetNetworkReachable(false);
    game().RateUsClicked();
    ASSERT_TRUE(sdk::NativePopup::current().has_value());
    EXPECT_EQ(sdk::NativePopup::current()->title, "Network");
    EXPECT_EQ(sdk::NativePopup::current()->text, "No Internet Access");
    // Neither an online nor an offline press closes the prompt; it stays until its own close
    // control is used.
    EXPECT_TRUE(Shown("Canvas/RateUs"));
    EXPECT_EQ(ClicksOf([&] { game().CloseRateUs(); }), 1);
    EXPECT_FALSE(Shown("Canvas/RateUs"));

    // The panel is switched on by hand, which avoids having to store a level past the last one
    // just to test its close control.
    Object("Canvas/CommingSoon").SetActive(true);
    EXPECT_EQ(ClicksOf([&] { game().CloseCommingSoon(); }), 1);
    EXPECT_FALSE(Shown("Canvas/CommingSoon"));
}

TEST_F(GameManagerMenusTest, TheVibrationToggleIsStoredAndComesBackAfterARestart) {
    LoadGame();
    // Cleared so that the checks below see only what the toggle itself logs.
    harness.log().Clear();
    game().ToggleVibration();
    EXPECT_FALSE(game().isVibrating);
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(Prefs::GetInt("Vibration", -1), 0);
    EXPECT_TRUE(harness.log().Contains("Vibration set to off"));
    // Switching off gives no pulse; only switching on does, as the second half of the test shows.
    EXPECT_FALSE(harness.log().Contains("Device vibrates"));
    EXPECT_EQ(Text("Canvas/VibrationText"), "Vibration OFF");
    EXPECT_EQ(ColourOf("Canvas/VibrateButton"), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Object("Canvas/Vibrate").GetComponent<ui::Image>()->sprite, game().vibrateOff);

    // Prefs survive the restart, so the stored 0 alone must bring back the flag and the caption.
    // The next toggle then goes from off to on.
    harness.Restart();
    LoadGame();
    EXPECT_FALSE(game().isVibrating);
    EXPECT_EQ(Text("Canvas/VibrationText"), "Vibration OFF");
    harness.log().Clear();
    game().ToggleVibration();
    EXPECT_TRUE(game().isVibrating);
    EXPECT_EQ(Prefs::GetInt("Vibration", -1), 1);
    EXPECT_TRUE(harness.log().Contains("Vibration set to on"));
    EXPECT_TRUE(harness.log().Contains("Device vibrates"));  // the feedback pulse
    EXPECT_EQ(Text("Canvas/VibrationText"), "Vibration ON");
    EXPECT_EQ(ColourOf("Canvas/VibrateButton"), engine::Color(1, 1, 0, 1));
    EXPECT_EQ(Object("Canvas/Vibrate").GetComponent<ui::Image>()->sprite, game().vibrateOn);
}

TEST_F(GameManagerMenusTest, BadStoredSettingsAreReportedOrIgnoredAndTheStartScreenStillComesUp) {
    // Text under a key that is read as a number gives one error naming the key, and the switch
    // then behaves as if nothing were stored: vibration on, caption empty.
    Prefs::SetString("Vibration", "off");
    // The slots run from 0 to 5, so 9 matches none of them. No slot is marked as current, and the
    // single error expected below shows that this value is ignored without a report.
    Prefs::SetInt("Skin", 9);
    LoadGame();
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Vibration\""), std::string::npos) << errors[0];
    EXPECT_TRUE(game().isVibrating);
    EXPECT_EQ(Text("Canvas/VibrationText"), "");
    for (int slot = 0; slot < 6; ++slot) EXPECT_NE(SkinLook(slot), "Current") << slot;
    EXPECT_EQ(Screens(), "1100");
    // Goes on into play to show that the fallback really takes effect: the crash must still
    // vibrate the device.
    game().StartGame();
    Crash();
    EXPECT_TRUE(harness.log().Contains("Device vibrates"));
}

TEST_F(GameManagerMenusTest, TheBloomSwitchFlipsForThisSceneOnly) {
    LoadGame();
    render::Bloom& bloom = *game().BloomEffect;
    ASSERT_TRUE(bloom.enabled());
    EXPECT_EQ(ClicksOf([&] { game().TurnOnOFFBloom(); }), 1);
    EXPECT_FALSE(bloom.enabled());
    game().TurnOnOFFBloom();
    EXPECT_TRUE(bloom.enabled());
    // Leaves bloom off before the reload, so finding it on afterwards proves that the switch is
    // not stored. The steps are on, off, on, off, reload, on.
    game().TurnOnOFFBloom();
    game().ReloadScene();
    UntilReloaded();
    // The component is fetched again through game(), because the reference taken above belongs to
    // the scene before the reload.
    EXPECT_TRUE(game().BloomEffect->enabled());
}

TEST_F(GameManagerMenusTest, LoginResultsRedrawTheButtonsWithTheLogOutCaptionsInTheirOwnCase) {
    LoadGame();
    // The argument selects the service and not the outcome: true redraws the Google button, false
    // the social one.
    game().SetGoogleLoginImage(true);
    EXPECT_EQ(Text("Canvas/GooglePlayText"), "Logout");
    EXPECT_EQ(ColourOf("Canvas/GLogin"), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(Object("Canvas/GoogleIcon").GetComponent<ui::Button>()->interactable);
    game().SetGoogleLogout(true);
    // After a logout the caption reads "LogIn", whereas a fresh start without a sign-in shows
    // "Login". The comparison is exact, so the two spellings must stay distinct.
    EXPECT_EQ(Text("Canvas/GooglePlayText"), "LogIn");
    EXPECT_EQ(ColourOf("Canvas/GLogin"), engine::Color(0, 1, 0, 1));
    EXPECT_FALSE(Object("Canvas/GoogleIcon").GetComponent<ui::Button>()->interactable);

    game().SetGoogleLoginImage(false);
    EXPECT_EQ(Text("Canvas/FbText"), "Logout");
    game().SetGoogleLogout(false);
    EXPECT_EQ(Text("Canvas/FbText"), "LogIn");
    EXPECT_EQ(ColourOf("Canvas/FbLogin"), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(Object("Canvas/Profile").GetComponent<ui::Image>()->sprite, nullptr);
    EXPECT_EQ(Text("Canvas/GooglePlayText"), "LogIn");  // the social result leaves the other button alone
}

TEST_F(GameManagerMenusTest, LoginControlsOfflineShowTheNoticeAndOnlineFailQuietlyWithoutAClick) {
    LoadGame();
    // The four controls share one rule: offline they show the notice without a click sound, online
    // they return without a popup.
    for (void (GameManager::*control)() : {&GameManager::LoginToFB, &GameManager::GoogleLogin,
                                           &GameManager::GoogleAchievements, &GameManager::GoogleLeaderboard}) {
        sdk::Device::SetNetworkReachable(false);
        sdk::NativePopup::Dismiss();
        EXPECT_EQ(ClicksOf([&] { (game().*control)(); }), 0);
        ASSERT_TRUE(sdk::NativePopup::current().has_value());
        EXPECT_EQ(sdk::NativePopup::current()->text, "No Internet Access");
        // The notice is dismissed before the online call, so a popup found afterwards could only
        // come from that call.
        sdk::NativePopup::Dismiss();
        sdk::Device::SetNetworkReachable(true);
        (game().*control)();
        EXPECT_FALSE(sdk::NativePopup::current().has_value());
    }
    // None of the attempts counts as a sign-in, so the key is not written and both captions keep
    // their start text.
    EXPECT_FALSE(Prefs::HasKey("GoogleLogin"));
    EXPECT_EQ(Text("Canvas/GooglePlayText"), "Login");
    EXPECT_EQ(Text("Canvas/FbText"), "Login");
}

TEST_F(GameManagerMenusTest, TheRatePromptShowsFromLevelFiveOnceUntilItIsClearedAndFiveLevelsPass) {
    Prefs::SetInt("LastLevel", 5);
    LoadGame();
    EXPECT_TRUE(Shown("Canvas/RateUs"));
    // Showing the prompt does two things: it sets the flag that blocks further prompts and moves
    // the threshold in NotAgain from 5 to 10.
    EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 1);
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 10);

    game().ReloadScene();
    UntilReloaded();
    EXPECT_FALSE(Shown("Canvas/RateUs"));

    Prefs::SetInt("CanShowRateUs", 0);  // a new day
    // With the flag cleared only the threshold decides: level 9 is below 10 and shows nothing,
    // level 10 reaches it and shows the prompt.
    Prefs::SetInt("LastLevel", 9);
    game().ReloadScene();
    UntilReloaded();
    EXPECT_FALSE(Shown("Canvas/RateUs"));
    Prefs::SetInt("LastLevel", 10);
    game().ReloadScene();
    UntilReloaded();
    EXPECT_TRUE(Shown("Canvas/RateUs"));
}

TEST_F(GameManagerMenusTest, NoRatePromptBeforeLevelFiveOrRightAfterAnInterstitial) {
    Prefs::SetInt("LastLevel", 4);
    LoadGame();
    EXPECT_FALSE(Shown("Canvas/RateUs"));
    // The first threshold is written even when no prompt appears; level 4 is below it.
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 5);

    Prefs::SetInt("LastLevel", 6);
    // Level 6 passes the threshold of 5, so this flag is the only thing holding the prompt back.
    // The scene start also clears it, as checked below.
    configure().adShown = true;
    game().ReloadScene();
    UntilReloaded();
    EXPECT_FALSE(Shown("Canvas/RateUs"));
    EXPECT_FALSE(configure().adShown);
}

TEST_F(GameManagerMenusTest, TheLevelAfterTheHundredthShowsTheComingSoonPanel) {
    // Stored level 101 lies past the last one, so the spawner falls back to level 100, whose
    // content therefore has to exist.
    WriteLevel(100);
    Prefs::SetInt("LastLevel", 101);
    LoadGame();
    EXPECT_TRUE(harness.log().Contains("Final Level Completed"));
    EXPECT_TRUE(Shown("Canvas/CommingSoon"));
    EXPECT_EQ(Object("LevelSpawner").children()[0]->name, "Level 100(Clone)");
}

TEST_F(GameManagerMenusTest, TheGameServicesButtonFollowsTheStoredSignIn) {
    // The signed-out case must come first: Restart keeps Prefs, and nothing in the loop removes
    // the key once it is stored.
    for (const bool signedIn : {false, true}) {
        harness.Restart();
        if (signedIn) Prefs::SetInt("GoogleLogin", 1);
        LoadGame();
        EXPECT_EQ(Text("Canvas/GooglePlayText"), signedIn ? "Logout" : "Login");
        EXPECT_EQ(ColourOf("Canvas/GLogin"), signedIn ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1));
        EXPECT_EQ(Object("Canvas/GoogleIcon").GetComponent<ui::Button>()->interactable, signedIn);
        EXPECT_EQ(Text("Canvas/FbText"), "Login");
        EXPECT_EQ(ColourOf("Canvas/FbLogin"), engine::Color(0, 0, 1, 1));
    }
}

// An absent key differs from a stored 1: both leave vibration on, but only the stored value sets
// the caption and the button colour.
TEST_F(GameManagerMenusTest, TheVibrationSwitchIsRestoredOnlyWhenStored) {
    struct Case {
        int stored;  ///< -1: absent
        bool vibrating;
        const char* caption;
        engine::Color colour;
    };
    // The absent case has to run first, because a value stored by a later case would survive
    // Restart.
    for (const Case c :
         {Case{-1, true, "", engine::Color(1.0f)}, Case{0, false, "Vibration OFF", {0.5f, 0.5f, 0.5f, 1}},
          Case{1, true, "Vibration ON", {1, 1, 0, 1}}}) {
        harness.Restart();
        // Without this, a vibration logged in an earlier round would be found by the check after
        // the crash.
        harness.log().Clear();
        if (c.stored >= 0) Prefs::SetInt("Vibration", c.stored);
        LoadGame();
        EXPECT_EQ(game().isVibrating, c.vibrating) << c.stored;
        EXPECT_EQ(Text("Canvas/VibrationText"), c.caption) << c.stored;
        EXPECT_EQ(ColourOf("Canvas/VibrateButton"), c.colour) << c.stored;
        if (c.stored >= 0) {
            EXPECT_EQ(Object("Canvas/Vibrate").GetComponent<ui::Image>()->sprite,
                      c.vibrating ? game().vibrateOn : game().vibrateOff);
        }
        game().StartGame();
        Crash();
        EXPECT_EQ(harness.log().Contains("Device vibrates"), c.vibrating) << c.stored;
    }
}

TEST_F(GameManagerMenusTest, EachPauseOrCloseLeavesOneTwelveHourReminderAndAResumeLeavesNone) {
    LoadGame();
    using sdk::LocalNotifications;
    harness.engine().SendApplicationPause(true);
    // Pausing twice without a resume must still leave a single reminder, not one for each pause.
    harness.engine().SendApplicationPause(true);
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u);
    const LocalNotifications::Notification reminder = LocalNotifications::scheduled()[0].notification;
    // Twelve hours in seconds: 12 * 3600 = 43200.
    EXPECT_EQ(reminder.delaySeconds, 43200.0);
    EXPECT_EQ(reminder.title, engine::Application::productName());
    EXPECT_EQ(reminder.text, "Have You Forgotten Me !!");
    EXPECT_EQ(reminder.color, engine::Color(0.0f, 0.6f, 1.0f, 1.0f));
    harness.engine().SendApplicationPause(false);
    EXPECT_TRUE(LocalNotifications::scheduled().empty());
    // Quitting schedules the reminder just as pausing does, and repeating it adds no second one.
    harness.engine().SendApplicationQuit();
    harness.engine().SendApplicationQuit();
    EXPECT_EQ(LocalNotifications::scheduled().size(), 1u);
}

// The real level scene: every menu opens from its start-screen control and closes from its own.
TEST(LevelSceneMenusTest, EveryMenuOfTheGameSceneOpensAndClosesByItsControls) {
    // Uses the real content without the level fixture, so the object paths differ from those in
    // the tests above.
    Harness harness(ContentSource::Real);
    harness.LoadScene("Game");
    harness.RunFrames(2);
    const auto shown = [&](const std::string& path) { return harness.Object(path).activeInHierarchy(); };
    const auto click = [&](const std::string& path) {
        harness.Click(path);
        harness.RunSeconds(0.6);  // past the entrance animations and the answer buttons' lock
    };
    struct Case {
        const char* open;
        const char* panel;
    };
    for (const Case c : {Case{"Canvas/PreGamePanel/Settings", "Canvas/SettingsPanel"},
                         Case{"Canvas/PreGamePanel/Shop", "Canvas/PlayerShop"},
                         Case{"Canvas/PreGamePanel/DailyRewards", "Canvas/DailyRewardsPanel"}}) {
        click(c.open);
        EXPECT_TRUE(shown(c.panel)) << c.panel;
        click(std::string(c.panel) + "/Close");
        EXPECT_FALSE(shown(c.panel)) << c.panel;
        // A visible Play button shows that closing the menu led back to the start screen.
        EXPECT_TRUE(shown("Canvas/PreGamePanel/Play")) << c.panel;
    }

    click("Canvas/PreGamePanel/Settings");
    click("Canvas/SettingsPanel/Vibration");
    EXPECT_EQ(Prefs::GetInt("Vibration", -1), 0);
    EXPECT_EQ(harness.Object("Canvas/SettingsPanel/Vibration/Caption").GetComponent<ui::Text>()->text, "Vibration OFF");
    click("Canvas/SettingsPanel/Close");

    // The settings panel was closed first because the back key opens the quit panel only from the
    // start screen.
    harness.PressKey(engine::KeyCode::Escape);
    harness.RunSeconds(0.6);
    EXPECT_TRUE(shown("Canvas/QuitPanel"));
    click("Canvas/QuitPanel/No");
    EXPECT_FALSE(shown("Canvas/QuitPanel"));
    // The message after << is evaluated only when the check fails, so the first error is not read
    // from an empty list.
    EXPECT_TRUE(harness.Errors().empty()) << harness.Errors()[0];
}

}  // namespace
}  // namespace zen::test
