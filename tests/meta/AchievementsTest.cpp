// The achievement checks as the game services receive them: a signed-in local account, the
// counters in the settings store, and the unlocks the services keep in their file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game_flow/Configure.h"
#include "meta/Achievements.h"
#include "meta/GPGSIds.h"
#include "meta/GooglePlayManager.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/GameServicesRecord.h"
#include "tests/meta/SignedInRecord.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using engine::Prefs;

// The game services and the controller's achievements, without the rest of the level scene, whose
// start screen would run every check at once.
constexpr const char* kScene = R"({"objects": [
    {"name": "Configure", "components": [{"type": "Configure"}]},
    {"name": "GooglePlay", "components": [{"type": "GooglePlayManager"}]},
    {"name": "GameManager", "components": [{"type": "Achievements"}]}]})";

// Each start lays down a data folder, restarts, and loads the small scene; a test then runs a
// check and reads what reached the services' file. Several starts can share one harness because
// Start rewrites both files.
class AchievementsTest : public ::testing::Test {
protected:
    // Signing in must not depend on the network of the machine running the tests, so it is
    // declared reachable here and handed back to the machine in the destructor.
    AchievementsTest() : harness(ContentSource::Real) { sdk::Device::SetNetworkReachable(true); }
    ~AchievementsTest() override { sdk::Device::UseMachineNetwork(); }

    /// A start on a data folder holding `prefs`, signed in when `signedIn`, with `boughtSkins` skins.
    Achievements& Start(const std::string& prefs, bool signedIn = true, std::size_t boughtSkins = 0) {
        // Both files are written before the restart, so the settings and the services start from
        // this content and not from what an earlier start in the same test left behind.
        WritePlain(harness.dataPath() / "prefs.json", prefs);
        WritePlain(harness.dataPath() / "game_services.json", kSignedInBefore);
        harness.Restart();
        // The login setting has to be there before the scene loads, since GooglePlayManager signs
        // in during the start. Without it the start stays signed out.
        if (signedIn) Prefs::SetInt("GoogleLogin", 1);
        harness.LoadSceneText(kScene);
        // Gives the sign-in time to be answered; the next line confirms the outcome before a test
        // relies on it.
        harness.RunSeconds(0.5);
        EXPECT_EQ(GooglePlayManager::Instance->IsSignedIn(), signedIn);
        // Configure::instance is available only once the scene has loaded, so the skins are put in
        // afterwards. The ids are all 0 because the skin tiers go by how many there are.
        Configure::instance->playerDat.playerSkinBoughtIDs = std::vector<std::int32_t>(boughtSkins, 0);
        return *harness.Object("GameManager").GetComponent<Achievements>();
    }
    /// The table indices unlocked in the services' file, once their answers are in.
    [[nodiscard]] std::set<int> Unlocked() {
        // Unlocks are answered over later frames, so time has to pass before the file is read.
        // Reading the file, not memory, shows what the services really kept.
        harness.RunSeconds(0.5);
        const auto record = sdk::GameServicesRecord::Decode(harness.ReadDataFile("game_services.json"));
        std::set<int> indices;
        for (int i = 0; i < GPGSIds::kAchievementCount; ++i)
            if (record.achievements.contains(GPGSIds::Achievement(i))) indices.insert(i);
        return indices;
    }

    Harness harness;
};

// One row: a counter value, the check to run on it, and the full set of table indices that must
// then be unlocked.
struct TierCase {
    const char* counter;  ///< the settings key, or the bought skins when null
    std::int32_t value;
    // A pointer to a member function, so one loop can run whichever check the row names.
    void (Achievements::*check)();
    std::set<int> unlocked;
};

