// Against the real server of scripts/backend.sh (CTest label "backend"): what the server itself
// refuses, checked with raw REST calls, and a restart in the middle of a session.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/sdk/WebAddress.h"
#include "tests/sdk/BackendFixture.h"

namespace zen::test {

namespace {

struct LoggedIn {
    std::string userId;
    std::string session;
};

// Logs in over REST with the token the server's own account list holds for `id`; an id outside
// that list makes at() throw. Both 200 and 201 pass, since the user may exist already or be made
// by this login. A JSON object without the expected fields gives empty strings, which is why
// callers assert on the session before they go on.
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

// The condition is JSON, full of quotes and braces, so it has to be escaped before it can stand in
// a query string.
std::string WhereUserIs(const std::string& userId) {
    return "/classes/playerdata?where=" + sdk::EscapeUrlComponent(nlohmann::json{{"userid", Pointer(userId)}}.dump());
}

struct HeadersAnswer {
    long status = 0;
    std::map<std::string, std::string> headers;  ///< by lower-case name
};

// libcurl calls this for each header line, line end included. The status line has no colon and is
// passed over. For "Vary: Origin\r\n" the colon is at 4, the value runs from 6 to 11, and
// headers["vary"] becomes "Origin". A header sent twice keeps its last value.
std::size_t CollectHeader(char* bytes, std::size_t size, std::size_t count, void* answer) {
    const std::string line(bytes, size * count);
    if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        // Header names are case-insensitive in HTTP, so one spelling is stored for the tests to
        // look up.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::size_t start = line.find_first_not_of(' ', colon + 1);
        const std::size_t end = line.find_last_not_of("\r\n");
        // A header without a value, such as "X-A:\r\n", has its last kept character at the colon
        // (3) and its start at 4; subtracting them would not give a usable length, hence the empty
        // text.
        static_cast<HeadersAnswer*>(answer)->headers[name] = start > end ? "" : line.substr(start, end - start + 1);
    }
    // Any other number than the bytes received tells libcurl to abort the transfer.
    return size * count;
}

// Without a write function libcurl would print the body to standard output, in the middle of the
// test's report.
std::size_t DropBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

/// What the server answers a browser's request from `origin`: the preflight a page sends before
/// a request with the client's headers (OPTIONS), or the request itself.
HeadersAnswer FromPage(const BackendServer& server, const std::string& method, const std::string& origin) {
    HeadersAnswer answer;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    curl_slist* headers = curl_slist_append(nullptr, ("Origin: " + origin).c_str());
    // A preflight only names the headers the page wants to send later. The application id
    // therefore appears in the list of names here, while its value goes out with the real request
    // alone.
    if (method == "OPTIONS") {
        headers = curl_slist_append(headers, "Access-Control-Request-Method: POST");
        headers = curl_slist_append(headers, "Access-Control-Request-Headers: content-type, x-parse-application-id, "
                                             "x-parse-client-key, x-parse-session-token");
    } else {
        headers = curl_slist_append(headers, ("X-Parse-Application-Id: " + server.applicationId).c_str());
    }
    const std::string url = server.serverUrl + "/classes/score?limit=1";
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
    // libcurl keeps the pointer and doesn't copy the list, so the list may be freed only after the
    // transfer.
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &answer);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, DropBody);
    // A failed transfer leaves the status at 0, which no expected status equals.
    if (curl_easy_perform(curl.get()) == CURLE_OK) curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(headers);
    return answer;
}

// Sends each configured origin through both steps a browser takes, preflight and request, since
// the page needs its origin allowed in both answers. Origins outside the list then go through the
// same two steps.
TEST(BackendServerTest, TheBrowserBuildsPagesMayCallTheServerAndOtherPagesMayNot) {
    ZEN_REQUIRE_BACKEND_SERVER(server);
    ASSERT_FALSE(server->webOrigins.empty());
    for (const std::string& origin : server->webOrigins) {
        SCOPED_TRACE(origin);
        HeadersAnswer preflight = FromPage(*server, "OPTIONS", origin);
        EXPECT_EQ(preflight.status, 200);
        EXPECT_EQ(preflight.headers["access-control-allow-origin"], origin);
        EXPECT_NE(preflight.headers["access-control-allow-methods"].find("POST"), std::string::npos);
        std::string allowed = preflight.headers["access-control-allow-headers"];
        // The server may spell the allowed names in any case; the names searched for below are
        // lower-case.
        std::transform(allowed.begin(), allowed.end(), allowed.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const char* header : {"content-type", "x-parse-application-id", "x-parse-client-key", "x-parse-session-token"})
            EXPECT_NE(allowed.find(header), std::string::npos) << header << " in " << allowed;
        HeadersAnswer request = FromPage(*server, "GET", origin);
        EXPECT_EQ(request.status, 200);
        EXPECT_EQ(request.headers["access-control-allow-origin"], origin);
    }
    // Another machine's page, and another page of this one: the browser compares the answer's
    // origin with its own, and refuses.
    for (const std::string origin : {"http://192.0.2.7:8080", "http://127.0.0.1:8081", "null"}) {
        SCOPED_TRACE(origin);
        for (const char* method : {"OPTIONS", "GET"}) {
            HeadersAnswer answer = FromPage(*server, method, origin);
            // The header may be absent, in which case the map gives an empty text. What must not
            // come back is the foreign origin itself or "*", as either would let that page read
            // the answer.
            EXPECT_NE(answer.headers["access-control-allow-origin"], origin) << method;
            EXPECT_NE(answer.headers["access-control-allow-origin"], "*") << method;
        }
    }
}

