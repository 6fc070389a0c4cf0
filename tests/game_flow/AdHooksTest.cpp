#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"
#include "services/RemoteData.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;
using sdk::NativePopup;

class AdHooksTest : public LevelFixture {
protected:
    /// Runs until the level scene has reloaded and the new one has run its first frame.
    void UntilReloaded() {
        const int loads = harness.engine().sceneLoadCount();
        ASSERT_TRUE(harness.RunUntil([&] { return harness.engine().sceneLoadCount() > loads; }, 15.0));
        harness.RunFrames(1);
    }
    void WinAndReload() {
        game().StartGame();
        game().PlayerWin();
        UntilReloaded();
    }
    [[nodiscard]] bool OnStartScreen() { return game().canQuit && !Shown("Canvas/Black"); }
    [[nodiscard]] static bool NoticeIs(const std::string& title, const std::string& text) {
        const auto notice = NativePopup::current();
        return notice && notice->title == title && notice->text == text;
    }
};

TEST_F(AdHooksTest, TheThirdWinFromLevelThreeOpensTheNextLevelBehindAnInterstitial) {
    Prefs::SetInt("LastLevel", 3);
    LoadGame();
    for (int win = 1; win <= 2; ++win) {
        WinAndReload();
        EXPECT_TRUE(OnStartScreen()) << win;
        EXPECT_EQ(configure().adWinCounter, win);
    }
    WinAndReload();
    EXPECT_EQ(game().levelID, 6);
    EXPECT_TRUE(Shown("Canvas/Black"));
    EXPECT_FALSE(game().canQuit);
    harness.RunSeconds(0.15);
    EXPECT_TRUE(Shown("Canvas/Black"));
    harness.RunSeconds(0.1);
    EXPECT_TRUE(harness.log().Contains("Interstitial is not ready yet"));
    EXPECT_EQ(configure().adWinCounter, 0);
    EXPECT_FALSE(configure().completedAd);
    EXPECT_TRUE(OnStartScreen());
}

TEST_F(AdHooksTest, ALoadedInterstitialKeepsTheCoverUntilTheNetworkReportsIt) {
    Prefs::SetInt("LastLevel", 3);
    LoadGame();
    configure().adWinCounter = 3;
    game().ReloadScene();
    UntilReloaded();
    ads().HandleInterstitialLoaded();
    harness.RunSeconds(0.25);
    EXPECT_EQ(Prefs::GetInt("ShowAdFrequency"), 1);
    harness.RunFrames(10);
    EXPECT_TRUE(Shown("Canvas/Black"));
    EXPECT_FALSE(game().canQuit);
    ads().HandleInterstitialOpened();
    harness.RunFrames(1);
    EXPECT_TRUE(OnStartScreen());
    EXPECT_FALSE(configure().completedAd);
    ads().HandleInterstitialClosed();
    EXPECT_TRUE(configure().adShown);
}

struct RuleCase {
    const char* name;
    std::int32_t wins, losses, lastLevel;
    bool fullAds = true, interstitials = true, winAds = true, network = true;
    bool covered;
    std::int32_t winsAfter, lossesAfter;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& rule) { return out << rule.name; }

class InterstitialRuleTest : public AdHooksTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(InterstitialRuleTest, DecidesWhichSideShowsAndResetsOnlyThatCounter) {
    const RuleCase rule = GetParam();
    Prefs::SetInt("LastLevel", rule.lastLevel);
    LoadGame();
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
    EXPECT_TRUE(OnStartScreen());
    EXPECT_EQ(configure().adWinCounter, rule.winsAfter);
    EXPECT_EQ(configure().adLoseCounter, rule.lossesAfter);
}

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
    sdk::Device::SetNetworkReachable(false);
    harness.RunSeconds(0.25);
    EXPECT_TRUE(OnStartScreen());
    EXPECT_EQ(configure().adLoseCounter, 3);
    EXPECT_FALSE(NativePopup::current().has_value());
}

