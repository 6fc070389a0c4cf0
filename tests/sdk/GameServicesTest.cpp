/*
 * Drives sign-in, achievements and leaderboards through a harness whose settings, clock and data
 * folder the tests control. A request is answered later, from the main loop: tests pass Record()
 * as the callback and then call Next() to run frames until the answer arrives. What has to last is
 * checked in the saved game_services.json or across an engine restart. The overlay tests add a
 * small scene and read its rows back, at the end against a leaderboard shared by several accounts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/ContentLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/sdk/Backend.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/SharedLeaderboard.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/sdk/BackendFixture.h"
#include "tests/support/BackKeyReader.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using sdk::GameServices;
using sdk::GameServicesRecord;

// The three identifiers have the form the settings check demands, CgkI, 8 characters, EAIQ, 2
// characters, and differ only in their last character.
constexpr const char* kOne = "CgkIAbCdEfGhEAIQAQ";
constexpr const char* kTwo = "CgkIAbCdEfGhEAIQAg";
constexpr const char* kBoard = "CgkIAbCdEfGhEAIQAw";

// The identifiers stand at the top level, and the gameServices entries refer to them by name.
// `extra` is inserted between members, so it has to bring its own trailing comma. The second
// achievement has no description, which is allowed and shows as an empty detail.
std::string Settings(const std::string& extra = "") {
    return std::string(R"({"firstScene": "Test", "achievement_one": ")") + kOne + R"(", "achievement_two": ")" + kTwo +
           R"(", "leaderboard_best": ")" + kBoard + R"(", )" + extra + R"("gameServices": {
        "answerDelaySeconds": 0.25, "localPlayerName": "Robin",
        "achievements": [{"name": "achievement_one", "title": "One", "description": "The first"},
                         {"name": "achievement_two", "title": "Two"}],
        "leaderboards": [{"name": "leaderboard_best", "title": "Best"}]}})";
}

/// 25 December 2026, 16:00 UTC, one hour east of it.
sdk::DeviceClock::Reading Christmas() {
    using namespace std::chrono;
    // The time is given in UTC with the offset beside it; saved dates come out as local time,
    // 17:00 with +01:00.
    return {sys_days{year{2026} / December / 25} + hours{16}, minutes{60}};
}

/// The services of a harness on fixture settings, with their answers recorded as the main loop gets them.
class GameServicesTest : public ::testing::Test {
protected:
    GameServicesTest() {
        // The clock is a process-wide hook, which is why the destructor sets it back. The settings
        // are in place before a test activates the services, which is when they are checked.
        sdk::DeviceClock::Set(Christmas);
        harness.WriteContent("settings/build.json", Settings());
    }
    ~GameServicesTest() override { sdk::DeviceClock::Set({}); }

    // Fetched from the harness at each use, so that no test keeps a reference across a restart.
    [[nodiscard]] GameServices& services() { return harness.modules().gameServices(); }
    /// Restarts the engine, as a new start of the game, and activates its services.
    void Start() {
        harness.Restart();
        // Answers from before the restart would otherwise be counted with the new ones.
        answers.clear();
        services().Activate();
    }
    // Does not append directly but posts to the main thread, so the frame noted is the one in
    // which the main loop delivers the answer. The callback holds a pointer to the fixture.
    GameServices::Done Record() {
        return [this](bool success) {
            engine::MainThread::Post([this, success] { answers.push_back({success, engine::Time::frameCount()}); });
        };
    }
    /// Runs until the next answer; its success.
    bool Next() {
        const std::size_t before = answers.size();
        EXPECT_TRUE(harness.RunUntil([&] { return answers.size() > before; }, 2.0));
        return answers.size() > before && answers.back().success;
    }
    // Takes the interactive way: the request opens the consent card and accepting answers it. The
    // assertion leaves only this helper, not the calling test.
    void SignIn() {
        services().Authenticate(false, Record());
        services().AcceptConsent();
        ASSERT_TRUE(Next());
    }
    // Decodes what is on disk, so a change that was never saved does not pass.
    [[nodiscard]] GameServicesRecord File() const {
        return GameServicesRecord::Decode(harness.ReadDataFile("game_services.json"));
    }

    struct Seen {
        bool success;
        std::uint64_t frame;
    };
    Harness harness;
    std::vector<Seen> answers;
};

TEST_F(GameServicesTest, AnAcceptedSignInAnswersOnTheSameFrameEveryRun) {
    std::vector<std::uint64_t> framesAfterAccept;
    for (int run = 0; run < 3; ++run) {
        Start();
        harness.RunFrames(10);
        services().Authenticate(false, Record());
        EXPECT_EQ(services().screen(), GameServices::Screen::Consent);
        EXPECT_EQ(services().ConsentQuestion(), "Sign in to Zentrova with Robin?");
        harness.RunFrames(5);
        // Counting from here makes the runs comparable, since the frame number at which the card
        // is accepted need not be the same.
        const std::uint64_t accepted = engine::Time::frameCount();
        services().AcceptConsent();
        EXPECT_EQ(services().screen(), GameServices::Screen::None);
        // At 60 frames a second, 14 frames are about 0.233 s, still short of the 0.25 s delay. The
        // three further frames below reach 17, past the 16 allowed at the end.
        harness.RunFrames(14);
        EXPECT_TRUE(answers.empty()) << "a quarter of a second is 15 frames; " << run;
        harness.RunFrames(3);
        ASSERT_EQ(answers.size(), 1u) << run;
        EXPECT_TRUE(answers[0].success);
        framesAfterAccept.push_back(answers[0].frame - accepted);
        EXPECT_TRUE(services().IsAuthenticated());
        EXPECT_TRUE(File().signedInBefore);
        EXPECT_EQ(File().playerName, "Robin");
        // Without this the next run would start with an account that has signed in before.
        std::filesystem::remove(harness.dataPath() / "game_services.json");
    }
    // Compares the runs with three copies of the first result, so all of them have to be equal.
    EXPECT_EQ(framesAfterAccept, std::vector<std::uint64_t>(3, framesAfterAccept[0]));
    EXPECT_LE(framesAfterAccept[0], 16u) << "the frame whose clock passes the delay, give or take the rounding";
}

TEST_F(GameServicesTest, ACancelledSignInFailsAndChangesNothing) {
    Start();
    services().Authenticate(false, Record());
    services().Authenticate(false, Record());  // while the card waits: refused
    // The refusal of the second request comes first, while the first one still waits for the card.
    // Closing the card then fails that one, which makes exactly two answers for two requests.
    EXPECT_FALSE(Next());
    services().Close();
    EXPECT_FALSE(Next());
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_FALSE(services().IsAuthenticated());
    EXPECT_FALSE(std::filesystem::exists(harness.dataPath() / "game_services.json"));
}

TEST_F(GameServicesTest, ASilentSignInWorksOnlyForAnAccountSignedInBeforeAndNotSignedOutSince) {
    Start();
    services().Authenticate(true, Record());
    EXPECT_EQ(services().screen(), GameServices::Screen::None) << "a silent sign-in asks nobody";
    EXPECT_FALSE(Next());
    // This sign-in is saved, and the next start depends on it: restarting keeps the data folder.
    SignIn();

    Start();
    EXPECT_FALSE(services().IsAuthenticated()) << "a new start begins signed out";
    services().Authenticate(true, Record());
    EXPECT_TRUE(Next());
    // Signing out has to reach the saved file too, or the silent sign-in after the next start
    // would succeed.
    services().SignOut();
    EXPECT_FALSE(services().IsAuthenticated());

    Start();
    services().Authenticate(true, Record());
    EXPECT_FALSE(Next());
}

TEST_F(GameServicesTest, ReportsNeedASignedInPlayerAndAnIdentifierTheConsoleKnows) {
    Start();
    services().ReportProgress(kOne, 100.0, Record());
    EXPECT_FALSE(Next()) << "signed out";
    services().ReportScore(10, kBoard, Record());
    EXPECT_FALSE(Next()) << "signed out";
    SignIn();
    harness.log().Clear();
    services().ReportProgress("CgkIAbCdEfGhEAIQzz", 100.0, Record());
    EXPECT_FALSE(Next());
    EXPECT_TRUE(harness.log().Contains("game services: no achievement 'CgkIAbCdEfGhEAIQzz'"));
    services().ReportScore(10, kOne, Record());
    EXPECT_FALSE(Next()) << "an achievement is no leaderboard";
    // A percentage above 100 is refused; 50 is accepted, yet unlocks nothing.
    services().ReportProgress(kTwo, 150.0, Record());
    EXPECT_FALSE(Next());
    services().ReportProgress(kTwo, 50.0, Record());
    EXPECT_TRUE(Next());
    services().ReportProgress(kOne, 100.0, Record());
    EXPECT_TRUE(Next());
    services().ReportScore(1350, kBoard, Record());
    EXPECT_TRUE(Next());

    // Of all the reports above, one unlock and one score are left in the file. The refused ones
    // and the 50 percent leave no trace.
    const GameServicesRecord file = File();
    ASSERT_EQ(file.achievements.size(), 1u) << "below 100 percent stays locked";
    EXPECT_EQ(file.achievements.at(kOne).ToRoundTrip(), "2026-12-25T17:00:00.0000000+01:00");
    ASSERT_EQ(file.leaderboards.at(kBoard).size(), 1u);
    EXPECT_EQ(file.leaderboards.at(kBoard)[0].score, 1350);
}

TEST_F(GameServicesTest, AnUnlockKeepsItsFirstDateAndALeaderboardItsBestDistinctScores) {
    using engine::DateTime;
    const DateTime day1(std::chrono::sys_days{std::chrono::year{2026} / 12 / 1}, std::chrono::minutes{0});
    const DateTime day2 = day1.AddDays(1);
    GameServicesRecord record;
    // The record is used on its own here, with no services or frames. A later unlock of the same
    // achievement does not move its date.
    record.Unlock(kOne, day1);
    record.Unlock(kOne, day2);
    EXPECT_EQ(record.achievements.at(kOne), day1);

    // The later day goes in first, so the earlier date has to win over the order of the calls. The
    // loop then adds 100 to 1200, among them 500 on the later day once more, which has to change
    // nothing.
    record.AddScore(kBoard, {500, day2});
    record.AddScore(kBoard, {500, day1});
    for (int score = 1; score <= 12; ++score) record.AddScore(kBoard, {score * 100, day2});
    const auto& scores = record.leaderboards.at(kBoard);
    // Twelve distinct scores are cut to the best ten, 1200 down to 300 in steps of 100, so index 7
    // holds 1200 - 700 = 500.
    ASSERT_EQ(scores.size(), GameServicesRecord::kScoresKept);
    EXPECT_EQ(scores.front().score, 1200);
    EXPECT_EQ(scores.back().score, 300);
    EXPECT_EQ(scores[7].score, 500);
    EXPECT_EQ(scores[7].date, day1) << "a score reached again keeps the day it was first reached";

    record.signedInBefore = true;
    record.playerName = "Robin";
    const GameServicesRecord back = GameServicesRecord::Decode(record.Encode());
    // Equal encodings would hide a value that Encode itself leaves out, so the scores are compared
    // directly as well.
    EXPECT_EQ(back.Encode(), record.Encode());
    EXPECT_EQ(back.leaderboards.at(kBoard), scores);
}

struct DamagedCase {
    const char* name;
    const char* bytes;
    const char* field;  ///< what the log line names
};

class GameServicesDamagedFileTest : public GameServicesTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(GameServicesDamagedFileTest, IsSaidInOneLineMovedAsideAtTheNextSaveAndTheDefaultsUsed) {
    // Restarts without activating, so that the damaged file is in place before the services read
    // it.
    harness.Restart();
    WritePlain(harness.dataPath() / "game_services.json", GetParam().bytes);
    harness.log().Clear();
    services().Activate();
    const std::vector<std::string> errors = harness.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("game_services.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().field), std::string::npos) << errors[0];
    EXPECT_EQ(services().PlayerName(), "Robin");
    // Several of the damaged files claim an account that signed in before; none of that may be
    // taken over.
    services().Authenticate(true, Record());
    EXPECT_FALSE(Next()) << "the damaged file's account does not count";

    // Signing in causes the save at which the damaged file is moved aside.
    SignIn();
    // The name ends in a suffix the test does not know, so the file is found by its prefix and
    // then compared byte for byte.
    std::string aside;
    for (const std::string& name : ListFolder(harness.dataPath()))
        if (name.starts_with("game_services.json.damaged-")) aside = name;
    ASSERT_FALSE(aside.empty()) << "the damaged file is kept beside the new one";
    EXPECT_EQ(harness.ReadDataFile(aside), GetParam().bytes);
    EXPECT_TRUE(File().signedInBefore);
}

// Apart from the broken JSON, each file is readable and wrong in one place the log line has to
// name. The path is dotted, with list positions counted from 0, as in leaderboards.<id>[0].score.
// NewerVersion has valid fields otherwise, so its version alone is what gets it refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameServicesDamagedFileTest,
    ::testing::Values(
        DamagedCase{"NotJson", R"({"version": 1, "account": )", "not JSON"},
        DamagedCase{"NewerVersion",
                    R"({"version": 2, "account": {"signedInBefore": true, "playerName": "Robin"}, "achievements": {},
                        "leaderboards": {}})",
                    "version: 2 is newer than this build reads (1)"},
        DamagedCase{"NoVersion", R"({"account": {"signedInBefore": true, "playerName": "Robin"}})", "version: missing"},
        DamagedCase{"AccountFlagOfTheWrongKind",
                    R"({"version": 1, "account": {"signedInBefore": "yes", "playerName": "Robin"}, "achievements": {},
                        "leaderboards": {}})",
                    "account.signedInBefore"},
        DamagedCase{"UnlockDateNotADate",
                    R"({"version": 1, "account": {"signedInBefore": true, "playerName": "Robin"},
                        "achievements": {"CgkIAbCdEfGhEAIQAQ": "yesterday"}, "leaderboards": {}})",
                    "achievements.CgkIAbCdEfGhEAIQAQ"},
        DamagedCase{"ScoreAText",
                    R"({"version": 1, "account": {"signedInBefore": true, "playerName": "Robin"}, "achievements": {},
                        "leaderboards": {"CgkIAbCdEfGhEAIQAw": [{"score": "12", "date": "2026-12-25T17:00:00.0000000+01:00"}]}})",
                    "leaderboards.CgkIAbCdEfGhEAIQAw[0].score"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

struct BadSettingsCase {
    const char* name;
    // A string of its own, not a pointer, because most cases are built at run time from
    // Settings().
    std::string settings;
    const char* message;
};

class GameServicesSettingsTest : public GameServicesTest, public ::testing::WithParamInterface<BadSettingsCase> {};

TEST_P(GameServicesSettingsTest, ABadSettingIsAContentErrorNamingTheFileAndTheField) {
    // Overwrites the fixture's good settings. No restart is needed, since activating reads the
    // file anew.
    harness.WriteContent("settings/build.json", GetParam().settings);
    try {
        services().Activate();
        FAIL() << "accepted";
    } catch (const engine::ContentError& e) {
        // The whole message is compared, so a change in wording has to be made in the cases as
        // well.
        EXPECT_EQ(std::string(e.what()), std::string("content/settings/build.json: ") + GetParam().message);
    }
}

// Changes the first occurrence only. `from` has to occur in the text: otherwise find returns npos
// and replace throws std::out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// All but the first case change one spot in valid settings. IdMissing searches for the key with
// its colon, so the achievement entry that refers to achievement_two stays and has nothing to
// point at. IdOfAnotherForm ends in one character where two are needed. In TitleMissing the index
// [1] is the second achievement.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameServicesSettingsTest,
    ::testing::Values(
        BadSettingsCase{"NoServices", R"({"firstScene": "Test"})", "gameServices: missing or not an object"},
        BadSettingsCase{"IdMissing", Replaced(Settings(), R"("achievement_two": ")", R"("achievement_2": ")"),
                        "achievement_two: missing or not a text"},
        BadSettingsCase{"IdOfAnotherForm", Replaced(Settings(), kTwo, "CgkIAbCdEfGhEAIQA"),
                        "achievement_two: 'CgkIAbCdEfGhEAIQA' is not of the form CgkI<8 characters>EAIQ<2 characters>"},
        BadSettingsCase{"SameIdTwice", Replaced(Settings(), kTwo, kOne),
                        "achievement_two: 'CgkIAbCdEfGhEAIQAQ' is the identifier of another entry too"},
        BadSettingsCase{"DelayNotANumber", Replaced(Settings(), "0.25", "\"fast\""),
                        "gameServices.answerDelaySeconds: missing or not a number from 0 to 60"},
        BadSettingsCase{"TitleMissing", Replaced(Settings(), R"("title": "Two")", R"("label": "Two")"),
                        "gameServices.achievements[1].title: missing or not a text"}),
    [](const ::testing::TestParamInfo<BadSettingsCase>& param) { return std::string(param.param.name); });

/// The overlay on a scene of its own: the three layers and the row template, as the level scene has them.
constexpr const char* kOverlayScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "GS", "components": [{"type": "GameServicesOverlay", "consent": "Canvas/GS/Consent",
     "question": "Canvas/GS/Consent/Question", "achievements": "Canvas/GS/A", "achievementSummary": "Canvas/GS/A/Summary",
     "achievementList": "Canvas/GS/A/List", "leaderboard": "Canvas/GS/L", "leaderboardList": "Canvas/GS/L/List",
     "row": "Canvas/GS/Row", "litColor": [1, 1, 0, 1], "plainColor": [0, 0, 1, 1]}],
   "children": [
     {"name": "Consent", "active": false, "children": [{"name": "Question", "components": [{"type": "Text"}]}]},
     {"name": "A", "active": false, "children": [{"name": "Summary", "components": [{"type": "Text"}]}, {"name": "List"}]},
     {"name": "L", "active": false, "children": [{"name": "List"}]},
     {"name": "Row", "active": false, "components": [{"type": "Image"}], "children": [
       {"name": "Name", "components": [{"type": "Text"}]}, {"name": "Detail", "components": [{"type": "Text"}]},
       {"name": "Value", "components": [{"type": "Text"}]}]}]}]}]})";

class GameServicesOverlayTest : public GameServicesTest {
protected:
    // One list row as a player sees it; the defaulted comparison lets whole lists be compared at
    // once.
    struct Line {
        std::string name, detail, value;
        bool lit;
        friend bool operator==(const Line&, const Line&) = default;
    };
    // Relies on the row having this child with a Text on it, as the scene's row template does.
    static std::string Text(engine::Transform& row, const char* child) {
        return row.Find(child)->gameObject().GetComponent<ui::Text>()->text;
    }
    /// The rows shown in the list at `path`.
    static std::vector<Line> Rows(const std::string& path) {
        std::vector<Line> lines;
        engine::Transform& list = engine::GameObject::Find(path)->transform();
        for (std::size_t i = 0; i < list.childCount(); ++i) {
            engine::Transform& row = list.GetChild(i);
            // Hidden rows may stay in the list, so they are skipped rather than counted.
            if (!row.gameObject().activeSelf()) continue;
            // The scene's two colours differ in red, 1 for lit and 0 for plain, so that component
            // is enough to tell them apart.
            const bool lit = row.gameObject().GetComponent<ui::Image>()->color().x == 1.0f;
            lines.push_back({Text(row, "Name"), Text(row, "Detail"), Text(row, "Value"), lit});
        }
        return lines;
    }
    // False for an object that does not exist as well as for one hidden by itself or by a parent.
    static bool Shown(const std::string& path) {
        const engine::GameObject* object = engine::GameObject::Find(path);
        return object && object->activeInHierarchy();
    }
};

TEST_F(GameServicesOverlayTest, TheScreensListEveryAchievementAndTheBestScoresWithTheirDates) {
    Start();
    harness.LoadSceneText(kOverlayScene);
    services().ShowAchievementsUI();
    // The overlay catches up with the services while frames run, so one is run before each look at
    // the screen.
    harness.RunFrames(1);
    EXPECT_FALSE(Shown("Canvas/GS/A")) << "signed out: no screen";

    services().Authenticate(false, Record());
    harness.RunFrames(1);
    ASSERT_TRUE(Shown("Canvas/GS/Consent"));
    EXPECT_EQ(engine::GameObject::Find("Canvas/GS/Consent/Question")->GetComponent<ui::Text>()->text,
              "Sign in to Zentrova with Robin?");
    harness.Click("Canvas/GS/Consent");  // a click on the card's backdrop answers nothing
    harness.RunFrames(1);
    // Accepting still works after the click on the backdrop, which shows that the question was
    // left waiting.
    services().AcceptConsent();
    ASSERT_TRUE(Next());
    EXPECT_FALSE(Shown("Canvas/GS/Consent"));
    services().ReportProgress(kTwo, 100.0, Record());
    ASSERT_TRUE(Next());
    services().ReportScore(980, kBoard, Record());
    ASSERT_TRUE(Next());
    services().ReportScore(1350, kBoard, Record());
    ASSERT_TRUE(Next());

    services().ShowAchievementsUI();
    harness.RunFrames(1);
    ASSERT_TRUE(Shown("Canvas/GS/A"));
    // Rows follow the order of the settings, not that of unlocking: One comes first although only
    // Two is unlocked.
    EXPECT_EQ(Rows("Canvas/GS/A/List"), (std::vector<Line>{{"One", "The first", "Locked", false},
                                                           {"Two", "", "Unlocked 2026-12-25", true}}));
    EXPECT_EQ(engine::GameObject::Find("Canvas/GS/A/Summary")->GetComponent<ui::Text>()->text, "1 of 2 unlocked");
    services().ReportProgress(kOne, 100.0, Record());
    ASSERT_TRUE(Next());
    harness.RunFrames(1);
    EXPECT_EQ(Rows("Canvas/GS/A/List")[0].value, "Unlocked 2026-12-25") << "an open screen follows the unlocks";

    // Stands for something beneath the overlay that also listens for the back key, and counts what
    // reaches it.
    auto& reader = engine::GameObject::Create("Reader").AddComponent<BackKeyReader>();
    harness.PressKey(engine::KeyCode::Escape);
    harness.RunFrames(1);
    EXPECT_FALSE(Shown("Canvas/GS/A"));
    EXPECT_EQ(reader.backs, 0) << "the key closed the screen and reached nobody beneath";
    services().ShowLeaderboardUI();
    harness.RunFrames(1);
    // The first row is the lit title of the board. The scores are sorted from the best down,
    // although 980 was reported before 1350.
    EXPECT_EQ(Rows("Canvas/GS/L/List"), (std::vector<Line>{{"Best", "Your best scores", "", true},
                                                           {"#1  Robin", "2026-12-25", "1350", false},
                                                           {"#2  Robin", "2026-12-25", "980", false}}));
    services().Close();
    harness.RunFrames(1);
    EXPECT_FALSE(Shown("Canvas/GS/L"));
}

/// A leaderboard shared through the local store: eleven other players' scores, 100 to 1100.
TEST_F(GameServicesOverlayTest, TheLeaderboardScreenListsEveryonesTopTenAndThePlayersRank) {
    Start();
    harness.LoadSceneText(kOverlayScene);
    // The board's backend keeps its data in the test's own folder and is handed to the leaderboard
    // through a function.
    const std::shared_ptr<sdk::Backend> backend = sdk::Backend::Initialize({}, harness.dataPath());
    const auto shared = std::make_shared<sdk::SharedLeaderboard>([backend] { return backend; });
    services().SetSharedLeaderboard(shared);
    // Submit takes no account, so whoever is logged in to the backend owns the score. Its
    // assertions leave only the lambda.
    const auto logIn = [&](const std::string& id) {
        const auto login = backend->LogInWithSocialAsync(id, "token-" + id, std::chrono::system_clock::now());
        ASSERT_TRUE(WaitFor(login));
        ASSERT_FALSE(login.IsFaulted()) << login.Error();
    };
    for (int n = 1; n <= 11; ++n) {
        logIn("other-" + std::to_string(n));
        shared->Submit(kBoard, 100 * n, "P" + std::to_string(n));
        // Each submission has to finish before the next log-in changes the account.
        ASSERT_TRUE(RunMainLoopUntil([&] { return shared->Idle(); }));
    }
    // The backend account and the game services' player are separate, and a shared score needs
    // both: "me" owns the entry, and Robin is the name shown.
    logIn("me");
    SignIn();
    // 150 beats only P1's 100, so ten players are ahead and the rank is 11, just outside the top
    // ten.
    services().ReportScore(150, kBoard, Record());
    ASSERT_TRUE(Next());
    ASSERT_TRUE(RunMainLoopUntil([&] { return shared->Idle(); }));

    services().ShowLeaderboardUI();
    ASSERT_TRUE(RunMainLoopUntil([&] { return shared->Idle(); }));
    harness.RunFrames(1);
    // The title, ten rows and the player's own rank. For n = 11 the row is "#1  P11" with 1100,
    // for n = 2 it is "#10  P2" with 200; P1 does not appear.
    std::vector<Line> expected = {{"Best", "Everyone's top 10", "", true}};
    for (int n = 11; n >= 2; --n)
        expected.push_back(
            {"#" + std::to_string(12 - n) + "  P" + std::to_string(n), "", std::to_string(100 * n), false});
    expected.push_back({"Your rank", "Best 150", "#11", false});
    EXPECT_EQ(Rows("Canvas/GS/L/List"), expected);

    // 1050 falls between P11's 1100 and P10's 1000, which makes it rank 2. The others below move
    // down by one and P2 drops out.
    services().ReportScore(1050, kBoard, Record());
    ASSERT_TRUE(Next());
    ASSERT_TRUE(RunMainLoopUntil([&] { return shared->Idle(); }));
    harness.RunFrames(1);
    const std::vector<Line> rows = Rows("Canvas/GS/L/List");
    // Still 1 + 10 + 1 rows. With the title at index 0, the index of a score row equals its rank.
    ASSERT_EQ(rows.size(), 12U) << "an open screen follows the shared board";
    // The player's own row is lit and says "You" now that it is within the top ten; the rank row
    // at the end stays.
    EXPECT_EQ(rows[2], (Line{"#2  Robin", "You", "1050", true}));
    EXPECT_EQ(rows[10], (Line{"#10  P3", "", "300", false}));
    EXPECT_EQ(rows[11], (Line{"Your rank", "Best 1050", "#2", false}));
}

}  // namespace
}  // namespace zen::test
