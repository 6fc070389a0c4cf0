/*
 * Plays whole runs of the "Game" scene through its manager and checks labels, visible panels,
 * stored preferences and the number of scene loads. A test first writes its scene content and
 * preferences and then calls LoadGame, because the manager takes them up as the scene starts.
 * After that it calls the manager's methods directly and moves the clock with RunSeconds or
 * RunFrames. Timed effects are mostly bracketed, with one check shortly before the expected moment
 * and one shortly after. Stored preferences carry a level from one load to the next, and reloads
 * are detected by comparing the load count with one taken earlier.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/render/AdvancedText.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;

class GameManagerRunTest : public LevelFixture {};

// The expected numbers come from the fixture's defaults: coinsToPlay is 10, and the "Finish"
// object of template 1 stands at z 100, which gives the level length.
TEST_F(GameManagerRunTest, FirstLaunchStoresLevelOneSpawnsItsTemplateAndShowsTheStartScreen) {
    LoadGame();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 1);
    EXPECT_EQ(game().levelID, 1);
    // This has to be an ASSERT, since the next line indexes the first child and would read past
    // the end of an empty list.
    ASSERT_EQ(Object("LevelSpawner").children().size(), 1u);
    EXPECT_EQ(Object("LevelSpawner").children()[0]->name, "Level 1(Clone)");
    EXPECT_EQ(Object("LevelSpawner/Level 1(Clone)/Start Text").GetComponent<render::AdvancedText>()->text, "stage 1");
    EXPECT_EQ(Text("Canvas/CurrentLevel"), "1");
    EXPECT_EQ(Text("Canvas/NextLevel"), "2");
    EXPECT_EQ(Text("Canvas/VersionID"), "VersionID : test");
    EXPECT_EQ(Text("Canvas/CoinsToPlay"), "10");
    EXPECT_FLOAT_EQ(game().levelLength, 100.0f);
    EXPECT_TRUE(Shown("Canvas/PreGame"));
    EXPECT_TRUE(Shown("Canvas/Game"));
    EXPECT_TRUE(game().canQuit);
    EXPECT_FALSE(game().gameIsRunning);
    // Loading alone must not create this count; it is written when a level is won or lost.
    EXPECT_FALSE(Prefs::HasKey("ContinueLevelCount"));
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 5);
    EXPECT_FALSE(engine::Input::multiTouchEnabled);
}

// maxLevel limits only the choice of template. With 7 stored and a maxLevel of 5, template 5 is
// spawned, but its start text and the two level labels still show 7 and 8.
TEST_F(GameManagerRunTest, ALevelAboveTheLastTemplatePlaysTheLastTemplateUnderItsOwnNumber) {
    WriteScene({.maxLevel = 5});
    Prefs::SetInt("LastLevel", 7);
    LoadGame();
    EXPECT_EQ(Object("LevelSpawner").children()[0]->name, "Level 5(Clone)");
    EXPECT_EQ(Object("LevelSpawner/Level 5(Clone)/Start Text").GetComponent<render::AdvancedText>()->text, "stage 7");
    EXPECT_EQ(Text("Canvas/CurrentLevel"), "7");
    EXPECT_EQ(Text("Canvas/NextLevel"), "8");
}

// Each case goes through a load and a win. At the top the numbers stop instead of wrapping: a
// stored kMax shows itself as the next level and is still stored after the win, and kMax - 1 moves
// up to kMax. A level below 1, or a value of the wrong kind, is played as level 1 with one error
// line, and the win then stores 2.
TEST_F(GameManagerRunTest, AStoredLevelAtTheTopSaturatesAndOneBelowOneIsPlayedAsLevelOne) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        // A callable rather than a number, because one case stores the key as a string.
        std::function<void()> store;
        std::int32_t level;
        // Kept as text, since computing level + 1 for the largest value would overflow.
        const char* nextText;
        const char* spawned;
        std::int32_t afterWin;
        // True when the load must log exactly one error line about the stored level.
        bool reported;
    };
    const Case cases[] = {
        {"the largest", [] { Prefs::SetInt("LastLevel", kMax); }, kMax, "2147483647", "Level 5(Clone)", kMax, false},
        {"one below it", [] { Prefs::SetInt("LastLevel", kMax - 1); }, kMax - 1, "2147483647", "Level 5(Clone)", kMax,
         false},
        {"zero", [] { Prefs::SetInt("LastLevel", 0); }, 1, "2", "Level 1(Clone)", 2, true},
        {"the smallest", [] { Prefs::SetInt("LastLevel", std::numeric_limits<std::int32_t>::min()); }, 1, "2",
         "Level 1(Clone)", 2, true},
        {"a text", [] { Prefs::SetString("LastLevel", "7"); }, 1, "2", "Level 1(Clone)", 2, true},
    };
    for (const Case& c : cases) {
        harness.Restart();
        WriteScene({.maxLevel = 5});
        c.store();
        // Starting the count at its largest value makes the win prove that this increment
        // saturates as well.
        Prefs::SetInt("ContinueLevelCount", kMax);
        const std::size_t errorsBefore = Errors().size();  // the log outlives a restart
        LoadGame();
        EXPECT_EQ(game().levelID, c.level) << c.what;
        EXPECT_EQ(Prefs::GetInt("LastLevel"), c.level) << c.what;
        ASSERT_EQ(Object("LevelSpawner").children().size(), 1u) << c.what;
        EXPECT_EQ(Object("LevelSpawner").children()[0]->name, c.spawned) << c.what;
        EXPECT_EQ(Text("Canvas/CurrentLevel"), std::to_string(c.level)) << c.what;
        EXPECT_EQ(Text("Canvas/NextLevel"), c.nextText) << c.what;
        // The rate prompt asks again five levels on, which cannot pass the top either.
        EXPECT_EQ(Prefs::GetInt("NotAgain"), c.level >= 5 ? kMax : 5) << c.what;
        std::vector<std::string> errors = Errors();
        // Drops the lines logged by earlier cases, so that only this load is judged. When "the
        // smallest" runs, for instance, the log already holds the line from "zero".
        errors.erase(errors.begin(), errors.begin() + std::ptrdiff_t(errorsBefore));
        if (c.reported) {
            ASSERT_EQ(errors.size(), 1u) << c.what;
            EXPECT_NE(errors[0].find("\"LastLevel\""), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("level 1 is played"), std::string::npos) << errors[0];
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{}) << c.what;
        }
        game().StartGame();
        game().PlayerWin();
        // A win updates the count by the time the win panel gives way, about one second in. At 1.1
        // s that is done, and the reload at about 1.5 s has not happened yet.
        harness.RunSeconds(1.1);
        EXPECT_EQ(Prefs::GetInt("LastLevel"), c.afterWin) << c.what;
        EXPECT_EQ(Prefs::GetInt("ContinueLevelCount"), kMax) << c.what;
    }
}

// The cases sit on both sides of each switch in width divided by height. 599x1000 (0.599) still
// gets 800x800, while 600x1000 (0.6) gets 970x800; 999x1000 keeps that, and 1000x1000 (1.0)
// changes to 800x1422.
TEST_F(GameManagerRunTest, TheScreenRatioPicksTheCanvasReferenceResolution) {
    struct Case {
        int width, height;
        engine::Vector2 reference;
    };
    // Windows wider than high keep the upright layout's full height.
    for (const Case c : {Case{540, 960, {800, 800}}, Case{599, 1000, {800, 800}}, Case{600, 1000, {970, 800}},
                         Case{768, 1024, {970, 800}}, Case{999, 1000, {970, 800}}, Case{1000, 1000, {800, 1422}},
                         Case{2520, 1080, {800, 1422}}}) {
        // The size has to be set before the load, so that it is in place when the scene starts and
        // the reference is chosen.
        harness.engine().ScreenSize(c.width, c.height);
        LoadGame();
        const auto* scaler = Object("Canvas").GetComponent<ui::CanvasScaler>();
        EXPECT_EQ(scaler->referenceResolution, c.reference) << c.width << "x" << c.height;
    }
}

TEST_F(GameManagerRunTest, StartGameRunsTheLevelAndAsksForTheBanner) {
    LoadGame();
    game().StartGame();
    EXPECT_TRUE(game().gameIsRunning);
    EXPECT_FALSE(Shown("Canvas/PreGame"));
    EXPECT_TRUE(Shown("Canvas/Game"));
    EXPECT_TRUE(Shown("Canvas/Banner"));
    EXPECT_TRUE(ads().isbanner_loaded);
    EXPECT_FALSE(game().canQuit);
}

// StartGame is never called here, so the bar has to follow the position on the start screen too.
TEST_F(GameManagerRunTest, TheProgressBarFollowsTheViewpoint) {
    LoadGame();
    Object("Main Camera").transform().SetPosition({0.0f, 5.0f, 40.0f});
    harness.RunFrames(1);
    // A z of 40 is scaled by 1.15 and divided by the level length of 100, so the slider should
    // stand at 0.46.
    EXPECT_NEAR(Object("Canvas/Slider").GetComponent<ui::Slider>()->value(), 40.0f * 1.15f / 100.0f, 1e-4f);
}

// Seconds after the crash, what the crash panel shows.
TEST_F(GameManagerRunTest, TheCrashPanelCountsDownSecondBySecond) {
    WriteScene({.startScore = 40, .startCoins = 12});
    Prefs::SetInt("LastLevel", 3);
    LoadGame();
    game().StartGame();
    harness.RunFrames(1);
    Crash();
    EXPECT_TRUE(Shown("Canvas/Red"));
    EXPECT_FALSE(Shown("Canvas/NoThanks"));
    EXPECT_FALSE(Shown("Canvas/TryToLose"));
    EXPECT_EQ(mover().speed, 0.0f);
    EXPECT_EQ(player().speed, 0.0f);
    EXPECT_FALSE(Shown("Canvas/Banner"));
    EXPECT_EQ(Text("Canvas/LevelLose"), "Stage 3");
    EXPECT_EQ(Text("Canvas/CoinsLose"), "12");
    EXPECT_EQ(Text("Canvas/ScoreLose"), "Score: 40");
    EXPECT_TRUE(harness.log().Contains("Device vibrates"));

    // Taken after the crash, so that later checks count only reloads the countdown causes.
    const int loads = harness.engine().sceneLoadCount();
    const char* digits[] = {"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
    double elapsed = 0.0;
    for (int second = 1; second <= 10; ++second) {
        // Stops 0.05 s after each whole second, clear of the tick itself. The first step is 1.05 s
        // and each later one 1.0 s, such as 3.05 - 2.05 for the third.
        harness.RunSeconds(second + 0.05 - elapsed);
        elapsed = second + 0.05;
        EXPECT_FALSE(Shown("Canvas/Red")) << second;
        EXPECT_TRUE(Shown("Canvas/TryToLose")) << second;
        EXPECT_TRUE(Shown("Canvas/Game")) << second;
        // The first digit, 9, appears one second after the crash and 0 at ten seconds, hence the
        // index second - 1.
        EXPECT_EQ(Text("Canvas/LoseCountDown"), digits[second - 1]) << second;
        EXPECT_EQ(Shown("Canvas/NoThanks"), second >= 4) << second;
    }
    harness.RunSeconds(1.0);  // 11.05 s: the countdown is over and the cover fades in
    EXPECT_TRUE(Shown("Canvas/Black"));
    EXPECT_EQ(harness.engine().sceneLoadCount(), loads);
    // Brings the time since the crash to 11.15 s. The reload is due at 11.1 s, the value
    // LosingTest uses, so the check above falls before it and the next one after it.
    harness.RunSeconds(0.1);
    EXPECT_EQ(harness.engine().sceneLoadCount(), loads + 1);
    EXPECT_EQ(game().levelID, 3);
}

// One way a lost run can end, with the moment at which the scene has to reload.
struct Ending {
    const char* name;
    double giveUpAfter;  ///< seconds after the crash; negative: let the countdown run out
    double reloadAfter;  ///< seconds after the crash
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Ending& ending) { return out << ending.name; }

class LosingTest : public LevelFixture, public ::testing::WithParamInterface<Ending> {};

// Giving up and letting the countdown run out must leave the same result: the stored level is
// unchanged, the count of levels in a row is back to 0 and one loss is counted. Giving up leads to
// the reload half a second later (4.0 to 4.5 s).
TEST_P(LosingTest, ReloadsTheSameLevelAndCountsOneLoss) {
    const Ending ending = GetParam();
    Prefs::SetInt("LastLevel", 4);
    // Not zero, so that the reset to 0 after the loss can be told from a count that was never
    // touched.
    Prefs::SetInt("ContinueLevelCount", 3);
    LoadGame();
    game().StartGame();
    Crash();
    const int loads = harness.engine().sceneLoadCount();
    if (ending.giveUpAfter >= 0) {
        harness.RunSeconds(ending.giveUpAfter);
        game().NoThanksClick();
    }
    // A negative giveUpAfter means no time has been spent yet, so it counts as 0. The next line
    // then stops 0.05 s short of the reload: 4.5 - 4.0 - 0.05 is 0.45 s for giving up, and 11.05 s
    // for the countdown.
    const double sinceCrash = std::max(ending.giveUpAfter, 0.0);
    harness.RunSeconds(ending.reloadAfter - sinceCrash - 0.05);
    EXPECT_EQ(harness.engine().sceneLoadCount(), loads);
    harness.RunSeconds(0.1);
    ASSERT_EQ(harness.engine().sceneLoadCount(), loads + 1);
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 4);
    EXPECT_EQ(Prefs::GetInt("ContinueLevelCount"), 0);
    // Configure is kept across scene loads, so its counter can still be read after the reload.
    EXPECT_EQ(configure().adLoseCounter, 1);
    // Gives the newly loaded manager a frame to start before its fields are read.
    harness.RunFrames(1);
    EXPECT_EQ(game().levelID, 4);
    EXPECT_EQ(game().levelCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, LosingTest,
                         ::testing::Values(Ending{"GiveUpAfterFourSeconds", 4.0, 4.5},
                                           Ending{"CountdownRunsOut", -1.0, 11.1}),
                         [](const auto& test) { return std::string(test.param.name); });

// The price equals the purse, so this is the lowest amount that still pays: 10 - 10 leaves 0. The
// payment has to reach the manager, the record on Configure, the saved file and the label.
TEST_F(GameManagerRunTest, AContinueWithExactlyEnoughCoinsPaysThemAndRunsAGhostForThreeSeconds) {
    WriteScene({.coinsToPlay = 10, .startCoins = 10});
    LoadGame();
    game().StartGame();
    Crash();
    harness.RunSeconds(2.0);
    const int loads = harness.engine().sceneLoadCount();
    game().SecondChance();
    EXPECT_EQ(game().coins, 0);
    EXPECT_EQ(configure().playerDat.coins, 0);
    // Reads the file back, which shows that the payment was saved at once and not only changed in
    // memory.
    EXPECT_EQ(PlayerData::Decode(harness.ReadDataFile("PlayerData.dat")).coins, 0);
    EXPECT_EQ(Text("Canvas/CoinText"), "0");
    EXPECT_FALSE(Shown("Canvas/TryToLose"));
    EXPECT_TRUE(Shown("Canvas/Game"));
    EXPECT_TRUE(game().gameIsRunning);
    EXPECT_TRUE(Shown("Canvas/Banner"));
    EXPECT_TRUE(Shown("Ball/Trail"));
    // The crash set both speeds to 0; the continue has to restore them.
    EXPECT_EQ(mover().speed, 6.0f);
    EXPECT_EQ(player().speed, 8.0f);
    EXPECT_TRUE(player().ghostMode);
    EXPECT_NE(Object("Ball/PowerUps").FindChild("BarrierFX(Clone)"), nullptr);

    // Checks at 2.95 s and 3.05 s enclose the end of the three ghost seconds, when the barrier
    // effect has to go as well.
    harness.RunSeconds(2.95);
    EXPECT_TRUE(player().ghostMode);
    harness.RunSeconds(0.1);
    EXPECT_FALSE(player().ghostMode);
    EXPECT_EQ(Object("Ball/PowerUps").FindChild("BarrierFX(Clone)"), nullptr);
    // The countdown stopped with the continue: the level goes on.
    harness.RunSeconds(10.0);
    EXPECT_EQ(harness.engine().sceneLoadCount(), loads);
    EXPECT_TRUE(game().gameIsRunning);
}

TEST_F(GameManagerRunTest, AContinueOneCoinShortStopsTheCountdownOnItsDigitAndHidesIt) {
    WriteScene({.coinsToPlay = 10, .startCoins = 9});
    LoadGame();
    game().StartGame();
    Crash();
    // The digit is 9 after one second and 8 after two, so at 2.05 s the label shows 8.
    harness.RunSeconds(2.05);
    ASSERT_EQ(Text("Canvas/LoseCountDown"), "8");
    const int loads = harness.engine().sceneLoadCount();
    game().SecondChance();
    EXPECT_EQ(game().coins, 9);
    EXPECT_FALSE(Shown("Canvas/LoseCountDown"));
    EXPECT_TRUE(Shown("Canvas/NoThanks"));
    EXPECT_TRUE(Shown("Canvas/TryToLose"));
    EXPECT_FALSE(game().gameIsRunning);
    // Now 14.05 s have passed since the crash. A countdown still running would have reloaded the
    // scene at 11.1 s, so the unchanged load count shows that it stopped.
    harness.RunSeconds(12.0);
    EXPECT_EQ(Text("Canvas/LoseCountDown"), "8");
    EXPECT_EQ(harness.engine().sceneLoadCount(), loads);
}

// A refused continue leaves the digit label hidden. The next crash has to show it again and count
// from the start, so one second later it reads 9, not the digit at which the first countdown
// stopped.
TEST_F(GameManagerRunTest, ACountdownAfterARefusedCoinContinueShowsItsDigitsAgain) {
    WriteScene({.coinsToPlay = 10, .startCoins = 9});
    LoadGame();
    game().StartGame();
    Crash();
    harness.RunSeconds(2.0);
    game().SecondChance();
    ASSERT_FALSE(Shown("Canvas/LoseCountDown"));
    player().Reset();  // as the video continue does
    // Longer than the three seconds for which a coin continue keeps the ball a ghost.
    harness.RunSeconds(3.5);
    Crash();
    harness.RunSeconds(1.05);
    EXPECT_TRUE(Shown("Canvas/LoseCountDown"));
    EXPECT_EQ(Text("Canvas/LoseCountDown"), "9");
}

// Skin 1 starts the ball at speed 9. A continue sets the common 8 but leaves the ability in place,
// so the two must not be taken as tied together. The 50 coins cover the default price of 10.
TEST_F(GameManagerRunTest, TheSpeedSkinRollsAtEightAfterAContinue) {
    Prefs::SetInt("Skin", 1);
    WriteScene({.startCoins = 50});
    LoadGame();
    ASSERT_EQ(player().speed, 9.0f);
    game().StartGame();
    Crash();
    harness.RunSeconds(1.0);
    game().SecondChance();
    EXPECT_EQ(player().speed, 8.0f);
    EXPECT_EQ(player().playerAbility, Abilties::Speed);
}

// A win in one of the two modes. Both cases start from a count of 2, which becomes 3 with levels
// and stays 2 in endless mode.
struct WinCase {
    const char* name;
    bool infinite;
    std::int32_t continueLevelCountAfter;
};

std::ostream& operator<<(std::ostream& out, const WinCase& win) { return out << win.name; }

class WinningTest : public LevelFixture, public ::testing::WithParamInterface<WinCase> {};

// After the win the panel stays for one second, then the cover shows for half a second, then the
// scene reloads. The waits add up to 0.95, 1.05, 1.45 and 1.55 s, one on each side of both
// changes.
TEST_P(WinningTest, AdvancesTheStoredLevelAndReloadsWithTheNextOne) {
    const WinCase win = GetParam();
    WriteScene({.infinite = win.infinite});
    Prefs::SetInt("LastLevel", 5);
    Prefs::SetInt("ContinueLevelCount", 2);
    LoadGame();
    game().StartGame();
    harness.RunFrames(1);
    const int loads = harness.engine().sceneLoadCount();
    game().PlayerWin();
    // The next level is stored at the moment of the win, ahead of the reload, because the reloaded
    // scene reads its level from this preference.
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 6);
    EXPECT_TRUE(Shown("Canvas/Win"));
    EXPECT_FALSE(Shown("Canvas/Game"));
    EXPECT_FALSE(Shown("Canvas/Banner"));
    EXPECT_EQ(configure().adWinCounter, 1);
    harness.RunSeconds(0.95);
    EXPECT_TRUE(Shown("Canvas/Win"));
    EXPECT_FALSE(Shown("Canvas/Black"));
    harness.RunSeconds(0.1);
    EXPECT_TRUE(Shown("Canvas/Black"));
    EXPECT_EQ(Prefs::GetInt("ContinueLevelCount"), win.continueLevelCountAfter);
    harness.RunSeconds(0.4);
    EXPECT_EQ(harness.engine().sceneLoadCount(), loads);
    harness.RunSeconds(0.1);
    ASSERT_EQ(harness.engine().sceneLoadCount(), loads + 1);
    harness.RunFrames(1);
    EXPECT_EQ(game().levelID, 6);
    EXPECT_EQ(Object("LevelSpawner").children()[0]->name, "Level 6(Clone)");
    EXPECT_EQ(game().levelCount, win.continueLevelCountAfter);
}

INSTANTIATE_TEST_SUITE_P(Modes, WinningTest,
                         ::testing::Values(WinCase{"Levels", false, 3}, WinCase{"Endless", true, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameManagerRunTest, TheBackKeyOpensTheQuitPanelOnlyOnTheStartScreen) {
    struct Case {
        const char* state;
        // A plain function pointer is enough, because the lambdas capture nothing and work only on
        // the manager they are given.
        void (*enter)(GameManager&);
        bool opens;
    };
    const Case cases[] = {
        {"start screen", [](GameManager&) {}, true},
        {"running", [](GameManager& g) { g.StartGame(); }, false},
        {"crash panel",
         [](GameManager& g) {
             // The same steps as the fixture's Crash apart from the trail. A lambda without
             // captures cannot call that member function.
             g.StartGame();
             g.PlayerTryToLose();
             g.gameIsRunning = false;
         },
         false},
        {"settings open", [](GameManager& g) { g.SetUIPanels(false, true, false, false, false, false); }, false},
        {"shop open", [](GameManager& g) { g.SetUIPanels(true, false, false, false, false, true); }, false},
        {"win panel",
         [](GameManager& g) {
             g.StartGame();
             g.PlayerWin();
         },
         false},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so that a panel opened by the previous one is gone.
        LoadGame();
        c.enter(game());
        // The other states wait 1.2 s, which is also short of the reload that follows a win after
        // about 1.5 s, so the key is pressed in the scene under test.
        harness.RunSeconds(c.opens ? 0.0 : 1.2);  // the crash panel is up after a second
        harness.PressKey(engine::KeyCode::Escape);
        harness.RunFrames(1);
        EXPECT_EQ(Shown("Canvas/Quit"), c.opens) << c.state;
    }
}

// The one thing each case leaves out; the switch in the test turns it into scene content, a level
// template or a stored level.
enum class Lacking { Viewpoint, Finish, StartText, Template, Ball };

struct MissingContent {
    const char* name;
    Lacking lacking;
    const char* named;  ///< what the error line names
};

std::ostream& operator<<(std::ostream& out, const MissingContent& missing) { return out << missing.name; }

class MissingContentTest : public LevelFixture, public ::testing::WithParamInterface<MissingContent> {};

// A scene without a part it needs must log a single line naming that part and then stay idle: the
// buttons can still be called, but none of them starts a run, reloads the scene or logs more.
TEST_P(MissingContentTest, IsNamedInOneErrorLineAndTheRunNeverStarts) {
    switch (GetParam().lacking) {
        case Lacking::Viewpoint:
            WriteScene({.viewpoint = false});
            break;
        case Lacking::Finish:
            // A first launch plays level 1, so rewriting that template is enough to affect the
            // load.
            WriteLevel(1, {.finish = false});
            break;
        case Lacking::StartText:
            WriteLevel(1, {.startText = false});
            break;
        case Lacking::Template:
            // The fixture writes templates 1 to 12 and maxLevel stays at 100, so level 13 is
            // looked up under its own number and not found.
            Prefs::SetInt("LastLevel", 13);
            break;
        case Lacking::Ball:
            WriteScene({.player = false});
            break;
    }
    LoadGame();
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().named), std::string::npos) << errors[0];
    for (const char* control : {"StartGame", "ShowCoinReward", "ContinueWithAd", "SecondChance", "NoThanksClick"}) {
        const engine::OperationCall click;
        engine::OperationVisitor call(control, &click);
        game().Operations(call);
        // Guards the loop itself: a name that Operations does not know would call nothing, and the
        // checks below would then pass without proving anything.
        EXPECT_TRUE(call.called()) << control;
    }
    harness.RunSeconds(1.0);
    EXPECT_FALSE(game().gameIsRunning);
    // The single load is the one made by LoadGame, so NoThanksClick must not have caused another.
    EXPECT_EQ(harness.engine().sceneLoadCount(), 1);
    EXPECT_EQ(Errors().size(), 1u);
}

// The expected strings include quotes or punctuation, so the bare word elsewhere in the error line
// does not count as a match. A missing ball is reported by the manager's field, "player", not by
// an object name.
INSTANTIATE_TEST_SUITE_P(Scenes, MissingContentTest,
                         ::testing::Values(MissingContent{"Viewpoint", Lacking::Viewpoint, "\"Viewpoint\""},
                                           MissingContent{"Finish", Lacking::Finish, "\"Finish\""},
                                           MissingContent{"StartText", Lacking::StartText, "\"Start Text\""},
                                           MissingContent{"Template", Lacking::Template, "'LevelPrefabs/Level 13'"},
                                           MissingContent{"Ball", Lacking::Ball, "lacks player;"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zen::test
