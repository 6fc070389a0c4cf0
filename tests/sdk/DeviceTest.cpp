/*
 * Checks that a vibration pulse is logged whether or not a rumble hook is set, and that the hook
 * set last is the one called. The hook is static state shared by the tests, so the fixture clears
 * it at the end.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/sdk/Device.h"

namespace zen::test {
namespace {

using sdk::Device;

/// Leaves no hook behind for the next test.
class DeviceTest : public ::testing::Test {
protected:
    // The hooks capture a test's local counters by reference and would dangle if they stayed set.
    ~DeviceTest() override { Device::SetRumble({}); }

    engine::LogCapture log;
};

TEST_F(DeviceTest, EveryPulseIsLoggedAndReachesTheRumbleHookOnce) {
    Device::Vibrate();
    EXPECT_EQ(log.Count("Device vibrates"), 1) << "without a hook the pulse is only logged";

    int rumbles = 0;
    Device::SetRumble([&] { ++rumbles; });
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(rumbles, 2);
    // The log still holds the first pulse, sent without a hook: 1 + 2 = 3.
    EXPECT_EQ(log.Count("Device vibrates"), 3);
}

TEST_F(DeviceTest, ANewHookReplacesTheOldAndAnEmptyOneRemovesIt) {
    int first = 0;
    int second = 0;
    Device::SetRumble([&] { ++first; });
    Device::SetRumble([&] { ++second; });
    Device::Vibrate();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    Device::SetRumble({});
    Device::Vibrate();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log.Count("Device vibrates"), 2);
}

}  // namespace
}  // namespace zen::test
