/*
 * Prepares the settings and the scene of the start-up tests and runs the frames that carry a fetch
 * to its answer. Settings must be written before StartScene, because the frame it runs already
 * performs the start-up.
 */
#include "tests/services/StartUpFixture.h"

#include "platform/ui/Text.h"

namespace zen::test {

StartUpFixture::StartUpFixture() {
    ResetRemoteData();
    WriteBuildSettings();
}

// The values are static and outlive the fixture, so the next test in the process would inherit
// them.
StartUpFixture::~StartUpFixture() { ResetRemoteData(); }

void StartUpFixture::WriteBuildSettings(const std::string& extra) {
    // `extra` comes without a trailing comma; one is added only when it holds something.
    harness.WriteContent("settings/build.json", R"({"firstScene": "Test", )" + extra + (extra.empty() ? "" : ", ") +
                                                    R"("remoteConfigLatency": )" + std::to_string(kLatency) + "}");
}

void StartUpFixture::WriteRemoteValues(const std::string& json) {
    WritePlain(harness.dataPath() / "remote_config.json", json);
}

void StartUpFixture::StartScene() {
    harness.LoadSceneText(R"({"objects": [
        {"name": "Info", "components": [{"type": "Text", "text": "not set"}]},
        {"name": "Services", "components": [{"type": "GameAnalytics", "info": "Info"}]}]})");
    harness.RunFrames(1);
}

void StartUpFixture::RunPastFetch() { harness.RunSeconds(kLatency + Harness::kFrameTime); }

std::string StartUpFixture::info() { return harness.Object("Info").GetComponent<ui::Text>()->text; }

}  // namespace zen::test