TEST_F(AchievementsTest, EachFamilySendsEveryTierItsCounterHasReachedAndNoneBelowTheFirst) {
    using A = Achievements;
    // The rows sit on the edges of the tiers: 999 unlocks nothing and 1000 unlocks index 0. A
    // higher tier brings the lower ones with it, so 10000 gives 0 and 1, and values past the last
    // tier add nothing more.
    const std::vector<TierCase> cases = {
        {"AchievementScore", 999, &A::ScoreAchievement, {}},
        {"AchievementScore", 1000, &A::ScoreAchievement, {0}},
        {"AchievementScore", 10000, &A::ScoreAchievement, {0, 1}},
        {"AchievementScore", 50000, &A::ScoreAchievement, {0, 1, 2}},
        {"AchievementScore", 60000, &A::ScoreAchievement, {0, 1, 2}},
        {"ContinueLevelCount", 4, &A::LevelsPlayedContinouslyAchievement, {}},
        {"ContinueLevelCount", 5, &A::LevelsPlayedContinouslyAchievement, {3}},
        {"ContinueLevelCount", 10, &A::LevelsPlayedContinouslyAchievement, {3, 4}},
        {"ContinueLevelCount", 15, &A::LevelsPlayedContinouslyAchievement, {3, 4, 5}},
        {"AchievementCoin", 49, &A::CoinAchievement, {}},
        {"AchievementCoin", 50, &A::CoinAchievement, {6}},
        {"AchievementCoin", 199, &A::CoinAchievement, {6}},
        {"AchievementCoin", 200, &A::CoinAchievement, {6, 7}},
        {"AchievementCoin", 400, &A::CoinAchievement, {6, 7, 8}},
        {nullptr, 0, &A::SkinAchievement, {}},
        {nullptr, 1, &A::SkinAchievement, {9}},
        {nullptr, 3, &A::SkinAchievement, {9, 10}},
        {nullptr, 6, &A::SkinAchievement, {9, 10, 11}},
        {"LastLevel", 24, &A::LevelAchievement, {}},
        {"LastLevel", 25, &A::LevelAchievement, {12}},
        {"LastLevel", 50, &A::LevelAchievement, {12, 13}},
        {"LastLevel", 100, &A::LevelAchievement, {12, 13, 14}},
    };
    for (const TierCase& c : cases) {
        SCOPED_TRACE(std::string(c.counter ? c.counter : "bought skins") + " " + std::to_string(c.value));
        // Builds a settings file with the one counter, such as {"AchievementScore": 999}. Skin
        // rows leave it empty, as their count goes to Start instead.
        const std::string prefs = c.counter ? "{\"" + std::string(c.counter) + "\": " + std::to_string(c.value) + "}" : "{}";
        Achievements& achievements = Start(prefs, true, c.counter ? 0 : std::size_t(c.value));
        (achievements.*c.check)();
        EXPECT_EQ(Unlocked(), c.unlocked);
    }
}

TEST_F(AchievementsTest, AWinStreakTierReachedOnceIsSentAgainAfterALoss) {
    // A streak of 10 reaches the tiers for 5 and 10, so both flags are stored while the one for 15
    // stays 0.
    Start(R"({"ContinueLevelCount": 10})").UnlockAchievementsAfterWin();
    EXPECT_EQ(Unlocked(), (std::set<int>{3, 4}));
    EXPECT_EQ(Prefs::GetInt("WinStreakFive"), 1);
    EXPECT_EQ(Prefs::GetInt("WinStreakTen"), 1);
    EXPECT_EQ(Prefs::GetInt("WinStreakFifteen"), 0);

    // A loss, and a platform that has lost the unlocks: the flags still send both tiers.
    Start(R"({"ContinueLevelCount": 0, "WinStreakFive": 1, "WinStreakTen": 1, "WinStreakFifteen": 0})")
        .LevelsPlayedContinouslyAchievement();
    // Start replaced the services' file, so these unlocks were sent anew. The counter is 0 and
    // reaches no tier, which leaves the stored flags as the only cause.
    EXPECT_EQ(Unlocked(), (std::set<int>{3, 4}));
}

// The missing counter is tested before the flags, so a set WinStreakFive is not enough to send its
// tier. The check must not create the counter key either.
TEST_F(AchievementsTest, AnAbsentCounterSkipsItsFamilyEvenWhenAStreakFlagIsSet) {
    Start(R"({"WinStreakFive": 1})").LoadAllAchievements();
    EXPECT_EQ(Unlocked(), std::set<int>{});
    EXPECT_FALSE(Prefs::HasKey("ContinueLevelCount"));
}

TEST_F(AchievementsTest, LoadAllRunsEveryFamilyAndSignedOutNothingReachesThePlatform) {
    const std::string everything =
        R"({"AchievementScore": 50000, "ContinueLevelCount": 15, "AchievementCoin": 400, "LastLevel": 100})";
    Start(everything, true, 6).LoadAllAchievements();
    std::set<int> all;
    // The expected set is built from the table size, so an achievement added to the table without
    // a check that unlocks it makes this test fail.
    for (int i = 0; i < GPGSIds::kAchievementCount; ++i) all.insert(i);
    EXPECT_EQ(Unlocked(), all);

    // The counters are the same, but signed out; the file is rewritten by Start, so the unlocks of
    // the first half cannot show up here.
    Start(everything, false, 6).LoadAllAchievements();
    EXPECT_EQ(Unlocked(), std::set<int>{});
    EXPECT_EQ(Prefs::GetInt("WinStreakFifteen"), 1) << "the flag is the game's own, kept signed in or not";
}

TEST_F(AchievementsTest, StartUpStoresTheAbsentStreakFlagsAsZeroAndKeepsThoseThere) {
    // No check is called here; loading the scene alone fills in the missing flags. The fallback of
    // -1 in the reads below tells a stored 0 from an absent key.
    Start(R"({"WinStreakTen": 1})");
    EXPECT_EQ(Prefs::GetInt("WinStreakFive", -1), 0);
    EXPECT_EQ(Prefs::GetInt("WinStreakTen", -1), 1);
    EXPECT_EQ(Prefs::GetInt("WinStreakFifteen", -1), 0);
}

}  // namespace
}  // namespace zen::test
