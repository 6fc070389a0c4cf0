// The backend client's scenarios, the same against the local store and against a real server of
// scripts/backend.sh (the "BackendServer" instance, CTest label "backend").
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "tests/sdk/BackendFixture.h"

namespace zen::test {

namespace {

using sdk::Backend;
using sdk::BackendObject;
using sdk::BackendSettings;
using sdk::BackendTask;

// Each scenario runs once per store, on a fresh fixture with its own data folder and accounts. The
// helpers return values, and ASSERT_ macros need a void function, so they check with EXPECT_ and
// return something harmless on failure; the scenarios assert on that result where they can't go on
// without it.
class BackendScenarioTest : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        // When the server's scenario is skipped here, googletest leaves out the test body but
        // still calls TearDown.
        UseStore(GetParam(), settings_, accounts_);
        engine::TheLog().SetFile(data_.path() / "zentrova.log");
    }
    // The log outlives the test, while the data folder goes with the fixture just after this; the
    // log has to let go of its file first.
    void TearDown() override { engine::TheLog().SetFile({}); }

    // Every call uses the same settings and folder, so a second client finds what the first one
    // stored there. The session scenario depends on it.
    [[nodiscard]] std::shared_ptr<Backend> Start() const { return Backend::Initialize(settings_, data_.path()); }

    /// Logs in as test account `n` (0 or 1) and returns the user's id.
    std::string LogIn(Backend& backend, int n) {
        const auto login = backend.LogInWithSocialAsync(accounts_[n].first, accounts_[n].second,
                                                        std::chrono::system_clock::now());
        EXPECT_TRUE(WaitFor(login));
        EXPECT_FALSE(login.IsFaulted()) << login.Error();
        // A faulted login gives an empty id, and its result isn't touched.
        return login.IsFaulted() ? std::string() : login.Result().ObjectId();
    }

    // Needs a logged-in user, because it dereferences CurrentUser() for the owner. The save has
    // ended by the time the record is returned, so callers can use its object id to find it again.
    BackendObject NewRecord(Backend& backend, int coins, const std::vector<std::int32_t>& skins) {
        BackendObject record = backend.CreateObject("playerdata");
        record.Set("LastUnlockedLevel", 30);
        record.Set("Coins", coins);
        record.Set("Score", 1200);
        record.Set("UserBoughtBalls", skins);
        record.Set("SelectedBall", 5);
        record.Set("fbid", accounts_[0].first);
        record.Set("userid", backend.CurrentUser()->Pointer());
        const auto save = record.SaveAsync();
        EXPECT_TRUE(WaitFor(save));
        EXPECT_FALSE(save.IsFaulted()) << save.Error();
        return record;
    }

    /// The current user's records, as the profile query finds them.
    std::vector<BackendObject> Mine(Backend& backend) {
        // The answer can hold other records of the same user, so scenarios pick theirs out by id
        // with WithId and don't count on a position or a number of results.
        const auto find = backend.Query("playerdata").WhereEqualTo("userid", backend.CurrentUser()->Pointer()).FindAsync();
        EXPECT_TRUE(WaitFor(find));
        EXPECT_FALSE(find.IsFaulted()) << find.Error();
        return find.IsFaulted() ? std::vector<BackendObject>() : find.Result();
    }

    static std::optional<BackendObject> WithId(const std::vector<BackendObject>& records, const std::string& id) {
        for (const BackendObject& record : records)
            if (record.ObjectId() == id) return record;
        return std::nullopt;
    }

    TempFolder data_{"backend"};
    BackendSettings settings_;
    StoreAccounts accounts_;
};

