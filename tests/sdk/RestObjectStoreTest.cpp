// The REST client's refusals and failures, against loopback servers that answer wrongly or not at all.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/engine/Log.h"
#include "tests/sdk/BackendFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace zen::test {

namespace {

using sdk::Backend;
using sdk::BackendSettings;

// The session is kept in the data folder, so a folder reused between clients carries a login over.
// The timeout is in seconds and may be a fraction.
std::shared_ptr<Backend> Client(const std::string& url, const TempFolder& data, double timeout = 5.0) {
    BackendSettings settings;
    settings.serverUrl = url;
    settings.timeoutSeconds = timeout;
    return Backend::Initialize(settings, data.path());
}

/// The error a login against `url` faults with.
std::string LoginError(Backend& backend) {
    // Also checks that a failed login leaves no current user. EXPECT is used throughout because
    // ASSERT needs a function that returns nothing, and this one returns the error.
    const auto login = backend.LogInWithSocialAsync("someone", "secret-token", std::chrono::system_clock::now());
    EXPECT_TRUE(WaitFor(login));
    EXPECT_TRUE(login.IsFaulted());
    EXPECT_FALSE(backend.CurrentUser());
    return login.Error();
}

TEST(RestObjectStoreTest, AnAddressThatIsNeitherHttpsNorLoopbackIsRefusedWithOneLine) {
    TempFolder data("backend");
    struct Case {
        std::string url;
        bool refused;
    };
    for (const Case& c : {Case{"http://game.invalid/parse/", true}, Case{"http://10.0.0.1:1337/parse", true},
                          Case{"ftp://127.0.0.1/parse", true}, Case{"not an address", true},
                          Case{"http://127.0.0.1:9/parse", false}, Case{"http://localhost:9/parse", false},
                          Case{"http://[::1]:9/parse", false}, Case{"https://game.invalid/parse/", false}}) {
        engine::LogCapture log;
        const auto backend = Client(c.url, data, 0.5);
        // The sum over both wordings must be exactly one, so a refusal logged twice or under both
        // wordings fails as well.
        EXPECT_EQ(log.Count("refused") + log.Count("not a web address"), c.refused ? 1 : 0) << c.url;
        // Accepted addresses are not contacted: no login is tried, so the test needs neither a
        // network nor a server at them.
        if (!c.refused) continue;
        const std::string error = LoginError(*backend);
        EXPECT_TRUE(error.find("refused") != std::string::npos || error.find("not a web address") != std::string::npos)
            << c.url << ": " << error;
    }
}

// The reason names the request and then what happened, so a log tells which call failed. A closed
// port and a silent server must read differently.
TEST(RestObjectStoreTest, AServerThatIsDownOrSilentFaultsTheTaskWithAClearReason) {
    TempFolder data("backend");
    int closedPort = 0;
    {
        LoopbackHttpServer gone({});
        closedPort = std::stoi(gone.url().substr(gone.url().rfind(':') + 1));
    }
    // Only the start of the reason is compared, because the rest comes from the HTTP library and
    // carries the port.
    EXPECT_NE(LoginError(*Client("http://127.0.0.1:" + std::to_string(closedPort) + "/parse", data))
                  .find("POST /users: Couldn't connect"),
              std::string::npos);

    LoopbackHttpServer silent({200, "", true});
    const auto started = std::chrono::steady_clock::now();
    // The timeout is set as 0.3 seconds and reported in milliseconds, hence 300.
    EXPECT_EQ(LoginError(*Client(silent.url(), data, 0.3)), "POST /users: no answer within 300 ms");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

/// A session of `server`, as an earlier run would have left it in the data folder.
void KeepSession(const TempFolder& data, const LoopbackHttpServer& server) {
    // Must be called before the client is created, since the session is read during Initialize.
    // The store field holds the server's address, which ties the session to that server.
    data.Write("backend/session.json", R"({"store": ")" + server.url() + R"(", "userId": "u1", "token": "r:kept"})");
}

// The current user comes from the kept session without a request, so the query is the first thing
// the silent server gets. The error names the class path but leaves out the query's conditions.
TEST(RestObjectStoreTest, AQueryThatGetsNoAnswerTimesOut) {
    TempFolder data("backend");
    LoopbackHttpServer silent({200, "", true});
    KeepSession(data, silent);
    const auto backend = Client(silent.url(), data, 0.3);
    const auto find = backend->Query("playerdata").WhereEqualTo("userid", backend->CurrentUser()->Pointer()).FindAsync();
    ASSERT_TRUE(WaitFor(find));
    EXPECT_EQ(find.Error(), "GET /classes/playerdata: no answer within 300 ms");
}

// The login goes out without a session header because there is no session yet. The query after it
// must carry the token that the login's answer brought.
TEST(RestObjectStoreTest, RequestsCarryJsonTheApplicationAndTheSessionOnlyOnceThereIsOne) {
    TempFolder data("backend");
    engine::LogCapture log;
    LoopbackHttpServer server({201, R"({"objectId": "u1", "sessionToken": "r:fresh"})"});
    const auto backend = Client(server.url(), data);
    const auto login = backend->LogInWithSocialAsync("someone", "secret-token", std::chrono::system_clock::now());
    ASSERT_TRUE(WaitFor(login));
    ASSERT_FALSE(login.IsFaulted()) << login.Error();
    std::string request = server.lastRequest();
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST /remote_config/users HTTP/1.1");
    EXPECT_NE(request.find("\r\nContent-Type: application/json"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nX-Parse-Application-Id: zentrova"), std::string::npos) << request;
    EXPECT_EQ(request.find("X-Parse-Session-Token"), std::string::npos) << request;

    const auto find = backend->Query("playerdata").WhereEqualTo("userid", backend->CurrentUser()->Pointer()).FindAsync();
    ASSERT_TRUE(WaitFor(find));
    // The server gives every request the same answer, so the query gets the login's reply, which
    // is no result list. For that reason only the request is examined here and not what the task
    // ended with.
    request = server.lastRequest();
    // Percent-decoded, the condition is
    // {"userid":{"__type":"Pointer","className":"_User","objectId":"u1"}}. The text is compared
    // exactly, so the order of the keys and the absence of spaces matter.
    EXPECT_EQ(request.substr(0, request.find("\r\n")),
              "GET /remote_config/classes/playerdata?where=%7B%22userid%22%3A%7B%22__type%22%3A%22Pointer%22%2C"
              "%22className%22%3A%22_User%22%2C%22objectId%22%3A%22u1%22%7D%7D HTTP/1.1");
    EXPECT_NE(request.find("\r\nX-Parse-Session-Token: r:fresh"), std::string::npos) << request;
    // Neither the session token nor the access token may appear in a log line, whatever else is
    // logged.
    for (const engine::LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("r:fresh"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("secret-token"), std::string::npos) << line.text;
    }
}

// The answer is checked in layers: the HTTP status, then JSON, then an object, then the fields a
// login needs, then the profile's own fields. The message says at which layer it failed, and no
// user is logged in.
TEST(RestObjectStoreTest, AnAnswerOfTheWrongFormFaultsTheTaskAndNamesWhatIsWrong) {
    TempFolder data("backend");
    struct Case {
        LoopbackHttpServer::Reply reply;
        std::string error;
    };
    // Status 200 and 201 are both taken as success. A redirect is reported as a bare status, and
    // the server's own error text is added when the body has one. The id with dots and a slash is
    // refused although it is a text, since an id must be a plain name.
    const std::vector<Case> cases = {
        {{200, "<html>hello</html>"}, "POST /users: the answer is not JSON"},
        {{200, "[1, 2]"}, "POST /users: the answer is not a JSON object"},
        {{200, R"({"objectId": 5, "sessionToken": "r:1"})"}, "the login: the answer has no text \"objectId\""},
        {{201, R"({"objectId": "abc"})"}, "the login: the answer has no text \"sessionToken\""},
        {{200, R"({"objectId": "../x", "sessionToken": "r:1"})"}, "the user id \"../x\" is not a plain name"},
        {{200, R"({"objectId": "abc", "sessionToken": "r:1", "profile": true})"},
         "user abc field profile: a boolean, which no field holds"},
        {{500, R"({"code": 1, "error": "Internal server error."})"}, "POST /users: HTTP status 500: Internal server error."},
        {{302, ""}, "POST /users: HTTP status 302"},
    };
    // The data folder is shared by the cases. That works because a failed login keeps no user,
    // which LoginError checks each time.
    for (const Case& c : cases) {
        LoopbackHttpServer server(c.reply);
        EXPECT_EQ(LoginError(*Client(server.url(), data)), c.error) << c.reply.body;
    }
}

// Numbers must be integers, both alone and inside a list, so 1.5 and the text "2" are refused and
// not converted. A bad field is named by class, record and field, while a bad overall shape is
// named by the request.
TEST(RestObjectStoreTest, QueriesFaultOnResultsOfTheWrongForm) {
    TempFolder data("backend");
    for (const auto& [body, error] : std::vector<std::pair<std::string, std::string>>{
             {R"({"result": []})", "GET /classes/playerdata: the answer has no list \"results\""},
             {R"({"results": [{"objectId": "r1", "Coins": 1.5}]})",
              "playerdata r1 field Coins: a number that is not an integer (1.5)"},
             {R"({"results": [{"objectId": "r1", "UserBoughtBalls": [1, "2"]}]})",
              "playerdata r1 field UserBoughtBalls: a list with an entry that is not an integer"},
             {R"({"results": [7]})", "GET /classes/playerdata: a result is not an object"}}) {
        LoopbackHttpServer server({200, body});
        KeepSession(data, server);
        const auto backend = Client(server.url(), data);
        ASSERT_TRUE(backend->CurrentUser());
        const auto find = backend->Query("playerdata").WhereEqualTo("userid", backend->CurrentUser()->Pointer()).FindAsync();
        ASSERT_TRUE(WaitFor(find));
        EXPECT_EQ(find.Error(), error);
    }
}

// Covers what a leaderboard needs: the best scores in order, and the number of scores above a
// given one.
TEST(RestObjectStoreTest, ALeaderboardQueryAsksForTheBoundTheOrderAndTheLimitAndACountChecksItsAnswer) {
    TempFolder data("backend");
    LoopbackHttpServer server({200, R"({"results": []})"});
    KeepSession(data, server);
    const auto backend = Client(server.url(), data);
    ASSERT_TRUE(backend->CurrentUser());
    // The minus in order=-score stands for descending. An empty result list is a valid answer, so
    // this query does not fault.
    const auto top = backend->Query("score")
                         .WhereEqualTo("board", std::string("b1"))
                         .OrderByDescending("score")
                         .Limit(10)
                         .FindAsync();
    ASSERT_TRUE(WaitFor(top));
    ASSERT_FALSE(top.IsFaulted()) << top.Error();
    std::string request = server.lastRequest();
    EXPECT_EQ(request.substr(0, request.find("\r\n")),
              "GET /remote_config/classes/score?where=%7B%22board%22%3A%22b1%22%7D&order=-score&limit=10 HTTP/1.1");

    // The count in the rows with an error is only a filler and is never compared. A missing count,
    // a text and a negative number all give the same error, so a caller never takes them for zero.
    for (const auto& [body, count, error] : std::vector<std::tuple<std::string, std::int64_t, std::string>>{
             {R"({"results": [], "count": 7})", 7, ""},
             {R"({"results": []})", 0, "GET /classes/score: the answer has no count"},
             {R"({"results": [], "count": "7"})", 0, "GET /classes/score: the answer has no count"},
             {R"({"results": [], "count": -1})", 0, "GET /classes/score: the answer has no count"}}) {
        LoopbackHttpServer counting({200, body});
        KeepSession(data, counting);
        const auto client = Client(counting.url(), data);
        // Two conditions on different fields end up in one where object, with the bound written as
        // {"$gt":500}. With count=1 and limit=0 the server is asked for the number alone and no
        // records.
        const auto above =
            client->Query("score").WhereEqualTo("board", std::string("b1")).WhereGreaterThan("score", 500).CountAsync();
        ASSERT_TRUE(WaitFor(above));
        EXPECT_EQ(above.Error(), error) << body;
        // The result is read only where no error is expected, because a faulted task has none to
        // compare.
        if (error.empty()) {
            EXPECT_EQ(above.Result(), count);
        }
        request = counting.lastRequest();
        EXPECT_EQ(
            request.substr(0, request.find("\r\n")),
            "GET /remote_config/classes/score?where=%7B%22board%22%3A%22b1%22%2C%22score%22%3A%7B%22%24gt%22%3A500"
            "%7D%7D&count=1&limit=0 HTTP/1.1");
    }
}

}  // namespace

}  // namespace zen::test