// The first user creates a record, the second tries every route to it, and the first reads it
// again at the end. Reads, changes and deletes of the foreign record expect 404, the answer for a
// record that isn't there; writes that break an ownership rule expect 400.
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

    // A query succeeds with an empty list instead of failing: records the user may not see are
    // left out of the results.
    EXPECT_EQ(RawRequest(*server, "GET", WhereUserIs(first.userId), "", second.session, answer), 200);
    EXPECT_EQ(answer["results"], nlohmann::json::array());
    EXPECT_EQ(RawRequest(*server, "GET", "/classes/playerdata", "", second.session, answer), 200);
    // Without a condition the second user's own records from other runs may turn up, so only the
    // first user's record has to be absent.
    for (const auto& found : answer["results"]) EXPECT_NE(found["objectId"], id);
    EXPECT_EQ(RawRequest(*server, "GET", "/classes/playerdata/" + id, "", second.session, answer), 404);
    EXPECT_EQ(RawRequest(*server, "PUT", "/classes/playerdata/" + id, R"({"Coins": 1})", second.session, answer), 404);
    EXPECT_EQ(RawRequest(*server, "DELETE", "/classes/playerdata/" + id, "", second.session, answer), 404);
    // The same body that succeeded for the first user: its pointer names the first user while the
    // session belongs to the second.
    EXPECT_EQ(RawRequest(*server, "POST", "/classes/playerdata", record.dump(), second.session, answer), 400);
    EXPECT_EQ(RawRequest(*server, "PUT", "/users/" + first.userId, R"({"displayname": "x"})", second.session, answer), 400);
    EXPECT_EQ(RawRequest(*server, "GET", "/classes/playerdata/" + id, "", "", answer), 404);
    // Nor may the owner hand the record to someone else.
    const nlohmann::json handOver = {{"userid", Pointer(second.userId)}};
    EXPECT_EQ(RawRequest(*server, "PUT", "/classes/playerdata/" + id, handOver.dump(), first.session, answer), 400);

    // The refusals above are only statuses; this read shows that nothing was applied. Had the PUT
    // gone through, Coins would be 1.
    EXPECT_EQ(RawRequest(*server, "GET", "/classes/playerdata/" + id, "", first.session, answer), 200);
    EXPECT_EQ(answer["Coins"], 500);
}

// The id belongs to a real test account, so the token is the only thing wrong with the login.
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
    // Each call builds a fresh query from the current user, so one client and one login serve both
    // while the server is down and after it is back.
    const auto query = [&] {
        return backend->Query("playerdata").WhereEqualTo("userid", backend->CurrentUser()->Pointer()).FindAsync();
    };

    const std::string script = std::string(ZEN_SOURCE_DIR) + "/scripts/backend.sh";
    ASSERT_EQ(std::system((script + " stop >/dev/null").c_str()), 0);
    const auto down = query();
    ASSERT_TRUE(WaitFor(down));
    EXPECT_TRUE(down.IsFaulted());
    // The text tells a failed connection from a refusal by a server that is still running.
    EXPECT_NE(down.Error().find("Couldn't connect"), std::string::npos) << down.Error();

    // The next query follows at once and isn't repeated, so the script must not return before the
    // server takes requests.
    ASSERT_EQ(std::system((script + " start >/dev/null").c_str()), 0);
    // No new login happens in between: the session made before the stop has to be accepted by the
    // restarted server.
    const auto back = query();
    ASSERT_TRUE(WaitFor(back));
    EXPECT_FALSE(back.IsFaulted()) << back.Error();
}

}  // namespace

}  // namespace zen::test
