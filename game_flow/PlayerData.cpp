/*
 * Turns a progress record into the bytes of the progress file and back; Encode and Decode must use
 * the same field names, or a stored value is not found again.
 */
#include "game_flow/PlayerData.h"

namespace zen {

namespace {
constexpr std::string_view kTypeName = "PlayerData";
}

std::string PlayerData::Encode() const {
    engine::ObjectWriter out(kTypeName);
    out.Int("score", score);
    out.Int("coins", coins);
    out.Ints("playerSkinBoughtIDs", playerSkinBoughtIDs);
    return out.Finish();
}

PlayerData PlayerData::Decode(std::string_view bytes) {
    const engine::ObjectReader in(bytes, kTypeName);
    PlayerData data;
    data.score = in.Int("score");
    data.coins = in.Int("coins");
    data.playerSkinBoughtIDs = in.Ints("playerSkinBoughtIDs");
    return data;
}

}  // namespace zen