// Follows one profile through its life: login, saving the user, creating a record, finding it,
// changing one field and finding it again. Every read goes back to the store through a query, so
// it shows what was saved and not what the local object remembers.
TEST_P(BackendScenarioTest, LoginSavesTheProfileThenCreatesFindsAndUpdatesTheRecord) {
    const auto backend = Start();
    EXPECT_FALSE(backend->CurrentUser());
    const std::string userId = LogIn(*backend, 0);
    ASSERT_FALSE(userId.empty());
    ASSERT_TRUE(backend->CurrentUser());
    EXPECT_TRUE(backend->CurrentUser()->IsAuthenticated());
    EXPECT_EQ(backend->CurrentUser()->ObjectId(), userId);

    // A copy of the current user: the fields set below and their dirty marks are checked on this
    // object, and the save clears them on it.
    sdk::BackendUser user = *backend->CurrentUser();
    user.Set("profile", std::map<std::string, std::string>{{"facebookId", accounts_[0].first}, {"name", "Ada"}});
    EXPECT_TRUE(user.IsKeyDirty("profile"));
    user.Set("displayname", "Ada");
    const auto userSave = user.SaveAsync();
    ASSERT_TRUE(WaitFor(userSave));
    EXPECT_FALSE(userSave.IsFaulted()) << userSave.Error();
    EXPECT_FALSE(user.IsKeyDirty("profile"));

    // The list repeats 2 on purpose: it must come back as {2, 5, 2}, with order and duplicates
    // kept, as a set would not do.
    BackendObject record = NewRecord(*backend, 500, {2, 5, 2});
    ASSERT_FALSE(record.ObjectId().empty());
    EXPECT_FALSE(record.IsKeyDirty("Coins"));

    // The continuation reads the record on a worker thread, as the profile routine's does.
    const auto mainThread = std::this_thread::get_id();
    const auto read = backend->Query("playerdata")
                          .WhereEqualTo("userid", user.Pointer())
                          .FindAsync()
                          .ContinueWith([&](const BackendTask<std::vector<BackendObject>>& found) {
                              EXPECT_NE(std::this_thread::get_id(), mainThread);
                              const auto mine = WithId(found.Result(), record.ObjectId());
                              // An exception in a continuation faults the task that ContinueWith
                              // returned, so this text would show up in read.Error() below.
                              if (!mine) throw sdk::BackendError("the new record was not found");
                              return std::make_tuple(mine->GetInt("LastUnlockedLevel"), mine->GetInt("Coins"),
                                                     mine->GetList("UserBoughtBalls"), mine->GetText("fbid"));
                          });
    ASSERT_TRUE(WaitFor(read));
    ASSERT_FALSE(read.IsFaulted()) << read.Error();
    EXPECT_EQ(read.Result(), std::make_tuple(30, 500, std::vector<std::int32_t>{2, 5, 2}, accounts_[0].first));

    std::optional<BackendObject> found = WithId(Mine(*backend), record.ObjectId());
    ASSERT_TRUE(found);
    // Only Coins changes. The later check that Score is still 1200 shows that an update leaves the
    // other fields alone.
    found->Set("Coins", 20);
    EXPECT_TRUE(found->IsKeyDirty("Coins"));
    const auto update = found->SaveAsync();
    ASSERT_TRUE(WaitFor(update));
    EXPECT_FALSE(update.IsFaulted()) << update.Error();
    const auto again = WithId(Mine(*backend), record.ObjectId());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetInt("Coins"), 20);
    EXPECT_EQ(again->GetInt("Score"), 1200);

    // Neither the social token nor the session ever reaches the log.
    std::ifstream log(data_.path() / "zentrova.log");
    std::stringstream text;
    text << log.rdbuf();
    // The token comes from the session file the client keeps in its data folder, which gives the
    // exact text to look for in the log.
    const std::string session = nlohmann::json::parse(data_.Read("backend/session.json"))["token"];
    EXPECT_EQ(text.str().find(accounts_[0].second), std::string::npos);
    EXPECT_EQ(text.str().find(session), std::string::npos);
}

TEST_P(BackendScenarioTest, ASecondUserNeitherFindsNorTakesOverTheFirstUsersRecord) {
    const auto backend = Start();
    const std::string first = LogIn(*backend, 0);
    const BackendObject record = NewRecord(*backend, 500, {2});
    // Taken before the next login, since that login replaces the client's current user.
    const sdk::BackendPointer firstUser = backend->CurrentUser()->Pointer();

    ASSERT_NE(LogIn(*backend, 1), first);
    const auto theirs = backend->Query("playerdata").WhereEqualTo("userid", firstUser).FindAsync();
    ASSERT_TRUE(WaitFor(theirs));
    ASSERT_FALSE(theirs.IsFaulted()) << theirs.Error();
    // Foreign records are left out without a fault, so a caller sees the same as for a user who
    // has none.
    EXPECT_TRUE(theirs.Result().empty());

    BackendObject planted = backend->CreateObject("playerdata");
    planted.Set("Coins", 999);
    planted.Set("userid", firstUser);
    // The second user is logged in while the record points at the first, so the save has to fault
    // on the ownership rule.
    const auto plant = planted.SaveAsync();
    ASSERT_TRUE(WaitFor(plant));
    EXPECT_TRUE(plant.IsFaulted());
    EXPECT_NE(plant.Error().find("must point at its own user"), std::string::npos) << plant.Error();

    // Back to the owner, since only the owner's query can show that the record still has its 500
    // coins.
    LogIn(*backend, 0);
    const auto mine = WithId(Mine(*backend), record.ObjectId());
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->GetInt("Coins"), 500);
}

