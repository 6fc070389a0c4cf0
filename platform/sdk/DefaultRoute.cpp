/*
 * Looks for a usable default route in the text of the kernel's two routing tables. Each row is
 * split into words and judged by its columns, and one matching row in either table is enough. The
 * machine's own check feeds the files' text through the same parser.
 */
#include "platform/sdk/DefaultRoute.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zen::sdk {

namespace {

constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

bool AllZeros(std::string_view hex) { return !hex.empty() && hex.find_first_not_of('0') == std::string_view::npos; }

// The whole word must be hexadecimal. "0003" has the up bit and passes; "0201" is up too but
// carries the reject bit and fails.
bool UsableFlags(std::string_view hex) {
    unsigned flags = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), flags, 16);
    return error == std::errc() && end == hex.data() + hex.size() && (flags & kRouteUp) && !(flags & kRouteReject);
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask ..., after a header line.
bool Ipv4Default(std::string_view table) {
    std::istringstream in{std::string(table)};
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const auto w = Words(line);
        // Short rows are skipped before a column is read. The mask must be zero as well as the
        // destination.
        if (w.size() >= 8 && w[0] != "lo" && AllZeros(w[1]) && AllZeros(w[7]) && UsableFlags(w[3])) return true;
    }
    return false;
}

// Destination, its prefix length, source, its prefix length, next hop, metric, refcount, use, flags, iface.
bool Ipv6Default(std::string_view table) {
    std::istringstream in{std::string(table)};
    std::string line;
    while (std::getline(in, line)) {
        const auto w = Words(line);
        if (w.size() >= 10 && w[9] != "lo" && AllZeros(w[0]) && AllZeros(w[1]) && UsableFlags(w[8])) return true;
    }
    return false;
}

// A file that cannot be opened gives an empty text, in which no route is found.
std::string ReadTable(const char* file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool HasDefaultRoute(std::string_view ipv4Table, std::string_view ipv6Table) {
    return Ipv4Default(ipv4Table) || Ipv6Default(ipv6Table);
}

bool MachineHasDefaultRoute() {
    return HasDefaultRoute(ReadTable("/proc/net/route"), ReadTable("/proc/net/ipv6_route"));
}

}  // namespace zen::sdk
