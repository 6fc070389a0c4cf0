/*
 * Hands route tables in the text form of Linux's /proc/net to the route check and expects an
 * answer for each, then checks how a forced reachability answer gives way to the machine's own.
 * Both tables are passed as strings, so the first test does not depend on the network it runs on.
 * The second does ask the machine, and so compares two answers instead of expecting a fixed one.
 */
#include <gtest/gtest.h>

#include "platform/sdk/DefaultRoute.h"
#include "platform/sdk/Device.h"

namespace zen::test {
namespace {

const std::string kIpv4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const std::string kIpv4Local = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// What a machine without IPv6 connectivity still lists: the loopback's reject route.
const std::string kIpv6Reject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

// The IPv4 defaults differ in their Flags: 0003 has the up bit 0001, 0002 lacks it, and 0201 is up
// but carries the reject bit 0200.
TEST(DefaultRouteTest, OnlyAnUpDefaultRouteOffTheLoopbackCounts) {
    const struct {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        bool reachable;
    } cases[] = {
        {"ipv4 default via a gateway",
         kIpv4Header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n" + kIpv4Local, kIpv6Reject, true},
        {"only a local network", kIpv4Header + kIpv4Local, kIpv6Reject, false},
        {"ipv4 default that is down", kIpv4Header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "",
         false},
        {"ipv4 default that rejects", kIpv4Header + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", "",
         false},
        {"ipv6 default via a gateway", kIpv4Header,
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
         "00000400 00000002 00000000 00000003     eth0\n" +
             kIpv6Reject,
         true},
        {"nothing readable", "", "", false},
        {"garbage", "not\ta\ttable\n\n\t\t\n", "zz 00 xx", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sdk::HasDefaultRoute(c.ipv4, c.ipv6), c.reachable) << c.name;
}

TEST(DefaultRouteTest, AForcedAnswerWinsUntilTheMachineIsAskedAgain) {
    sdk::Device::SetNetworkReachable(false);
    EXPECT_FALSE(sdk::Device::IsNetworkReachable());
    sdk::Device::SetNetworkReachable(true);
    EXPECT_TRUE(sdk::Device::IsNetworkReachable());
    sdk::Device::UseMachineNetwork();
    EXPECT_EQ(sdk::Device::IsNetworkReachable(), sdk::MachineHasDefaultRoute());
    // The answer is static state that outlives this test, so a forced one is left for whatever
    // runs next in the process.
    sdk::Device::SetNetworkReachable(true);
}

}  // namespace
}  // namespace zen::test
