#pragma once
// The parts of an http(s) address that the network rules look at, read the same way on every
// build: libcurl and the browser each parse addresses their own way, so one strict reading decides
// what is loopback, and anything the two could read differently is not an address at all.
#include <optional>
#include <string>
#include <string_view>

namespace zen::sdk {

struct WebAddress {
    std::string scheme;  ///< lower case, without "://"
    std::string host;    ///< lower case; an IPv6 host keeps its brackets
    int port = 0;        ///< 0 when the address names none

    /// The address, or none when it is not one: no scheme, no host, a user name or password in it,
    /// a port that is not a number up to 65535, spaces, control characters or backslashes in it,
    /// or a host of other characters than letters, digits, '-', '.' and '_' (or a bracketed IPv6).
    [[nodiscard]] static std::optional<WebAddress> Parse(std::string_view text);

    /// The host is 127.x.y.z in plain dotted decimal, "localhost" or "[::1]".
    [[nodiscard]] bool IsLoopback() const;
};

/// `text` escaped for a query value or a path segment: everything but letters, digits and "-._~"
/// becomes %XX.
[[nodiscard]] std::string EscapeUrlComponent(std::string_view text);

}  // namespace zen::sdk
