/*
 * Runs the service start-up in a scene and checks what it does with remote values. A test writes
 * its settings and remote_config.json, starts the scene and runs past the fetch's latency; the
 * fetched values, or else the defaults, then land in RemoteData's static fields and in a summary
 * text. Because those fields outlive a scene and a harness restart, tests that start several times
 * reset them or rely on the leftovers deliberately. Further tests cover failed dependencies,
 * values kept on disk between runs, damaged files and the analytics sent at start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Device.h"
#include "services/GoogleMediationController.h"
#include "services/RemoteData.h"
#include "tests/services/StartUpFixture.h"

namespace zen::test {
namespace {

using GameAnalyticsStartUpTest = StartUpFixture;

TEST_F(GameAnalyticsStartUpTest, FirstStartWithNoRemoteValuesAppliesTheServiceDefaultsWhenTheFetchEnds) {
    StartScene();
    engine::Time::SetTimeScale(0.0f);  // the fetch's latency counts in the unscaled clock
    // Stops two frames short of the latency. The win counter still has its initial 3 there, which
    // differs from the service default of 2, so the change marks the moment of applying.
    harness.RunSeconds(kLatency - 2 * Harness::kFrameTime);
    EXPECT_EQ(RemoteData::adsWinCounter, 3);
    EXPECT_EQ(info(), "not set");

    // Three frames carry the clock across the end of the latency.
    harness.RunFrames(3);
    EXPECT_EQ(RemoteData::adsWinCounter, 2);
    EXPECT_EQ(RemoteData::adsFailCounter, 3);
    EXPECT_EQ(RemoteData::adsStartlevel, 3);
    EXPECT_TRUE(RemoteData::isFullAdsEnabled && RemoteData::isAdsEnabled && RemoteData::isAds_WinEnabled &&
                RemoteData::isAds_FailEnabled && RemoteData::isBannerAds_Enabled && RemoteData::isFamily_Enabled);
    EXPECT_EQ(info(), kDefaultSummary);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(harness.log().lines().empty()) << harness.log().lines().front().text;
}

TEST_F(GameAnalyticsStartUpTest, RemoteValuesAreReadAsTheirTextsCutTowardZero) {
    // Mixes JSON booleans and numbers with texts, odd case and surrounding spaces; each is read
    // through its text. Fractions lose their digits toward zero: "2.7" becomes 2 and "-7.9"
    // becomes -7, where rounding down would give -8.
    WriteRemoteValues(R"({"All_ADS": " FALSE ", "AdsLive": "True", "Ads_At_LevelWin": false, "Ads_At_LevelFail": "tRuE",
        "Ads_Showbanner": "false", "theme_family": "false",
        "Ad_LevelWin_Counter": "-1", "Ad_LevelFail_Counter": 11, "Ad_StartLevel": "2.7", "Test": "-7.9"})");
    StartScene();
    RunPastFetch();
    EXPECT_FALSE(RemoteData::isFullAdsEnabled);
    EXPECT_TRUE(RemoteData::isAdsEnabled);
    EXPECT_FALSE(RemoteData::isAds_WinEnabled);
    EXPECT_TRUE(RemoteData::isAds_FailEnabled);
    EXPECT_FALSE(RemoteData::isBannerAds_Enabled);
    EXPECT_FALSE(RemoteData::isFamily_Enabled);
    EXPECT_EQ(RemoteData::adsWinCounter, -1);
    EXPECT_EQ(RemoteData::adsFailCounter, 11);
    EXPECT_EQ(RemoteData::adsStartlevel, 2);
    // The labels do not follow the keys: "ALL" shows isAdsEnabled, set by AdsLive, while "Full"
    // shows isFullAdsEnabled, set by All_ADS. The value of Test is visible only in this text.
    EXPECT_EQ(info(),
              "ALL - True \nFAIL - True \nWIN - False \nFail Count - 11 \nWin Count - -1 \nStart Level - 2 \nTest - -7"
              "\nFull - False \nBanner - False");
}

TEST_F(GameAnalyticsStartUpTest, AParseFailureEndsTheApplyingAtThatKey) {
    // The fourth flag is the digit 1: the first three are applied, the rest keep their values.
    WriteRemoteValues(R"({"All_ADS": "false", "AdsLive": "false", "Ads_At_LevelWin": "false", "Ads_At_LevelFail": "1",
        "Ads_Showbanner": "false", "Ad_LevelWin_Counter": "9", "Ad_StartLevel": "1"})");
    // The file has no theme_family, whose default is true. Still finding false afterwards shows
    // that defaults are not filled in behind the failing key either.
    RemoteData::isFamily_Enabled = false;  // applied by an earlier run
    StartScene();
    RunPastFetch();
    EXPECT_FALSE(RemoteData::isFullAdsEnabled);
    EXPECT_FALSE(RemoteData::isAdsEnabled);
    EXPECT_FALSE(RemoteData::isAds_WinEnabled);
    EXPECT_TRUE(RemoteData::isAds_FailEnabled);
    EXPECT_TRUE(RemoteData::isBannerAds_Enabled);
    EXPECT_FALSE(RemoteData::isFamily_Enabled);
    // Neither the file's 9 nor the default 2: the counter was not touched after the failure.
    EXPECT_EQ(RemoteData::adsWinCounter, 3);
    EXPECT_EQ(RemoteData::adsStartlevel, 3);
    EXPECT_EQ(info(), "not set");  // no summary after a parse failure
    EXPECT_EQ(harness.log().Count("Remote value \"Ads_At_LevelFail\" is not a boolean: \"1\""), 1);
    // A value that does not parse gets its log line, but it is not logged as an error.
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(GameAnalyticsStartUpTest, ATestValueThatDoesNotParseLeavesTheAppliedValuesAndNoSummary) {
    // Test is read after the counters, so the 4 is already applied when "seven" fails; what is
    // lost is the summary.
    WriteRemoteValues(R"({"Ad_LevelWin_Counter": "4", "Test": "seven"})");
    StartScene();
    RunPastFetch();
    EXPECT_EQ(RemoteData::adsWinCounter, 4);
    EXPECT_EQ(info(), "not set");
    EXPECT_EQ(harness.log().Count("Remote value \"Test\" is not a number: \"seven\""), 1);
}

TEST_F(GameAnalyticsStartUpTest, AppliedValuesAskTheAdControllerForARewardedVideoUnlessAValueFailed) {
    const struct {
        const char* values;
        bool requested;
    } cases[] = {
        {R"({"All_ADS": "true"})", true},
        {R"({"All_ADS": "true", "Ad_StartLevel": "three"})", false},  // applying ends before the request
    };
    // The house ads fill each request after 0.1 seconds, so whether a video is ready later depends
    // on whether one was requested.
    WriteBuildSettings(R"("adAppId": "ca-app-pub-1234567890123456~1234567890",
        "adBannerId": "ca-app-pub-1234567890123456/1111111111",
        "adInterstitialId": "ca-app-pub-1234567890123456/2222222222",
        "adRewardedVideoId": "ca-app-pub-1234567890123456/3333333333",
        "houseAds": {"loadDelaySeconds": 0.1, "fillRate": 1, "videoSeconds": 15, "rewardAmount": 10,
                     "rewardType": "coins"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        RemoteData::isFullAdsEnabled = false;  // so the controller asks for nothing as it wakes
        WriteRemoteValues(c.values);
        // The ad controller has to be in the same scene as the service start-up, so that it is
        // there to be asked when the values are applied.
        harness.LoadSceneText(R"({"objects": [{"name": "Ads", "components": [{"type": "GoogleMediationController"}]},
            {"name": "Services", "components": [{"type": "GameAnalytics"}]}]})");
        harness.RunFrames(1);
        RunPastFetch();
        // Holds in both cases, since All_ADS is applied before Ad_StartLevel fails. The flag alone
        // therefore does not bring the video; the request at the end of applying does.
        ASSERT_TRUE(RemoteData::isFullAdsEnabled);
        harness.RunSeconds(0.5);  // the house network's load delay
        ASSERT_TRUE(GoogleMediationController::Instance);
        EXPECT_EQ(GoogleMediationController::Instance->isVideoAdReady(), c.requested);
    }
}

TEST_F(GameAnalyticsStartUpTest, ForcedDependencyFailureLogsTheStatusAndLeavesEverythingAsItWas) {
    WriteBuildSettings(R"("serviceDependencies": "Missing")");
    WriteRemoteValues(R"({"Ad_LevelWin_Counter": "7"})");
    StartScene();
    // Twice the latency would be enough for a fetch to end and apply the planted 7, had one been
    // started.
    harness.RunSeconds(2 * kLatency);
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{"Could not resolve all Firebase dependencies: Missing"});
    EXPECT_EQ(RemoteData::adsWinCounter, 3);
    EXPECT_EQ(info(), "not set");
    // The file of kept values is written when a fetch is activated, so its absence shows that none
    // was.
    EXPECT_FALSE(std::filesystem::exists(harness.dataPath() / "remote_config_active.json"));
    // Buffered events would not show on disk yet; after the flush a missing file means that
    // nothing was sent.
    sdk::Analytics::Flush();  // and no analytics set-up
    EXPECT_FALSE(std::filesystem::exists(harness.dataPath() / "analytics.jsonl"));
}

TEST_F(GameAnalyticsStartUpTest, BadDependencySettingIsBadContentNamingTheFileAndTheField) {
    WriteBuildSettings(R"("serviceDependencies": "Broken")");
    StartScene();
    // An unknown status stops the content as an error of the engine and is not treated as one of
    // the four known ones.
    ASSERT_TRUE(harness.engine().contentError().has_value());
    EXPECT_EQ(*harness.engine().contentError(),
              "content/settings/build.json: \"serviceDependencies\" must be one of Available, Missing, Disabled, "
              "Outdated");
}

TEST_F(GameAnalyticsStartUpTest, ActivatedValuesAreKeptAndAnsweredByTheNextRunWhoseFetchFails) {
    WriteRemoteValues(R"({"Ad_LevelWin_Counter": "5", "AdsLive": "false"})");
    StartScene();
    RunPastFetch();
    // The second half means something only if the first run really activated the 5.
    ASSERT_EQ(RemoteData::adsWinCounter, 5);

    std::filesystem::remove(harness.dataPath() / "remote_config.json");
    // The restart happens within one process, so the static fields would still hold the first
    // run's values and the 5 could not be traced to the kept file.
    ResetRemoteData();
    harness.Restart();
    // Set after the restart and before the scene starts its fetch.
    sdk::Device::SetNetworkReachable(false);  // the fetch fails; the kept values answer
    StartScene();
    RunPastFetch();
    EXPECT_EQ(RemoteData::adsWinCounter, 5);
    EXPECT_FALSE(RemoteData::isAdsEnabled);
    EXPECT_EQ(RemoteData::adsFailCounter, 3);  // no remote value: the default
    EXPECT_TRUE(harness.log().lines().empty());
}

TEST_F(GameAnalyticsStartUpTest, AFetchOfNoValuesReplacesTheKeptOnes) {
    WriteRemoteValues(R"({"Ad_LevelWin_Counter": "5"})");
    StartScene();
    RunPastFetch();
    // An empty object is a successful fetch, unlike a failed one, after which the kept values go
    // on answering. The win counter falls from 5 to the default 2.
    WriteRemoteValues("{}");
    StartScene();
    RunPastFetch();
    EXPECT_EQ(RemoteData::adsWinCounter, 2);
}

TEST_F(GameAnalyticsStartUpTest, BadRemoteFilesFailTheFetchWithOneLineAndTheGameGoesOn) {
    // The first text is 15 bytes long and breaks off inside a word, so the error is at byte 16,
    // just past its end. In the third, AdsLive is valid but the list beside it rejects the file as
    // a whole.
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"{\"AdsLive\": fal", "Remote configuration fetch from remote_config.json failed: not JSON (byte 16)"},
        {"[\"AdsLive\"]", "Remote configuration fetch from remote_config.json failed: not a JSON object"},
        {R"({"AdsLive": "false", "Ad_StartLevel": [1]})",
         "Remote configuration fetch from remote_config.json failed: \"Ad_StartLevel\" is not a text, number or "
         "boolean"},
        {R"({"AdsLive": null})",
         "Remote configuration fetch from remote_config.json failed: \"AdsLive\" is not a text, number or boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        harness.log().Clear();
        // Puts back the initial values, so that the 2 and the summary found below were applied in
        // this round and not left by the one before.
        ResetRemoteData();
        WriteRemoteValues(c.file);
        StartScene();
        RunPastFetch();
        EXPECT_EQ(harness.Errors(), std::vector<std::string>{c.line});
        EXPECT_TRUE(RemoteData::isAdsEnabled);    // nothing of the file is taken
        EXPECT_EQ(RemoteData::adsWinCounter, 2);  // the defaults answer
        EXPECT_EQ(info(), kDefaultSummary);
    }
}

TEST_F(GameAnalyticsStartUpTest, ADamagedKeptFileIsSaidOnceAndTheDefaultsHold) {
    // The text ends after 24 bytes where a value should follow, hence byte 25 in the message.
    WritePlain(harness.dataPath() / "remote_config_active.json", "{\"Ad_LevelWin_Counter\": ");
    // With no network the fetch cannot replace the damaged file's values. The failed fetch adds no
    // error of its own, so the list below has a single entry.
    sdk::Device::SetNetworkReachable(false);
    StartScene();
    RunPastFetch();
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{"Remote configuration: remote_config_active.json is unusable "
                                                         "(not JSON (byte 25)); the defaults hold until a fetch "
                                                         "brings values"});
    EXPECT_EQ(RemoteData::adsWinCounter, 2);
}

TEST_F(GameAnalyticsStartUpTest, ASceneLeftBeforeTheFetchEndsTakesNothingFromIt) {
    WriteRemoteValues(R"({"Ad_LevelWin_Counter": "6"})");
    StartScene();
    // Loading another scene removes the component that started the fetch while the answer is still
    // pending. The initial 3 shows that neither the file's 6 nor the default 2 was applied
    // afterwards.
    harness.LoadSceneText(R"({"objects": [{"name": "Elsewhere"}]})");
    RunPastFetch();
    EXPECT_EQ(RemoteData::adsWinCounter, 3);
}

TEST_F(GameAnalyticsStartUpTest, StartUpSetsTheCurrentLevelPropertyAndSendsTenLevelsOnlyFromTen) {
    std::size_t seen = 0;  // what earlier rounds left in the file
    // 0 stands for a key that was not stored, 9 is the last level without the event and 10 the
    // first with it. The rounds share Prefs, so the 0 has to come first.
    for (const int level : {0, 9, 10}) {
        SCOPED_TRACE(level);
        if (level) engine::Prefs::SetInt("CurrentUnlockedLevel", level);
        StartScene();
        EXPECT_TRUE(sdk::Analytics::collectionEnabled());
        sdk::Analytics::Flush();
        const std::string all = harness.ReadDataFile("analytics.jsonl");
        // The file is appended to, so cutting off its earlier length leaves this round's text;
        // otherwise an older line could satisfy the search.
        const std::string lines = all.substr(seen);
        seen = all.size();
        EXPECT_NE(lines.find(R"("user_property":"Current_Level","value":")" + std::to_string(level) + "\""),
                  std::string::npos)
            << lines;
        // Compares two truths, so the event must be present at 10 and must be absent at 0 and 9.
        EXPECT_EQ(lines.find("Completed_10_Levels") != std::string::npos, level >= 10) << lines;
    }
}

}  // namespace
}  // namespace zen::test
