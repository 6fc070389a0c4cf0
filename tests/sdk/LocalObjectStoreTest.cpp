// The local store's files: kept across runs, private to the player, and a damaged one set aside.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/engine/Log.h"
#include "tests/sdk/BackendFixture.h"

namespace zen::test {

namespace {

using sdk::Backend;

// The two files are damaged in different ways: the store's JSON breaks off in the middle, while
// the session is valid JSON but a list where an object is expected. Neither may stop the backend
// from starting, and it then has no user.
TEST(LocalObjectStoreTest, ItsFolderIsThePlayersAloneAndADamagedFileIsSetAsideWithOneLine) {
    TempFolder data("backend");
    data.Write("backend/store.json", "{\"users\": ");
    data.Write("backend/session.json", "[1]");
    engine::LogCapture log;
    const auto backend = Backend::Initialize({}, data.path());
    EXPECT_EQ(log.Count("backend store file"), 1);
    EXPECT_EQ(log.Count("is damaged"), 2);
    EXPECT_FALSE(backend->CurrentUser());
    EXPECT_FALSE(std::filesystem::exists(data.path() / "backend/store.json"));

    struct stat folder {};
    ASSERT_EQ(::stat((data.path() / "backend").c_str(), &folder), 0);
    // The mask drops the file type bits, leaving the permissions. The folder already existed
    // before Initialize, so the mode must hold for an existing folder too.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    const auto login = backend->LogInWithSocialAsync("local-player", "token", std::chrono::system_clock::now());
    ASSERT_TRUE(WaitFor(login));
    EXPECT_FALSE(login.IsFaulted()) << login.Error();
    // The login writes a new store file under the old name. The damaged ones stay beside it under
    // names of their own, so nothing is overwritten.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "backend/store.json"));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path() / "backend"))
        aside += entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(aside, 2);
}

// A kept session is taken at its word on start, so there is a current user. The token is checked
// only when a query uses it, and then the query faults.
TEST(LocalObjectStoreTest, ASessionTheStoreNeverIssuedIsRefused) {
    TempFolder data("backend");
    data.Write("backend/session.json", R"({"store": "local", "userId": "someone", "token": "r:guessed"})");
    const auto backend = Backend::Initialize({}, data.path());
    ASSERT_TRUE(backend->CurrentUser());
    const auto find = backend->Query("playerdata").WhereEqualTo("userid", backend->CurrentUser()->Pointer()).FindAsync();
    ASSERT_TRUE(WaitFor(find));
    EXPECT_EQ(find.Error(), "Invalid session token");
}

}  // namespace

}  // namespace zen::test
