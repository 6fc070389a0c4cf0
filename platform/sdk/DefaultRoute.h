#pragma once
// Whether the machine has a way out to a network: a default route that is up, in the kernel's
// routing tables. That is what a phone's reachability check tells too: a route, not a server.
#include <string_view>

namespace zen::sdk {

/// A default route (all-zero destination and mask or prefix) that is up, is not a reject route and
/// does not go through the loopback, in the text of /proc/net/route or /proc/net/ipv6_route.
[[nodiscard]] bool HasDefaultRoute(std::string_view ipv4Table, std::string_view ipv6Table);

/// The same for this machine's tables; false when they cannot be read.
[[nodiscard]] bool MachineHasDefaultRoute();

}  // namespace zen::sdk
