// The HTTP client of the desktop build against loopback servers of the test's own: what it sends,
// how it reports an answer of any status, and the ends that are not answers.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/sdk/HttpClient.h"
#include "tests/support/LoopbackHttpServer.h"

namespace zen::test {
namespace {

using sdk::HttpRequest;
using sdk::HttpResponse;
using Outcome = HttpResponse::Outcome;

// Any status counts as answered, including 404 and 500, so callers must look at the status
// themselves. The problem text stays empty, because it is kept for requests that got no answer.
TEST(HttpClientTest, SendsTheMethodTheHeadersAndTheBodyAndGivesAnyStatusWithItsBody) {
    for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{
             {200, R"({"ok": true})"}, {201, ""}, {404, "<html>gone</html>"}, {500, R"({"error": "x"})"}}) {
        LoopbackHttpServer server({status, body});
        // The last field permits plain http, which the loopback server needs. The body is 8 bytes
        // long, which is the Content-Length expected below.
        HttpRequest request{"PUT",         server.url() + "/a?b=c", {{"X-One", "1"}, {"X-Two", "two words"}},
                            R"({"n": 5})", std::chrono::seconds(5), true};
        const HttpResponse response = sdk::SendHttpRequest(request);
        EXPECT_EQ(response.outcome, Outcome::answered) << response.problem;
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.body, body);
        EXPECT_EQ(response.problem, "");
        const std::string seen = server.lastRequest();
        EXPECT_EQ(seen.substr(0, seen.find("\r\n")), "PUT /remote_config/a?b=c HTTP/1.1");
        EXPECT_NE(seen.find("\r\nX-One: 1\r\n"), std::string::npos) << seen;
        EXPECT_NE(seen.find("\r\nX-Two: two words"), std::string::npos) << seen;
        EXPECT_NE(seen.find("\r\nContent-Length: 8"), std::string::npos) << seen;
    }
}

// Two different ends without an answer. A server that accepts but stays silent gives timedOut, and
// a port where nobody listens gives failed at once.
TEST(HttpClientTest, NoAnswerIsATimeOutOrAFailureWithAReasonAndNoBody) {
    LoopbackHttpServer silent({200, "never sent", true});
    const auto started = std::chrono::steady_clock::now();
    HttpResponse response = sdk::SendHttpRequest({"GET", silent.url(), {}, "", std::chrono::milliseconds(200), true});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(response.outcome, Outcome::timedOut);
    EXPECT_EQ(response.problem, "Timeout was reached");
    // The lower bound shows that the client really waited its 200 ms. The upper one is loose, so
    // that a busy machine does not fail the test.
    EXPECT_GE(took, std::chrono::milliseconds(200));
    EXPECT_LT(took, std::chrono::seconds(3));

    int closedPort = 0;
    {
        // The server lives only for this block. Its port was free a moment ago and has no listener
        // once it is gone. stoi stops at the slash after the port, so the path in the address does
        // no harm.
        LoopbackHttpServer gone({});
        closedPort = std::stoi(gone.url().substr(gone.url().rfind(':') + 1));
    }
    response = sdk::SendHttpRequest(
        {"GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", {}, "", std::chrono::seconds(5), true});
    EXPECT_EQ(response.outcome, Outcome::failed);
    EXPECT_EQ(response.problem, "Couldn't connect to server");
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.body, "");
}

// These requests must be turned down before anything goes out, which is why the server's own count
// of requests is checked at the end. A line break inside a header would otherwise add a header of
// its own, such as X-Admin.
TEST(HttpClientTest, PlainHttpWhereOnlyHttpsIsAllowedAndHeadersThatWouldSplitAreNotSent) {
    LoopbackHttpServer server({200, "{}"});
    const struct {
        const char* name;
        HttpRequest request;
    } cases[] = {
        {"plain http", {"GET", server.url(), {}, "", std::chrono::seconds(5), false}},
        {"line break in a value",
         {"GET", server.url(), {{"X-Token", "t\r\nX-Admin: 1"}}, "", std::chrono::seconds(5), true}},
        {"line break in a name", {"GET", server.url(), {{"X-A\nB", "1"}}, "", std::chrono::seconds(5), true}},
        {"nameless header", {"GET", server.url(), {{"", "1"}}, "", std::chrono::seconds(5), true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse response = sdk::SendHttpRequest(c.request);
        EXPECT_EQ(response.outcome, Outcome::failed);
        EXPECT_FALSE(response.problem.empty());
    }
    EXPECT_EQ(server.requests(), 0);
}

}  // namespace
}  // namespace zen::test
