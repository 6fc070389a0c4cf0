/*
 * Plays levels and checks the ads around them: interstitials after enough wins or losses, rewarded
 * videos that pay coins or continue a crashed level, and the banner during play. A test first
 * writes the saved values and settings it needs, loads the game, then steps the harness and looks
 * at the screen, the counters, the game clock and the log. Ads open and report their closing on a
 * later frame, so frames are run between an ad call and its check. Many waits come in pairs that
 * end just before and just after an expected change, such as 0.15 and 0.25 seconds around the end
 * of the black cover.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/sdk/NativePopup.h"
#include "services/RemoteData.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;
using sdk::NativePopup;

// The helpers with fatal assertions return void, as GoogleTest requires; a failure there leaves
// the helper, not the test that called it.
class AdHooksTest : public LevelFixture {
protected:
    /// Runs until the level scene has reloaded and the new one has run its first frame.
    void UntilReloaded() {
        // Taken after the caller has asked for the reload, so this relies on the scene being
        // loaded on a later frame. Were the count already raised here, the wait would run into its
        // 15 second limit.
        const int loads = harness.engine().sceneLoadCount();
        ASSERT_TRUE(harness.RunUntil([&] { return harness.engine().sceneLoadCount() > loads; }, 15.0));
        harness.RunFrames(1);
    }
    void WinAndReload() {
        game().StartGame();
        game().PlayerWin();
        UntilReloaded();
    }
    // Looks at the game's own state and not at the network, so it also holds while an ad covers a
    // start screen that is ready behind it.
    [[nodiscard]] bool OnStartScreen() { return game().canQuit && !Shown("Canvas/Black"); }
    [[nodiscard]] sdk::HouseAdNetwork& network() { return harness.modules().ads(); }
    [[nodiscard]] bool Covered(sdk::AdFormat format) {
        // The first half guards the pointer: with no ad covering the game the answer is false for
        // either format.
        return network().covering() && network().covering()->format() == format;
    }
    /// Runs until the covering ad may be closed, then presses its close control and runs the
    /// frame that hands the network's events to their handlers.
    void CloseWhenAllowed(double watchSeconds = 0.0) {
        // The watching time runs before the close control is tried, so it decides whether a video
        // has been seen to its end: 14 seconds of a 15 second video pay nothing, 15 pay.
        harness.RunSeconds(watchSeconds);
        ASSERT_TRUE(harness.RunUntil([&] { return network().CanClose(); }, 30.0));
        network().Close();
        harness.RunFrames(1);
    }
    /// A level scene in play that has just crashed, with a rewarded video loaded.
    void CrashWithAVideoReady() {
        LoadGame();
        game().StartGame();
        harness.RunSeconds(0.2);
        // Checked before the crash, so that a later refusal to continue cannot come from a video
        // that was still loading.
        ASSERT_TRUE(ads().isVideoAdReady());
        Crash();
        // Just over two seconds, so that the crash panel's countdown is past a step and reads 8;
        // the tests below count on from that number.
        harness.RunSeconds(2.05);
    }
    // False when no notice is up. Both strings are compared exactly, spaces included.
    [[nodiscard]] static bool NoticeIs(const std::string& title, const std::string& text) {
        const auto notice = NativePopup::current();
        return notice && notice->title == title && notice->text == text;
    }
};

TEST_F(AdHooksTest, TheThirdWinFromLevelThreeOpensTheNextLevelBehindAnInterstitial) {
    // Saved before the load, which starts the game from it; with one level gained per win, three
    // wins lead from level 3 to level 6.
    Prefs::SetInt("LastLevel", 3);
    LoadGame();
    // One and two wins stay below the three that make an interstitial due, so these reloads go to
    // the start screen with no cover.
    for (int win = 1; win <= 2; ++win) {
        WinAndReload();
        EXPECT_TRUE(OnStartScreen()) << win;
        EXPECT_EQ(configure().adWinCounter, win);
    }
    WinAndReload();
    EXPECT_EQ(game().levelID, 6);
    EXPECT_TRUE(Shown("Canvas/Black"));
    EXPECT_FALSE(game().canQuit);
    // The cover comes first and the ad follows between 0.15 and 0.25 seconds after the reload. The
    // two waits check both sides of that moment.
    harness.RunSeconds(0.15);
    EXPECT_TRUE(Shown("Canvas/Black"));
    EXPECT_EQ(network().covering(), nullptr);
    harness.RunSeconds(0.1);
    ASSERT_TRUE(Covered(sdk::AdFormat::Interstitial));
    // The saved number of interstitials shown goes up and the win counter starts again as the ad
    // opens, not when it is closed.
    EXPECT_EQ(Prefs::GetInt("ShowAdFrequency"), 1);
    EXPECT_EQ(configure().adWinCounter, 0);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(harness.log().Contains("HandleInterstitialOpened event received"));
    EXPECT_TRUE(OnStartScreen());  // behind the ad
    EXPECT_FALSE(configure().completedAd);

    // An interstitial cannot be closed at once: after 1.9 seconds more the control is still
    // locked, and the helper waits until it opens.
    harness.RunSeconds(1.9);
    EXPECT_FALSE(network().CanClose());
    CloseWhenAllowed();
    EXPECT_EQ(network().covering(), nullptr);
    EXPECT_TRUE(configure().adShown);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(harness.log().Contains("HandleInterstitialClosed event received"));
}

TEST_F(AdHooksTest, WithNoInterstitialFilledTheStartScreenFollowsTheCover) {
    // A fill rate of zero makes the ad requests fail. It is written before the load because the
    // load already requests ads.
    WriteBuildSettings({.fillRate = 0.0});
    Prefs::SetInt("LastLevel", 3);
    LoadGame();
    // Set by hand in place of three played wins; the reload that follows is what acts on the
    // counter.
    configure().adWinCounter = 3;
    game().ReloadScene();
    UntilReloaded();
    EXPECT_TRUE(Shown("Canvas/Black"));
    harness.RunSeconds(0.25);
    EXPECT_TRUE(harness.log().Contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(harness.log().Contains("Interstitial is not ready yet"));
    // With nothing shown the saved number stays at 0, yet the win counter is spent: the attempt
    // resets it, whether or not an ad was ready.
    EXPECT_EQ(Prefs::GetInt("ShowAdFrequency"), 0);
    EXPECT_EQ(configure().adWinCounter, 0);
    EXPECT_FALSE(configure().completedAd);
    EXPECT_TRUE(OnStartScreen());
}

TEST_F(AdHooksTest, AShowTheNetworkNeverAnswersEndsInTheStartScreenAfterFiveSeconds) {
    Prefs::SetInt("LastLevel", 3);
    LoadGame();
    configure().adWinCounter = 3;
    game().ReloadScene();
    UntilReloaded();
    harness.RunSeconds(0.15);
    // Another ad covers the game when the interstitial's turn comes: the network refuses the
    // show, and interstitials have no event that says so.
    ASSERT_TRUE(ads().isVideoAdReady());
    // The wait for an answer has to go on while the rewarded ad is up, so covering must not pause
    // the game in this test.
    network().SetPauseWhileCovering(false);
    ads().rewardedAd->Show();
    harness.RunSeconds(0.1);
    EXPECT_TRUE(harness.log().Contains("house ads: show refused, an ad already covers the game"));
    // The refused show falls within the 0.1 seconds above, so the five seconds end between this
    // wait and the next: at most 4.9 seconds have passed here, and at least 5.0 after the further
    // 0.2.
    harness.RunSeconds(4.8);
    EXPECT_TRUE(Shown("Canvas/Black"));
    harness.RunSeconds(0.2);
    EXPECT_TRUE(harness.log().Contains("Interstitial did not answer; going on without it"));
    EXPECT_TRUE(OnStartScreen());
    EXPECT_FALSE(configure().completedAd);
}

// One row of the interstitial rule: the state before a reload, then whether the cover appears and
// what both counters hold afterwards. The switches default to on, so a row names just the one it
// turns off. Designated initializers have to follow the order of the fields.
struct RuleCase {
    const char* name;
    std::int32_t wins, losses, lastLevel;
    bool fullAds = true, interstitials = true, winAds = true, network = true;
    bool covered;
    std::int32_t winsAfter, lossesAfter;
};

// GoogleTest prints the parameter of a failing case with this; without it the message would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const RuleCase& rule) { return out << rule.name; }

// WithParamInterface adds the parameter to a fixture that already derives from the GoogleTest base
// class; TestWithParam would bring in that base a second time.
class InterstitialRuleTest : public AdHooksTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(InterstitialRuleTest, DecidesWhichSideShowsAndResetsOnlyThatCounter) {
    const RuleCase rule = GetParam();
    Prefs::SetInt("LastLevel", rule.lastLevel);
    LoadGame();
    // The counters and switches are set after the first load, so that the reload below is the one
    // that decides on them.
    configure().adWinCounter = rule.wins;
    configure().adLoseCounter = rule.losses;
    RemoteData::isFullAdsEnabled = rule.fullAds;
    RemoteData::isAdsEnabled = rule.interstitials;
    RemoteData::isAds_WinEnabled = rule.winAds;
    sdk::Device::SetNetworkReachable(rule.network);
    game().ReloadScene();
    UntilReloaded();
    EXPECT_EQ(Shown("Canvas/Black"), rule.covered);
    harness.RunSeconds(0.25);
    // Holds for covered and uncovered rows alike: after 0.25 seconds the start screen is either in
    // plain view or ready behind the ad.
    EXPECT_TRUE(OnStartScreen());
    EXPECT_EQ(configure().adWinCounter, rule.winsAfter);
    EXPECT_EQ(configure().adLoseCounter, rule.lossesAfter);
}

// A side is due at three, from level 3 on. With both due the win side goes first and keeps the
// losses: 3 and 3 become 0 and 3. With the win side switched off the losses take the turn, leaving
// 3 and 0. When the level, a switch or the network rules the ad out, there is no cover and both
// counters stay, so the ad is still due later.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialRuleTest,
                         ::testing::Values(RuleCase{.name = "ThreeWins",
                                                    .wins = 3,
                                                    .losses = 0,
                                                    .lastLevel = 3,
                                                    .covered = true,
                                                    .winsAfter = 0,
                                                    .lossesAfter = 0},
                                           RuleCase{.name = "TwoWinsThreeLosses",
                                                    .wins = 2,
                                                    .losses = 3,
                                                    .lastLevel = 3,
                                                    .covered = true,
                                                    .winsAfter = 2,
                                                    .lossesAfter = 0},
                                           RuleCase{.name = "BothDueWinFirst",
                                                    .wins = 3,
                                                    .losses = 3,
                                                    .lastLevel = 7,
                                                    .covered = true,
                                                    .winsAfter = 0,
                                                    .lossesAfter = 3},
                                           RuleCase{.name = "BelowTheStartLevel",
                                                    .wins = 3,
                                                    .losses = 3,
                                                    .lastLevel = 2,
                                                    .covered = false,
                                                    .winsAfter = 3,
                                                    .lossesAfter = 3},
                                           RuleCase{.name = "AllAdsOff",
                                                    .wins = 3,
                                                    .losses = 3,
                                                    .lastLevel = 3,
                                                    .fullAds = false,
                                                    .covered = false,
                                                    .winsAfter = 3,
                                                    .lossesAfter = 3},
                                           RuleCase{.name = "InterstitialsOff",
                                                    .wins = 3,
                                                    .losses = 0,
                                                    .lastLevel = 3,
                                                    .interstitials = false,
                                                    .covered = false,
                                                    .winsAfter = 3,
                                                    .lossesAfter = 0},
                                           RuleCase{.name = "WinSideOff",
                                                    .wins = 3,
                                                    .losses = 3,
                                                    .lastLevel = 3,
                                                    .winAds = false,
                                                    .covered = true,
                                                    .winsAfter = 3,
                                                    .lossesAfter = 0},
                                           RuleCase{.name = "Offline",
                                                    .wins = 3,
                                                    .losses = 3,
                                                    .lastLevel = 3,
                                                    .network = false,
                                                    .covered = false,
                                                    .winsAfter = 3,
                                                    .lossesAfter = 3}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdHooksTest, LossesCountAcrossReloadsAndARestartClearsThem) {
    // Level 2 lies below the level where interstitials begin, and two losses are too few as well,
    // so no ad disturbs the count.
    Prefs::SetInt("LastLevel", 2);
    LoadGame();
    for (int loss = 1; loss <= 2; ++loss) {
        game().StartGame();
        Crash();
        harness.RunSeconds(1.5);
        game().NoThanksClick();
        UntilReloaded();
        EXPECT_EQ(configure().adLoseCounter, loss);
    }
    // The counters outlive a scene reload but are not saved: after a restart both are zero again,
    // although two losses had been counted.
    harness.Restart();
    LoadGame();
    EXPECT_EQ(configure().adLoseCounter, 0);
    EXPECT_EQ(configure().adWinCounter, 0);
}

TEST_F(AdHooksTest, GoingOfflineDuringTheCoverSkipsTheAdAndKeepsTheCount) {
    Prefs::SetInt("LastLevel", 3);
    LoadGame();
    configure().adLoseCounter = 3;
    game().ReloadScene();
    UntilReloaded();
    ASSERT_TRUE(Shown("Canvas/Black"));
    // The network is lost after the cover was chosen but before the ad's turn, so the connection
    // has to be checked again at the show. The three losses stay, unlike when an unfilled ad is
    // tried, and no notice bothers the player.
    sdk::Device::SetNetworkReachable(false);
    harness.RunSeconds(0.25);
    EXPECT_TRUE(OnStartScreen());
    EXPECT_EQ(configure().adLoseCounter, 3);
    EXPECT_FALSE(NativePopup::current().has_value());
}

TEST_F(AdHooksTest, CoinsForAVideoPayOnceWhenItWasWatchedToTheEnd) {
    WriteScene({.watchAdCoins = 50, .startCoins = 7});
    LoadGame();
    // Gives the video requested by the load time to arrive before it is asked for.
    harness.RunSeconds(0.2);
    game().ShowCoinReward();
    EXPECT_EQ(configure().currentReward, Configure::RewardType::Coins);
    harness.RunFrames(1);
    ASSERT_TRUE(Covered(sdk::AdFormat::Rewarded));
    EXPECT_EQ(network().VideoSecondsLeft(), 15);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The harness goes on counting while the game clock is at zero. Half a second is left of the
    // 15, which is rounded up to 1, and nothing is paid yet.
    harness.RunSeconds(14.5);
    EXPECT_EQ(network().VideoSecondsLeft(), 1);
    EXPECT_EQ(game().coins, 7);
    CloseWhenAllowed(0.5);
    // The 10 coins in the log are the network's own amount; the game pays what the scene sets, so
    // 7 and 50 make 57. The new total is also in the progress file at once.
    EXPECT_TRUE(harness.log().Contains("HandleRewardedAdRewarded event received for 10 coins"));
    EXPECT_EQ(game().coins, 57);
    EXPECT_EQ(Prefs::GetInt("AchievementCoin"), 50);
    EXPECT_EQ(PlayerData::Decode(harness.ReadDataFile("PlayerData.dat")).coins, 57);
    EXPECT_TRUE(harness.log().Contains("HandleRewardedAdClosed event received Ad Reward2"));
    EXPECT_TRUE(Shown("Canvas/Reward"));
    EXPECT_EQ(Text("Canvas/RewardText"), "50");
    EXPECT_EQ(configure().currentReward, Configure::RewardType::None);
    EXPECT_FALSE(configure().canAdReward);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The reward panel stays for about three seconds: it is still up after 2.9 and gone after
    // 3.05.
    harness.RunSeconds(2.9);
    EXPECT_TRUE(Shown("Canvas/Reward"));
    harness.RunSeconds(0.15);
    EXPECT_FALSE(Shown("Canvas/Reward"));

    // A late copy of the reward finds nothing to pay; the next video, requested when this one
    // closed, pays once more.
    configure().SetCanAdReward(true);
    game().CheckRewardedAd();
    EXPECT_EQ(game().coins, 57);
    ASSERT_TRUE(ads().isVideoAdReady());
    game().ShowCoinReward();
    harness.RunFrames(1);
    CloseWhenAllowed(15.0);
    // The second video adds another 50 to the 57; the extra check in between added nothing because
    // no reward was pending.
    EXPECT_EQ(game().coins, 107);
    EXPECT_EQ(harness.log().Count("HandleRewardedAdClosed event received Ad Reward2"), 2);
}

TEST_F(AdHooksTest, AVideoClosedEarlyPaysNothing) {
    WriteScene({.watchAdCoins = 50});
    LoadGame();
    harness.RunSeconds(0.2);
    game().ShowCoinReward();
    harness.RunFrames(1);
    ASSERT_TRUE(Covered(sdk::AdFormat::Rewarded));
    // One second short of the end: the close control is already open by then, but the reward has
    // not been earned.
    CloseWhenAllowed(14.0);
    EXPECT_EQ(network().covering(), nullptr);
    EXPECT_TRUE(harness.log().Contains("HandleRewardedAdClosed event received"));
    EXPECT_FALSE(harness.log().Contains("HandleRewardedAdRewarded event received"));
    EXPECT_TRUE(configure().completedAd);
    EXPECT_FALSE(configure().canAdReward);
    EXPECT_EQ(game().coins, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Runs on for a second to catch a payment that would come late.
    harness.RunSeconds(1.0);
    EXPECT_EQ(game().coins, 0);
}

TEST_F(AdHooksTest, AVideoContinuePutsTheBallBackInGhostModeWithoutPaying) {
    WriteScene({.startCoins = 30});
    CrashWithAVideoReady();
    // Taken before the continue, so that the last check can tell whether the level was reloaded at
    // any time after it.
    const int loads = harness.engine().sceneLoadCount();
    game().ContinueWithAd();
    EXPECT_EQ(configure().currentReward, Configure::RewardType::ContinueGame);
    // The banner is given up as soon as the video is asked for, and requested again when the game
    // goes on.
    EXPECT_FALSE(ads().isbanner_loaded);
    harness.RunFrames(1);
    ASSERT_TRUE(Covered(sdk::AdFormat::Rewarded));
    EXPECT_FALSE(network().BannerShown());
    harness.RunSeconds(15.0);
    EXPECT_EQ(Text("Canvas/LoseCountDown"), "8");  // the cover stops the game clock
    EXPECT_TRUE(Shown("Canvas/TryToLose"));
    CloseWhenAllowed();
    EXPECT_FALSE(Shown("Canvas/TryToLose"));
    EXPECT_TRUE(Shown("Canvas/Game"));
    EXPECT_TRUE(game().gameIsRunning);
    EXPECT_TRUE(player().ghostMode);
    EXPECT_EQ(game().coins, 30);
    EXPECT_TRUE(ads().isbanner_loaded);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The new banner needs a moment to load before it shows.
    harness.RunSeconds(0.2);
    EXPECT_TRUE(network().BannerShown());
    // Ghost mode has ended by 3.2 seconds after the video closed.
    harness.RunSeconds(3.0);
    EXPECT_FALSE(player().ghostMode);
    // More than 12 seconds have now passed since the video closed. A countdown left running from 8
    // would have run out and ended the level, so an unchanged load count shows that continuing
    // stopped it.
    harness.RunSeconds(9.0);
    EXPECT_EQ(harness.engine().sceneLoadCount(), loads);
}

TEST_F(AdHooksTest, AVideoContinueClosedEarlyLeavesTheCrashPanelCountingOn) {
    CrashWithAVideoReady();
    game().ContinueWithAd();
    harness.RunFrames(1);
    CloseWhenAllowed(3.0);
    EXPECT_TRUE(Shown("Canvas/TryToLose"));
    EXPECT_FALSE(game().gameIsRunning);
    EXPECT_FALSE(player().ghostMode);
    // The wish to continue stays set after an early close, yet it does nothing without an earned
    // reward: the panel counts on from 8 to 7.
    EXPECT_EQ(configure().currentReward, Configure::RewardType::ContinueGame);
    harness.RunSeconds(1.0);
    EXPECT_EQ(Text("Canvas/LoseCountDown"), "7");
}

TEST_F(AdHooksTest, AVideoContinueOfflineFreezesTheCountdownUntilTheNoticeIsDismissed) {
    LoadGame();
    game().StartGame();
    Crash();
    harness.RunSeconds(2.05);
    sdk::Device::SetNetworkReachable(false);
    game().ContinueWithAd();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(NoticeIs("Network", "No Internet Access"));
    // Five seconds would take the countdown from 8 to 3; it stays because the notice holds the
    // game clock at zero.
    harness.RunSeconds(5.0);
    EXPECT_EQ(Text("Canvas/LoseCountDown"), "8");
    NativePopup::Dismiss();
    harness.RunFrames(1);  // the answer arrives on the next frame, as from the plugin
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    harness.RunSeconds(1.0);
    EXPECT_EQ(Text("Canvas/LoseCountDown"), "7");
}

TEST_F(AdHooksTest, AVideoContinueWithNoVideoReadyStopsTheClockBehindANotice) {
    WriteBuildSettings({.fillRate = 0.0});
    LoadGame();
    game().StartGame();
    Crash();
    // One second of the countdown is used here and one after the notice, 2.05 in all, which is why
    // it reads 8 at the end.
    harness.RunSeconds(1.05);
    EXPECT_TRUE(harness.log().Contains("HandleRewardedAdFailedToLoad event received with message: No fill"));
    game().ContinueWithAd();
    // The text is matched exactly and has two spaces before its last word.
    EXPECT_TRUE(NoticeIs("Network", "No VideoAd  Available"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown("Canvas/TryToLose"));
    NativePopup::Dismiss();
    harness.RunSeconds(1.0);
    EXPECT_EQ(Text("Canvas/LoseCountDown"), "8");
}

TEST_F(AdHooksTest, WithAdsSwitchedOffTheVideoControlsAnswerThatNoVideoIsAvailable) {
    LoadGame();
    RemoteData::isFullAdsEnabled = false;
    game().ShowCoinReward();
    EXPECT_TRUE(NoticeIs("Video AD", "No Video Ad Available"));
    EXPECT_EQ(configure().currentReward, Configure::RewardType::None);
    // Both notices carry the same words, so the first is dismissed before the second is asked for;
    // otherwise the old one could satisfy the last check.
    NativePopup::Dismiss();
    game().StartGame();
    Crash();
    game().ContinueWithAd();
    harness.RunFrames(1);
    EXPECT_TRUE(NoticeIs("Video AD", "No Video Ad Available"));
    EXPECT_EQ(configure().currentReward, Configure::RewardType::None);
}

TEST_F(AdHooksTest, TheBannerShowsWhileALevelIsPlayedAndGoesAtTheWin) {
    LoadGame();
    EXPECT_FALSE(network().BannerShown());
    game().StartGame();
    // The flag goes up with the request, before the banner has loaded, so it does not tell whether
    // a banner is on screen; a repeated request logs it as True.
    EXPECT_TRUE(ads().isbanner_loaded);
    ads().RequestBanner();
    EXPECT_TRUE(harness.log().Contains("RequestBanner - True"));
    harness.RunSeconds(0.05);
    EXPECT_FALSE(network().BannerShown());  // still loading
    harness.RunSeconds(0.1);
    EXPECT_TRUE(network().BannerShown());
    EXPECT_TRUE(harness.log().Contains("HandleAdLoaded event received"));
    // The banner goes within the call itself, with no frame run before the check.
    game().PlayerWin();
    EXPECT_FALSE(network().BannerShown());
    EXPECT_FALSE(ads().isbanner_loaded);
}

TEST_F(AdHooksTest, EventsOfAReplacedVideoStillArriveAndPayNothingTwice) {
    // A slow load leaves time to replace the first video before it arrives. The first is requested
    // at the load and arrives after 1.0 seconds, the second is requested at 0.5 and arrives at
    // 1.5.
    WriteBuildSettings({.loadDelaySeconds = 1.0});
    WriteScene({.watchAdCoins = 50});
    LoadGame();
    harness.RunSeconds(0.5);
    // Holding the pointer keeps the first video alive after the controller has let go of it, so
    // that it can be shown further down.
    const std::shared_ptr<sdk::HouseAd> first = ads().rewardedAd;
    ads().RequestRewardBasedVideo();  // not loaded yet: dropped for a new one
    ASSERT_NE(ads().rewardedAd, first);
    harness.RunSeconds(0.55);
    EXPECT_EQ(harness.log().Count("HandleRewardedAdLoaded event received"), 1);
    // This flag is raised by the event of either video, while isVideoAdReady asks the current one.
    // At 1.05 seconds they therefore differ.
    EXPECT_TRUE(configure().rewAdsLoaded);
    EXPECT_FALSE(ads().isVideoAdReady());  // the current one is still loading
    harness.RunSeconds(0.5);
    EXPECT_EQ(harness.log().Count("HandleRewardedAdLoaded event received"), 2);
    ASSERT_TRUE(ads().isVideoAdReady());
    game().ShowCoinReward();
    harness.RunFrames(1);
    ASSERT_EQ(network().covering(), ads().rewardedAd.get());
    first->Show();  // the dropped video may not show over the current one
    harness.RunFrames(1);
    EXPECT_TRUE(harness.log().Contains("HandleRewardedAdFailedToShow event received with message: Ad already showing"));
    CloseWhenAllowed(15.0);
    // The refused show of the first video reports its failure without disturbing the pending
    // reward, which is paid once when the current video ends.
    EXPECT_EQ(game().coins, 50);
    EXPECT_EQ(harness.log().Count("HandleRewardedAdRewarded event received"), 1);
}

TEST_F(AdHooksTest, TheAdsOfAControllerThatIsGoneAnswerNobody) {
    // With a load of one second the banner is still on its way when the scene reloads, so its
    // event would come after its controller is gone.
    WriteBuildSettings({.loadDelaySeconds = 1.0});
    LoadGame();
    game().StartGame();
    // A weak pointer, so that the test does not itself keep the banner alive; it may be freed or
    // merely marked as destroyed.
    const std::weak_ptr<sdk::HouseAd> banner = ads().bannerView;
    game().ReloadScene();
    UntilReloaded();
    harness.RunSeconds(1.5);
    EXPECT_TRUE(banner.expired() || banner.lock()->destroyed());
    EXPECT_FALSE(network().BannerShown());
    EXPECT_FALSE(harness.log().Contains("HandleAdLoaded event received"));
    // The new controller's own video did load.
    EXPECT_EQ(harness.log().Count("HandleRewardedAdLoaded event received"), 1);
}

TEST_F(AdHooksTest, FamilySafeRequestsCarryTheContentRating) {
    for (const bool family : {true, false}) {
        RemoteData::isFamily_Enabled = family;
        // Needs no loaded game: the request is built from the remote switches alone. With the
        // family switch on it carries the rating PG, and with it off the entry is absent, not
        // empty.
        const sdk::AdRequest request = GoogleMediationController::CreateAdRequest();
        EXPECT_EQ(request.testDevices, std::vector<std::string>{"SIMULATOR"});
        EXPECT_EQ(request.keywords, std::vector<std::string>{"Zentrova"});
        const auto rating = request.extras.find("max_ad_content_rating");
        EXPECT_EQ(rating == request.extras.end() ? "" : rating->second, family ? "PG" : "") << family;
    }
    LoadGame();
    // The loop ends with the switch off, so the video requested by this load has no extras.
    EXPECT_EQ(ads().rewardedAd->request().extras.size(), 0u);
}

TEST_F(AdHooksTest, EachInterstitialShownCountsOnceOnTheDevice) {
    Prefs::SetInt("LastLevel", 4);
    // A number saved earlier is carried on, from 6 to 7, and an ad due to losses counts in it just
    // as one due to wins does.
    Prefs::SetInt("ShowAdFrequency", 6);
    LoadGame();
    configure().adLoseCounter = 3;
    game().ReloadScene();
    UntilReloaded();
    harness.RunSeconds(0.25);
    ASSERT_TRUE(Covered(sdk::AdFormat::Interstitial));
    EXPECT_EQ(Prefs::GetInt("ShowAdFrequency"), 7);
    EXPECT_EQ(configure().adLoseCounter, 0);
    // Compared as a difference, since interstitials were already loaded before this point. The new
    // one loads while the first still covers the game and the game clock stands still.
    const int loaded = harness.log().Count("HandleInterstitialLoaded event received");
    ads().RequestInterstitial();  // opened already: a new one loads
    harness.RunSeconds(0.2);
    EXPECT_EQ(harness.log().Count("HandleInterstitialLoaded event received"), loaded + 1);
}

}  // namespace
}  // namespace zen::test
