/*
 * Splits an address into scheme, host and port, and tells whether the host is this machine. Parse
 * works from left to right: unwanted characters, scheme, authority, host and port; the first part
 * that fails ends it without a result. IsLoopback then judges the host by its spelling and looks
 * nothing up. EscapeUrlComponent stands apart and works byte by byte.
 */
#include "platform/sdk/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace zen::sdk {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A backslash is a slash to a browser and a plain character to libcurl; spaces and control
// characters are cut, escaped or refused depending on who reads them.
bool HasAmbiguousCharacter(std::string_view text) {
    // Read as unsigned, bytes from 0x80 up pass here; as negative chars they would count as
    // control characters. Parse refuses them itself, but in the authority only.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; });
}

bool IsScheme(std::string_view text) {
    return !text.empty() && IsAlpha(text.front()) && std::all_of(text.begin(), text.end(), [](char c) {
        return IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
    });
}

bool IsHostName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_';
    });
}

bool IsBracketedIpv6(std::string_view text) {
    return text.size() > 2 && text.front() == '[' && text.back() == ']' &&
           std::all_of(text.begin() + 1, text.end() - 1,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
}

// 1 to 65535 in plain digits; -1 otherwise.
int PortNumber(std::string_view text) {
    // The length limit keeps std::stoi from overflowing: five digits reach 99999 at most, which
    // the range test then turns away. Leading zeros are accepted, so "00080" gives 80.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), IsDigit)) return -1;
    const int port = std::stoi(std::string(text));
    return port >= 1 && port <= 65535 ? port : -1;
}

// A part of a dotted-decimal address: 0 to 255 without leading zeros (which some resolvers read as
// octal); -1 otherwise.
int Octet(std::string_view text) {
    if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), IsDigit)) return -1;
    if (text.size() > 1 && text.front() == '0') return -1;
    const int value = std::stoi(std::string(text));
    return value <= 255 ? value : -1;
}

bool IsLoopbackIpv4(std::string_view host) {
    int parts = 0;
    int first = -1;
    for (std::size_t start = 0;;) {
        const std::size_t dot = host.find('.', start);
        const int value = Octet(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (value < 0) return false;
        if (parts++ == 0) first = value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4 && first == 127;
}

}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view text) {
    if (HasAmbiguousCharacter(text)) return std::nullopt;
    const std::size_t separator = text.find("://");
    if (separator == std::string_view::npos || !IsScheme(text.substr(0, separator))) return std::nullopt;
    WebAddress address;
    address.scheme = Lower(text.substr(0, separator));

    const std::string_view afterScheme = text.substr(separator + 3);
    // Without a path, query or fragment the search gives npos, and min turns that into the full
    // length.
    const std::size_t authorityEnd = std::min(afterScheme.find_first_of("/?#"), afterScheme.size());
    const std::string_view authority = afterScheme.substr(0, authorityEnd);
    // A user name before '@' is where a browser and libcurl disagree most on what the host is.
    const bool ascii = std::all_of(authority.begin(), authority.end(), [](unsigned char c) { return c < 0x80; });
    if (!ascii || authority.find('@') != std::string_view::npos) return std::nullopt;

    if (authority.empty()) return std::nullopt;
    // The first colon ends an ordinary host, but an IPv6 host has colons of its own, so there the
    // closing bracket decides: "[::1]:8080" splits into "[::1]" and ":8080".
    std::size_t hostEnd = std::min(authority.find(':'), authority.size());
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        hostEnd = close + 1;
    }
    const std::string_view host = authority.substr(0, hostEnd);
    // Whatever follows the host must be a colon and a valid port, so "[::1]x" and a bare trailing
    // colon are refused. With nothing after the host, port stays 0, a value PortNumber never
    // returns.
    if (const std::string_view port = authority.substr(hostEnd); !port.empty()) {
        address.port = port.front() == ':' ? PortNumber(port.substr(1)) : -1;
        if (address.port < 0) return std::nullopt;
    }
    if (!IsHostName(host) && !IsBracketedIpv6(host)) return std::nullopt;
    // Lowered because IsLoopback compares exactly: "LOCALHOST" has to become "localhost".
    address.host = Lower(host);
    return address;
}

bool WebAddress::IsLoopback() const { return host == "localhost" || host == "[::1]" || IsLoopbackIpv4(host); }

std::string EscapeUrlComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            // The cast keeps the index into kHex from going negative where char is signed. A '/'
            // is 0x2F, so its two halves, 2 and 15, give "%2F".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

}  // namespace zen::sdk
