// The rate prompt's control opens the store page named in the build settings, and only with network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_flow/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuildSettings.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

TEST(StorePageTest, TheRateControlOpensTheBuildsStorePageOnlineAndTellsOffline) {
    Harness harness(ContentSource::Real);
    std::vector<std::string> opened;
    // The opener stands in for the real one and records each address. It holds a reference to the
    // local vector, so it must be replaced before the test returns.
    sdk::Device::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    harness.LoadScene("Game");
    harness.RunFrames(2);

    GameManager::instance->RateUsClicked();
    const std::string page = engine::BuildSetting(engine::Application::contentPath(), "storePage");
    // Comparing the whole list checks both the address and that it was opened just once.
    EXPECT_EQ(opened, std::vector<std::string>{page});
    EXPECT_FALSE(sdk::NativePopup::current());

    sdk::Device::SetNetworkReachable(false);
    GameManager::instance->RateUsClicked();
    EXPECT_EQ(opened.size(), 1u);
    // An ASSERT, because the next line reads through the popup.
    ASSERT_TRUE(sdk::NativePopup::current());
    EXPECT_EQ(sdk::NativePopup::current()->text, "No Internet Access");
    EXPECT_TRUE(harness.Errors().empty());

    // Network state, popup and opener are static and outlive the harness, so they are put back for
    // the tests that follow.
    sdk::Device::SetNetworkReachable(true);
    sdk::NativePopup::Dismiss();
    sdk::Device::SetUrlOpener({});
}

}  // namespace
}  // namespace zen::test
