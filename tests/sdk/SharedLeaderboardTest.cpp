// The shared leaderboard, the same against the local store and against a real server of
// scripts/backend.sh (the "BackendServer" instance, CTest label "backend"), and what the server
// refuses a second player, checked with raw REST calls.
#include <gtest/gtest.h>

#include "platform/sdk/RandomText.h"
#include "platform/sdk/SharedLeaderboard.h"
#include "tests/sdk/BackendFixture.h"

namespace zen::sdk {

// Googletest finds this by argument-dependent lookup, so it has to stand in the namespace of
// SharedLeaderboard and not in that of the tests. It makes a failed comparison of entries
// readable.
void PrintTo(const SharedLeaderboard::Entry& entry, std::ostream* out) {
    *out << entry.name << " " << entry.score << (entry.mine ? " (mine)" : "");
}

}  // namespace zen::sdk

namespace zen::test {

namespace {

using sdk::Backend;
using sdk::SharedLeaderboard;
using Entry = SharedLeaderboard::Entry;

// Runs the same tests against each kind of store, so whatever they expect must hold for both.
class SharedLeaderboardTest : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        // Fills in the settings and the accounts for the chosen store, so it has to come before
        // Initialize, which uses those settings.
        UseStore(GetParam(), settings_, accounts_);
        backend_ = Backend::Initialize(settings_, data_.path());
    }

    /// Logs in as account `n`, whose profile then shows `displayName`.
    void LogIn(int n, const std::string& displayName) {
        const auto login =
            backend_->LogInWithSocialAsync(accounts_[n].first, accounts_[n].second, std::chrono::system_clock::now());
        ASSERT_TRUE(WaitFor(login));
        ASSERT_FALSE(login.IsFaulted()) << login.Error();
        // The display name is saved on the user's profile, not handed to the board. The tests can
        // then tell whether a submitted score takes its name from there.
        sdk::BackendUser user = login.Result();
        user.Set("displayname", displayName);
        const auto save = user.SaveAsync();
        ASSERT_TRUE(WaitFor(save));
        ASSERT_FALSE(save.IsFaulted()) << save.Error();
    }
    /// Waits until nothing is under way; the board as last read.
    SharedLeaderboard::Standing Settled() {
        // Submit and Refresh only start work, so expectations must wait for this. A board that was
        // never read gives an empty standing, which looks the same as one read without scores.
        EXPECT_TRUE(RunMainLoopUntil([&] { return board_.Idle(); }));
        return board_.StandingOf(boardId_).value_or(SharedLeaderboard::Standing{});
    }

    TempFolder data_{"shared-board"};
    sdk::BackendSettings settings_;
    StoreAccounts accounts_;
    std::shared_ptr<Backend> backend_;
    // The board gets a function and not the backend itself, because the backend does not exist yet
    // when the members are built; SetUp creates it later.
    SharedLeaderboard board_{[this] { return backend_; }};
    // A board of its own, so that the scores earlier runs left on the server do not count.
    const std::string boardId_ = "board-" + sdk::RandomHex(12);
};

// Follows two accounts on one board in turn. The same client logs in as Ann, Ben and Ann again, so
// the mark for the player's own entry has to move with the login.
TEST_P(SharedLeaderboardTest, TwoPlayersSeeEachOthersBestAndTheirOwnRank) {
    EXPECT_FALSE(board_.Available()) << "nobody is logged in yet";
    // The score is dropped, not kept for later: after Ann logs in, 999 must not turn up on the
    // board.
    board_.Submit(boardId_, 999, "Nobody");
    EXPECT_TRUE(Settled().top.empty()) << "a score without a login stays local";

    LogIn(0, "Ann");
    ASSERT_TRUE(board_.Available());
    board_.Submit(boardId_, 500, "Robin");  // the profile's name wins over the services' one
    board_.Submit(boardId_, 300, "Robin");  // waits for the first, and does not beat it
    // Of 500 and 300 the better one stays, although the lower was submitted last. With nobody
    // above her, Ann's rank is 1.
    SharedLeaderboard::Standing ann = Settled();
    EXPECT_EQ(ann.top, (std::vector<Entry>{{"Ann", 500, true}}));
    EXPECT_EQ(ann.rank, 1);

    LogIn(1, "Ben");
    board_.Submit(boardId_, 700, "Robin");
    const SharedLeaderboard::Standing ben = Settled();
    EXPECT_EQ(ben.top, (std::vector<Entry>{{"Ben", 700, true}, {"Ann", 500, false}}));
    EXPECT_EQ(ben.best, 700);
    EXPECT_EQ(ben.rank, 1);

    LogIn(0, "Ann");
    board_.Refresh(boardId_);
    ann = Settled();
    // Ann's earlier 500 is found again under her account. One score, 700, is above it, so her rank
    // is 2.
    EXPECT_EQ(ann.top, (std::vector<Entry>{{"Ben", 700, false}, {"Ann", 500, true}}));
    EXPECT_EQ(ann.best, 500);
    EXPECT_EQ(ann.rank, 2);
    board_.Submit(boardId_, 800, "Robin");
    ann = Settled();
    EXPECT_EQ(ann.top, (std::vector<Entry>{{"Ann", 800, true}, {"Ben", 700, false}}))
        << "a better score replaces the player's own, no second record";
    EXPECT_EQ(ann.rank, 1);
}

