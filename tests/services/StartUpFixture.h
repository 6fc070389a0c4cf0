#pragma once
// A scene with the services' start-up (GameAnalytics) and the text its debug summary goes to, on
// build settings of the test's own, with RemoteData at its initial values before and after.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Harness.h"
#include "tests/support/RemoteDataReset.h"

namespace zen::test {

class StartUpFixture : public ::testing::Test {
protected:
    /// Game-clock seconds from the start of the local fetch to its answer.
    static constexpr double kLatency = 0.5;
    /// The summary with the service defaults, as the start-up writes it.
    static constexpr const char* kDefaultSummary =
        "ALL - True \nFAIL - True \nWIN - True \nFail Count - 3 \nWin Count - 2 \nStart Level - 3 \nTest - 0"
        "\nFull - True \nBanner - True";

    Harness harness;

    StartUpFixture();
    ~StartUpFixture() override;

    /// Build settings with the fixture's latency and the `extra` members ("\"key\": value, ...").
    void WriteBuildSettings(const std::string& extra = "");
    /// <data folder>/remote_config.json.
    void WriteRemoteValues(const std::string& json);
    /// Loads the scene; its start-up runs in the first frame.
    void StartScene();
    /// Runs the frames of the fetch's latency and one more, in which the answer is applied.
    void RunPastFetch();
    [[nodiscard]] std::string info();
};

}  // namespace zen::test
