// The one reading of an address that decides what is loopback, and the escaping of query values.
#include <gtest/gtest.h>

#include "platform/sdk/WebAddress.h"

namespace zen::test {
namespace {

using sdk::WebAddress;

TEST(WebAddressTest, ReadsSchemeHostAndPortAndRefusesWhatTwoParsersCouldReadApart) {
    struct Case {
        const char* text;
        bool parsed;
        const char* scheme;
        const char* host;
        int port;
        bool loopback;
    };
    const Case cases[] = {
        {"http://127.0.0.1:1337/parse", true, "http", "127.0.0.1", 1337, true},
        {"HTTPS://Game.Example/parse/", true, "https", "game.example", 0, false},
        {"http://localhost", true, "http", "localhost", 0, true},
        {"http://LOCALHOST:9?x=1", true, "http", "localhost", 9, true},
        {"http://[::1]:9/parse", true, "http", "[::1]", 9, true},
        {"http://[::1]/", true, "http", "[::1]", 0, true},
        {"http://[2001:db8::1]:443/", true, "http", "[2001:db8::1]", 443, false},
        {"http://127.255.0.9#top", true, "http", "127.255.0.9", 0, true},
        {"ftp://127.0.0.1/parse", true, "ftp", "127.0.0.1", 0, true},
        {"http://10.0.0.1:1337/parse", true, "http", "10.0.0.1", 1337, false},
        // Loopback only in its plain form: other spellings some resolvers read as loopback (or,
        // with a leading zero as octal, as somewhere else) count as names.
        {"http://127.1/", true, "http", "127.1", 0, false},
        {"http://0127.0.0.1/", true, "http", "0127.0.0.1", 0, false},
        {"http://127.0.0.256/", true, "http", "127.0.0.256", 0, false},
        {"http://127.0.0.1.game.example/", true, "http", "127.0.0.1.game.example", 0, false},
        {"http://localhost.game.example/", true, "http", "localhost.game.example", 0, false},
        {"http://[::2]/", true, "http", "[::2]", 0, false},
        // Not addresses at all.
        {"not an address", false, "", "", 0, false},
        {"127.0.0.1:1337/parse", false, "", "", 0, false},
        {"file:///etc/passwd", false, "", "", 0, false},
        {"http://", false, "", "", 0, false},
        {"http://:80/", false, "", "", 0, false},
        {"1http://127.0.0.1/", false, "", "", 0, false},
        {"http://127.0.0.1@game.example/", false, "", "", 0, false},
        {"http://user:secret@127.0.0.1/", false, "", "", 0, false},
        {"http://game.example\\@127.0.0.1/", false, "", "", 0, false},
        {"http://127.0.0.1\\@game.example/", false, "", "", 0, false},
        {"http://127.0.0.1 /", false, "", "", 0, false},
        {"http://127.0.0.1/\r\nX: y", false, "", "", 0, false},
        {"http://127.0.0.1:0/", false, "", "", 0, false},
        {"http://127.0.0.1:65536/", false, "", "", 0, false},
        {"http://127.0.0.1:/", false, "", "", 0, false},
        {"http://127.0.0.1:80x/", false, "", "", 0, false},
        {"http://[::1/", false, "", "", 0, false},
        {"http://[::1]x/", false, "", "", 0, false},
        {"http://[fe80::1%25eth0]/", false, "", "", 0, false},
        {"http://g\xc3\xa4me.example/", false, "", "", 0, false},
        {"http://game%2eexample/", false, "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<WebAddress> address = WebAddress::Parse(c.text);
        ASSERT_EQ(address.has_value(), c.parsed);
        if (!address) continue;
        EXPECT_EQ(address->scheme, c.scheme);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->IsLoopback(), c.loopback);
    }
}

TEST(WebAddressTest, EscapesAllButUnreservedCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {R"({"board":"b1"})", "%7B%22board%22%3A%22b1%22%7D"},
        {"a b+c&d=e/f?g#h%", "a%20b%2Bc%26d%3De%2Ff%3Fg%23h%25"},
        {"$gt", "%24gt"},
        {std::string("\0\n\x7f", 3), "%00%0A%7F"},
        {"g\xc3\xa4me", "g%C3%A4me"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(sdk::EscapeUrlComponent(text), escaped) << text;
}

}  // namespace
}  // namespace zen::test
