/*
 * Checks how PlayerData is turned into bytes and back. Values have to survive the round trip, and
 * damaged, foreign or incomplete bytes have to end in an ObjectStreamError with an exact message,
 * which the Message helper turns into a string to compare.
 */
#include <gtest/gtest.h>

#include "game_flow/PlayerData.h"

namespace zen::test {
namespace {

using engine::IntList;
using engine::ObjectStreamError;

TEST(PlayerDataTest, RoundTripKeepsAnAbsentListApartFromAnEmptyOne) {
    // The three lists are no list at all, a list with no entries, and one with a duplicate and a
    // negative entry.
    for (const IntList& list : {IntList{}, IntList{std::vector<std::int32_t>{}}, IntList{{0, 3, 3, -1}}}) {
        PlayerData data;
        data.score = -7;
        data.coins = 2147483647;
        data.playerSkinBoughtIDs = list;
        const PlayerData back = PlayerData::Decode(data.Encode());
        EXPECT_EQ(back.score, -7);
        EXPECT_EQ(back.coins, 2147483647);
        EXPECT_EQ(back.playerSkinBoughtIDs, list);
    }
    PlayerData absent;
    PlayerData empty;
    empty.playerSkinBoughtIDs.emplace();
    EXPECT_NE(absent.Encode(), empty.Encode());
}

// Returns the error text, or "decoded" when no error came. Any other exception type passes through
// and fails the test.
std::string Message(const std::string& bytes) {
    try {
        (void)PlayerData::Decode(bytes);
    } catch (const ObjectStreamError& e) {
        return e.what();
    }
    return "decoded";
}

TEST(PlayerDataTest, DamagedBytesAreReportedNeverReadAsZeros) {
    PlayerData data;
    data.score = 120;
    data.coins = 45;
    data.playerSkinBoughtIDs = std::vector<std::int32_t>{0, 2};
    const std::string good = data.Encode();

    // Every truncation and every single flipped bit is caught.
    for (std::size_t n = 0; n < good.size(); ++n) EXPECT_NE(Message(good.substr(0, n)), "decoded") << n;
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string bad = good;
        // XOR with 0x10 always changes exactly one bit, so the byte is sure to differ from the
        // good one.
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        EXPECT_NE(Message(bad), "decoded") << at;
    }
    EXPECT_EQ(Message(good.substr(0, good.size() - 1)), "the checksum does not match (damaged or truncated)");
    std::string flipped = good;
    flipped[12] ^= 1;
    EXPECT_EQ(Message(flipped), "the checksum does not match (damaged or truncated)");
    // Empty input is refused for its file type, not its checksum, so the type is judged first.
    EXPECT_EQ(Message(""), "not a saved object (unknown file type)");
    EXPECT_EQ(Message("{\"score\": 1}"), "not a saved object (unknown file type)");
}

// Finish completes each stream properly, so the refusal comes from the content and not from
// damage.
TEST(PlayerDataTest, AStreamOfAnotherTypeOrWithoutAFieldIsRefused) {
    engine::ObjectWriter other("PlayerSkin");
    other.Int("price", 10);
    EXPECT_EQ(Message(other.Finish()), "it holds a PlayerSkin, not a PlayerData");

    engine::ObjectWriter partial("PlayerData");
    partial.Int("score", 1);
    // An absent list still counts as a written field, which leaves 'coins' as the only one
    // missing.
    partial.Ints("playerSkinBoughtIDs", std::nullopt);
    EXPECT_EQ(Message(partial.Finish()), "the integer field 'coins' is missing");

    engine::ObjectWriter wrongKind("PlayerData");
    wrongKind.Int("score", 1);
    wrongKind.Int("coins", 1);
    wrongKind.Int("playerSkinBoughtIDs", 1);
    EXPECT_EQ(Message(wrongKind.Finish()), "field 'playerSkinBoughtIDs' is not a list");
}

}  // namespace
}  // namespace zen::test