// Best and rank are absent and not zero, so a display can tell a player without a score from one
// who scored 0. The board's id is new for each test, so an account that has played before still
// counts as fresh here.
TEST_P(SharedLeaderboardTest, AFreshPlayerHasNoRankUntilAScore) {
    LogIn(0, "Ann");
    board_.Refresh(boardId_);
    const SharedLeaderboard::Standing standing = Settled();
    EXPECT_TRUE(standing.top.empty());
    EXPECT_FALSE(standing.best.has_value());
    EXPECT_FALSE(standing.rank.has_value());
}

INSTANTIATE_TEST_SUITE_P(Embedded, SharedLeaderboardTest, ::testing::Values(Store::local), StoreName);
INSTANTIATE_TEST_SUITE_P(BackendServer, SharedLeaderboardTest, ::testing::Values(Store::server), StoreName);

/// The raw session of a login of account `n`.
std::string RawSession(const BackendServer& server, const std::pair<std::string, std::string>& account,
                       std::string& userId) {
    nlohmann::json answer;
    const nlohmann::json body = {{"authData", {{"social", {{"id", account.first}, {"access_token", account.second}}}}}};
    const long status = RawRequest(server, "POST", "/users", body.dump(), "", answer);
    // The server answers 201 when the login creates the user and 200 when the user already exists,
    // so repeated runs may see either.
    EXPECT_TRUE(status == 200 || status == 201) << status;
    // A missing field gives an empty text and not an exception; the tests then fail at the
    // requests that need the id or the session.
    userId = answer.value("objectId", "");
    return answer.value("sessionToken", "");
}

// Goes past the client and speaks to the server directly, so what is refused here is refused by
// the server's own rules. The second account has a valid session throughout; it is merely not the
// owner.
TEST(BackendServerSharedLeaderboardTest, ASecondPlayerReadsButCanNeitherChangeNorPlantTheFirstsScore) {
    ZEN_REQUIRE_BACKEND_SERVER(server);
    // Copied into a vector so that the accounts can be picked by index, whatever container the
    // server description uses.
    const std::vector<std::pair<std::string, std::string>> accounts(server->accounts.begin(), server->accounts.end());
    ASSERT_GE(accounts.size(), 2U);
    std::string firstId, secondId;
    const std::string first = RawSession(*server, accounts[0], firstId);
    const std::string second = RawSession(*server, accounts[1], secondId);
    const nlohmann::json owner = {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", firstId}};
    const std::string board = "board-" + sdk::RandomHex(12);
    // The score's owner is the pointer in userid. The same body is sent again below with the
    // second session and with none, so only the sender differs.
    const nlohmann::json score = {{"board", board}, {"score", 640}, {"name", "Ann"}, {"userid", owner}};

    nlohmann::json answer;
    ASSERT_EQ(RawRequest(*server, "POST", "/classes/score", score.dump(), first, answer), 201);
    const std::string id = answer.value("objectId", "");
    EXPECT_EQ(RawRequest(*server, "GET", "/classes/score/" + id, "", second, answer), 200) << "everybody reads";
    EXPECT_EQ(answer.value("score", 0), 640);

    // Any client or server error will do for the change and the deletion, so the check is for 400
    // or more and not for one exact status.
    EXPECT_GE(RawRequest(*server, "PUT", "/classes/score/" + id, R"({"score": 1})", second, answer), 400);
    EXPECT_GE(RawRequest(*server, "DELETE", "/classes/score/" + id, "", second, answer), 400);
    EXPECT_EQ(RawRequest(*server, "POST", "/classes/score", score.dump(), second, answer), 400)
        << "nor may the second plant a score in the first's name";
    EXPECT_GE(RawRequest(*server, "POST", "/classes/score", score.dump(), "", answer), 400) << "nor may nobody";
    // The owner may not change the userid field either, even with a valid session, or a score
    // could end up in the name of a player who never made it.
    const nlohmann::json handOver = {
        {"userid", {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", secondId}}}};
    EXPECT_EQ(RawRequest(*server, "PUT", "/classes/score/" + id, handOver.dump(), first, answer), 400)
        << "nor hand the score over";

    // Read once more, because an error status alone does not prove that nothing was changed. The
    // last update shows that the rules still let the owner in.
    ASSERT_EQ(RawRequest(*server, "GET", "/classes/score/" + id, "", first, answer), 200);
    EXPECT_EQ(answer.value("score", 0), 640);
    EXPECT_EQ(answer["userid"].value("objectId", ""), firstId);
    EXPECT_EQ(RawRequest(*server, "PUT", "/classes/score/" + id, R"({"score": 900})", first, answer), 200)
        << "the owner still may";
}

}  // namespace
}  // namespace zen::test