TEST_P(BackendScenarioTest, ARecordMissingAFieldFaultsTheContinuationThatReadsIt) {
    const auto backend = Start();
    LogIn(*backend, 0);
    BackendObject partial = backend->CreateObject("playerdata");
    partial.Set("Coins", 7);
    partial.Set("userid", backend->CurrentUser()->Pointer());
    const auto save = partial.SaveAsync();
    ASSERT_TRUE(WaitFor(save));
    ASSERT_FALSE(save.IsFaulted()) << save.Error();

    // The record has no SelectedBall, so GetInt throws inside the continuation and the fault
    // reaches `read`. If the record weren't found, the continuation would return -1 and end
    // without a fault, and the checks below would fail.
    const auto read = backend->Query("playerdata")
                          .WhereEqualTo("userid", backend->CurrentUser()->Pointer())
                          .FindAsync()
                          .ContinueWith([id = partial.ObjectId()](const auto& found) {
                              for (const BackendObject& record : found.Result())
                                  if (record.ObjectId() == id) return record.GetInt("SelectedBall");
                              return -1;
                          });
    ASSERT_TRUE(WaitFor(read));
    EXPECT_TRUE(read.IsFaulted());
    EXPECT_NE(read.Error().find("no field SelectedBall"), std::string::npos) << read.Error();
}

TEST_P(BackendScenarioTest, TheSessionOutlivesTheRunAndNoLoginMeansNoQuery) {
    const auto before = Start();
    // The user id is made up; the query has to fault for want of a login before it could matter
    // whether such a user exists.
    const auto none = before->Query("playerdata").WhereEqualTo("userid", sdk::BackendPointer{"_User", "x"}).FindAsync();
    ASSERT_TRUE(WaitFor(none));
    EXPECT_TRUE(none.IsFaulted());
    EXPECT_EQ(none.Error(), "nobody is logged in to the backend");

    const std::string id = LogIn(*before, 0);
    const std::string recordId = NewRecord(*before, 40, {}).ObjectId();

    // A second client on the same folder stands for the next run of the game. It must have its
    // user right after Initialize, without a login, and that session must also be good enough for
    // a query.
    const auto after = Start();
    ASSERT_TRUE(after->CurrentUser());
    EXPECT_EQ(after->CurrentUser()->ObjectId(), id);
    EXPECT_TRUE(WithId(Mine(*after), recordId));
}

TEST_P(BackendScenarioTest, TasksOfAShutDownClientEndCancelled) {
    const auto backend = Start();
    const auto login = backend->LogInWithSocialAsync(accounts_[0].first, accounts_[0].second,
                                                     std::chrono::system_clock::now());
    // Called straight after the login began. The task must still complete, or the wait would run
    // out its 15 seconds, and it must count as cancelled and not as faulted.
    backend->Shutdown();
    ASSERT_TRUE(WaitFor(login));
    EXPECT_TRUE(login.IsCanceled());
    EXPECT_FALSE(login.IsFaulted());
    // A continuation added to a cancelled task still runs and is handed that task, so code that
    // follows a login has to look at IsCanceled itself.
    const auto after = login.ContinueWith([](const auto& ended) { return ended.IsCanceled(); });
    ASSERT_TRUE(WaitFor(after));
    EXPECT_TRUE(after.Result());
}

TEST_P(BackendScenarioTest, AnObjectOutlivingItsClientFaultsItsSave) {
    auto backend = Start();
    BackendObject orphan = backend->CreateObject("playerdata");
    // Drops the test's only reference to the client. The object made from it must not keep the
    // client alive, and its save has to report the loss through the task.
    backend.reset();
    orphan.Set("Coins", 1);
    const auto save = orphan.SaveAsync();
    ASSERT_TRUE(WaitFor(save));
    EXPECT_EQ(save.Error(), "the backend client is gone");
}

// A task whose end is never handed over (its engine was replaced first) must free what its
// continuations hold: the state keeping them must not keep itself alive through them.
TEST(BackendTaskTest, TheContinuationsOfATaskThatNeverEndsAreFreed) {
    // A weak pointer sees whether the number still exists without keeping it alive itself.
    std::weak_ptr<int> watch;
    {
        // Moved into the continuation below, which makes that continuation the sole owner; the
        // number can go only when the continuation is freed.
        auto held = std::make_shared<int>(1);
        watch = held;
        const auto task = BackendTask<int>::Run([] { return 1; }, [] { return false; });
        (void)task.ContinueWith([held = std::move(held)](const BackendTask<int>& ended) { return *held + ended.Result(); });
    }
    engine::MainThread::Clear();
    EXPECT_TRUE(watch.expired());
}

// The store's name ends each test's name, as in
// Embedded/BackendScenarioTest.<scenario>/LocalStore. Two instances with separate prefixes let a
// test filter pick the server's runs alone.
INSTANTIATE_TEST_SUITE_P(Embedded, BackendScenarioTest, ::testing::Values(Store::local), StoreName);
INSTANTIATE_TEST_SUITE_P(BackendServer, BackendScenarioTest, ::testing::Values(Store::server), StoreName);

}  // namespace

}  // namespace zen::test