TEST_F(AdHooksTest, RewardedCoinsPayTheVideoPriceAndShowThePopupForThreeSeconds) {
    WriteScene({.watchAdCoins = 50, .startCoins = 7});
    LoadGame();
    ads().HandleRewardedAdLoaded();
    game().ShowCoinReward();
    EXPECT_EQ(configure().currentReward, Configure::RewardType::Coins);
    ads().HandleUserEarnedReward(50, "coins");
    EXPECT_EQ(game().coins, 57);
    EXPECT_EQ(Prefs::GetInt("AchievementCoin"), 50);
    EXPECT_EQ(PlayerData::Decode(harness.ReadDataFile("PlayerData.dat")).coins, 57);
    EXPECT_TRUE(harness.log().Contains("HandleRewardedAdClosed event received Ad Reward2"));
    EXPECT_TRUE(Shown("Canvas/Reward"));
    EXPECT_EQ(Text("Canvas/RewardText"), "50");
    EXPECT_EQ(configure().currentReward, Configure::RewardType::None);
    EXPECT_FALSE(configure().canAdReward);
    EXPECT_FALSE(configure().completedAd);
    harness.RunSeconds(2.95);
    EXPECT_TRUE(Shown("Canvas/Reward"));
    harness.RunSeconds(0.1);
    EXPECT_FALSE(Shown("Canvas/Reward"));
}

TEST_F(AdHooksTest, AVideoClosedBeforeItsRewardPaysNothing) {
    WriteScene({.watchAdCoins = 50});
    LoadGame();
    ads().HandleRewardedAdLoaded();
    game().ShowCoinReward();
    ads().HandleRewardedAdClosed();
    ASSERT_TRUE(configure().completedAd);
    game().CheckRewardedAd();
    EXPECT_EQ(game().coins, 0);
    EXPECT_EQ(configure().currentReward, Configure::RewardType::None);
    configure().SetCanAdReward(true);
    game().CheckRewardedAd();  // a reward nobody asked for
    EXPECT_EQ(game().coins, 0);
}

TEST_F(AdHooksTest, AVideoContinuePutsTheBallBackWithoutPayingAndAsksForTheBannerAgain) {
    WriteScene({.startCoins = 30});
    LoadGame();
    game().StartGame();
    Crash();
    harness.RunSeconds(2.0);
    const int loads = harness.engine().sceneLoadCount();
    ads().HandleRewardedAdLoaded();
    game().ContinueWithAd();
    EXPECT_EQ(configure().currentReward, Configure::RewardType::ContinueGame);
    EXPECT_FALSE(ads().isbanner_loaded);
    harness.RunFrames(30);
    ads().HandleUserEarnedReward(1, "continue");
    EXPECT_FALSE(Shown("Canvas/TryToLose"));
    EXPECT_TRUE(Shown("Canvas/Game"));
    EXPECT_TRUE(game().gameIsRunning);
    EXPECT_TRUE(player().ghostMode);
    EXPECT_EQ(game().coins, 30);
    EXPECT_TRUE(ads().isbanner_loaded);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    harness.RunSeconds(3.1);
    EXPECT_FALSE(player().ghostMode);
    harness.RunSeconds(9.0);
    EXPECT_EQ(harness.engine().sceneLoadCount(), loads);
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
    harness.RunSeconds(5.0);
    EXPECT_EQ(Text("Canvas/LoseCountDown"), "8");
    NativePopup::Dismiss();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    harness.RunSeconds(1.0);
    EXPECT_EQ(Text("Canvas/LoseCountDown"), "7");
}

TEST_F(AdHooksTest, AVideoContinueWithNoVideoReadyStopsTheClockBehindANotice) {
    LoadGame();
    game().StartGame();
    Crash();
    harness.RunSeconds(1.05);
    game().ContinueWithAd();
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
    NativePopup::Dismiss();
    game().StartGame();
    Crash();
    game().ContinueWithAd();
    harness.RunFrames(1);
    EXPECT_TRUE(NoticeIs("Video AD", "No Video Ad Available"));
    EXPECT_EQ(configure().currentReward, Configure::RewardType::None);
}

}  // namespace
}  // namespace zen::test
