/*
 * Checks what BackendSettings::Load reads from a content folder: the values of the shipped one,
 * and the error for a malformed backend section. Each bad case gets its own temporary
 * settings/build.json and has to end in an engine::ContentError with the expected text.
 */
#include <gtest/gtest.h>

#include "platform/engine/ContentLoader.h"
#include "platform/sdk/BackendSettings.h"
#include "tests/support/TempFolder.h"

namespace zen::test {

namespace {

using sdk::BackendSettings;

TEST(BackendSettingsTest, TheShippedSettingsKeepTheProfileInTheLocalStore) {
    const BackendSettings settings = BackendSettings::Load(std::filesystem::path(ZEN_SOURCE_DIR) / "content");
    EXPECT_EQ(settings.serverUrl, "");
    EXPECT_EQ(settings.applicationId, "zentrova");
    EXPECT_EQ(settings.authProvider, "social");
    EXPECT_EQ(settings.timeoutSeconds, 10.0);
}

TEST(BackendSettingsTest, BadSettingsAreBadContentNamingTheField) {
    // Three valid fields without the outer braces, so that a case can add its own timeout or extra
    // field and be wrong in that one place.
    const std::string good = R"("applicationId": "zentrova", "serverUrl": "", "authProvider": "social")";
    struct Case {
        std::string backend;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"[]", "content/settings/build.json: backend: missing or not an object"},
             {R"({"serverUrl": "", "authProvider": "social", "timeoutSeconds": 10})",
              "content/settings/build.json: backend.applicationId: missing or not a text"},
             {R"({"applicationId": "", "serverUrl": "", "authProvider": "social", "timeoutSeconds": 10})",
              "content/settings/build.json: backend.applicationId: empty"},
             {"{" + good + R"(, "timeoutSeconds": "10"})", "content/settings/build.json: backend.timeoutSeconds: missing or not a number"},
             {"{" + good + R"(, "timeoutSeconds": 0})", "content/settings/build.json: backend.timeoutSeconds: must be from 0.1 to 300"},
             {"{" + good + R"(, "timeoutSeconds": 10, "masterKey": "abc"})",
              "content/settings/build.json: backend.masterKey: the game never holds the server's master key; remove it"}}) {
        TempFolder content("backend-settings");
        // The case's text becomes the value of "backend"; the first case gives {"firstScene":
        // "Test", "backend": []}.
        content.Write("settings/build.json", R"({"firstScene": "Test", "backend": )" + c.backend + "}");
        try {
            (void)BackendSettings::Load(content.path());
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.backend;
        } catch (const engine::ContentError& e) {
            // The whole message is compared, so rewording an error in the loader means changing it
            // here too.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace

}  // namespace zen::test
