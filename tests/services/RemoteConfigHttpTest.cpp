// The fetch from an http address, against a server of the test's own on loopback. The answer
// arrives in real time, so these tests tick frames while the wall clock runs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "services/RemoteData.h"
#include "tests/services/StartUpFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace zen::test {
namespace {

class RemoteConfigHttpTest : public StartUpFixture {
protected:
    /// Starts the scene fetching from `server` and ticks until the start-up has ended or 5 s of
    /// wall-clock time have passed; true when it ended.
    bool FetchFrom(const LoopbackHttpServer& server, double timeoutSeconds = 5.0) {
        WriteBuildSettings(R"("remoteConfigUrl": ")" + server.url() + R"(", "remoteConfigTimeout": )" +
                           std::to_string(timeoutSeconds));
        StartScene();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            harness.RunFrames(1);
            if (info() != "not set" || !harness.Errors().empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

TEST_F(RemoteConfigHttpTest, AnAnswerOfTheServerIsAppliedAndSummarised) {
    LoopbackHttpServer server({200, R"({"Ad_LevelWin_Counter": "4", "Ads_At_LevelFail": "false", "Test": 12})"});
    ASSERT_TRUE(FetchFrom(server));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(RemoteData::adsWinCounter, 4);
    EXPECT_FALSE(RemoteData::isAds_FailEnabled);
    EXPECT_EQ(info(),
              "ALL - True \nFAIL - False \nWIN - True \nFail Count - 3 \nWin Count - 4 \nStart Level - 3 \nTest - 12"
              "\nFull - True \nBanner - True");
    EXPECT_TRUE(harness.log().lines().empty());
}

TEST_F(RemoteConfigHttpTest, FailedFetchesSayWhyOnceAndTheDefaultsAnswer) {
    const struct {
        const char* name;
        LoopbackHttpServer::Reply reply;
        std::string line;
    } cases[] = {
        {"server error",
         {500, R"({"Ad_LevelWin_Counter": "9"})"},
         "Remote configuration fetch from remoteConfigUrl failed: HTTP status 500"},
        {"not found", {404, ""}, "Remote configuration fetch from remoteConfigUrl failed: HTTP status 404"},
        {"not JSON",
         {200, "<html>Ad_LevelWin_Counter=9</html>"},
         "Remote configuration fetch from remoteConfigUrl failed: not JSON (byte 1)"},
        {"time-out", {200, "", true}, "Remote configuration fetch from remoteConfigUrl failed: Timeout was reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.log().Clear();
        ResetRemoteData();
        LoopbackHttpServer server(c.reply);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(FetchFrom(server, 0.3));
        // The answer of a server that hangs comes from the time-out, in wall-clock time.
        if (c.reply.hang) {
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
        }
        EXPECT_EQ(harness.Errors(), std::vector<std::string>{c.line});
        EXPECT_EQ(RemoteData::adsWinCounter, 2);
        EXPECT_EQ(info(), kDefaultSummary);
    }
}

TEST_F(RemoteConfigHttpTest, AnAddressThatIsNotHttpIsBadContent) {
    WriteBuildSettings(R"("remoteConfigUrl": "file:///etc/passwd")");
    StartScene();
    ASSERT_TRUE(harness.engine().contentError().has_value());
    EXPECT_EQ(*harness.engine().contentError(),
              "content/settings/build.json: \"remoteConfigUrl\" must start with http:// or https://");
}

}  // namespace
}  // namespace zen::test
