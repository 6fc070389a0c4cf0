// Against the real server of scripts/backend.sh (CTest label "backend"): what the server itself
// refuses, checked with raw REST calls, and a restart in the middle of a session.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/sdk/BackendFixture.h"

namespace zen::test {

namespace {

struct LoggedIn {
    std::string userId;
    std::string session;
};

LoggedIn RawLogin(const BackendServer& server, const std::string& id) {
    nlohmann::json answer;
    const nlohmann::json body = {{"authData", {{"social", {{"id", id}, {"access_token", server.accounts.at(id)}}}}}};
    const long status = RawRequest(server, "POST", "/users", body.dump(), "", answer);
    EXPECT_TRUE(status == 200 || status == 201) << status;
    return {answer.value("objectId", ""), answer.value("sessionToken", "")};
}

nlohmann::json Pointer(const std::string& userId) {
    return {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", userId}};
}

std::string WhereUserIs(const std::string& userId) {
    const std::string where = nlohmann::json{{"userid", Pointer(userId)}}.dump();
    char* escaped = curl_easy_escape(nullptr, where.c_str(), static_cast<int>(where.size()));
    const std::string out = "/classes/playerdata?where=" + std::string(escaped);
    curl_free(escaped);
    return out;
}

TEST(BackendServerTest, ASecondUserCanNeitherReadNorChangeNorPlantTheFirstUsersRecord) {
    ZEN_REQUIRE_BACKEND_SERVER(server);
    auto account = server->accounts.begin();
    const LoggedIn first = RawLogin(*server, (account++)->first);
    const LoggedIn second = RawLogin(*server, account->first);
    ASSERT_FALSE(first.session.empty());
    ASSERT_FALSE(second.session.empty());

    nlohmann::json answer;
    const nlohmann::json record = {{"Coins", 500}, {"userid", Pointer(first.userId)}};
    ASSERT_EQ(RawRequest(*server, "POST", "/classes/playerdata", record.dump(), first.session, answer), 201);
    const std::string id = answer["objectId"];

    EXPECT_EQ(RawRequest(*server, "GET", WhereUserIs(first.userId), "", second.session, answer), 200);
    EXPECT_EQ(answer["results"], nlohmann::json::array());
    EXPECT_EQ(RawRequest(*server, "GET", "/classes/playerdata", "", second.session, answer), 200);
    for (const auto& found : answer["results"]) EXPECT_NE(found["objectId"], id);
    EXPECT_EQ(RawRequest(*server, "GET", "/classes/playerdata/" + id, "", second.session, answer), 404);
    EXPECT_EQ(RawRequest(*server, "PUT", "/classes/playerdata/" + id, R"({"Coins": 1})", second.session, answer), 404);
    EXPECT_EQ(RawRequest(*server, "DELETE", "/classes/playerdata/" + id, "", second.session, answer), 404);
    EXPECT_EQ(RawRequest(*server, "POST", "/classes/playerdata", record.dump(), second.session, answer), 400);
    EXPECT_EQ(RawRequest(*server, "PUT", "/users/" + first.userId, R"({"displayname": "x"})", second.session, answer), 400);
    EXPECT_EQ(RawRequest(*server, "GET", "/classes/playerdata/" + id, "", "", answer), 404);
    // Nor may the owner hand the record to someone else.
    const nlohmann::json handOver = {{"userid", Pointer(second.userId)}};
    EXPECT_EQ(RawRequest(*server, "PUT", "/classes/playerdata/" + id, handOver.dump(), first.session, answer), 400);

    EXPECT_EQ(RawRequest(*server, "GET", "/classes/playerdata/" + id, "", first.session, answer), 200);
    EXPECT_EQ(answer["Coins"], 500);
}

TEST(BackendServerTest, ALoginWithATokenTheProviderDidNotIssueIsRefused) {
    ZEN_REQUIRE_BACKEND_SERVER(server);
    nlohmann::json answer;
    const nlohmann::json body = {
        {"authData", {{"social", {{"id", server->accounts.begin()->first}, {"access_token", "guessed"}}}}}};
    EXPECT_EQ(RawRequest(*server, "POST", "/users", body.dump(), "", answer), 400);
    EXPECT_FALSE(answer.contains("sessionToken"));
}

TEST(BackendServerTest, RequestsFailWhileTheServerIsDownAndTheSessionWorksOnceItIsBack) {
    ZEN_REQUIRE_BACKEND_SERVER(server);
    TempFolder data("backend");
    sdk::BackendSettings settings;
    settings.serverUrl = server->serverUrl;
    settings.applicationId = server->applicationId;
    const auto backend = sdk::Backend::Initialize(settings, data.path());
    const auto& [id, token] = *server->accounts.begin();
    const auto login = backend->LogInWithSocialAsync(id, token, std::chrono::system_clock::now());
    ASSERT_TRUE(WaitFor(login));
    ASSERT_FALSE(login.IsFaulted()) << login.Error();
    const auto query = [&] {
        return backend->Query("playerdata").WhereEqualTo("userid", backend->CurrentUser()->Pointer()).FindAsync();
    };

    const std::string script = std::string(ZEN_SOURCE_DIR) + "/scripts/backend.sh";
    ASSERT_EQ(std::system((script + " stop >/dev/null").c_str()), 0);
    const auto down = query();
    ASSERT_TRUE(WaitFor(down));
    EXPECT_TRUE(down.IsFaulted());
    EXPECT_NE(down.Error().find("Couldn't connect"), std::string::npos) << down.Error();

    ASSERT_EQ(std::system((script + " start >/dev/null").c_str()), 0);
    const auto back = query();
    ASSERT_TRUE(WaitFor(back));
    EXPECT_FALSE(back.IsFaulted()) << back.Error();
}

}  // namespace

}  // namespace zen::test
