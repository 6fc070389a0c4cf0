// The progress record as the progress file holds it. Each input is read twice: as it is, and with its
// checksum made right, so that the fields behind the checksum are reached too. A record that reads is
// written again and reads the same.
#include <string>

#include "game_flow/PlayerData.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using namespace zen;

void DecodeAndRewrite(std::string_view bytes) {
    PlayerData data;
    try {
        data = PlayerData::Decode(bytes);
    } catch (const engine::ObjectStreamError&) {
        return;
    }
    const PlayerData again = PlayerData::Decode(data.Encode());
    fuzz::Expect(
        again.score == data.score && again.coins == data.coins && again.playerSkinBoughtIDs == data.playerSkinBoughtIDs,
        "a progress record written again reads the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    DecodeAndRewrite(bytes);

    std::string checked(bytes);
    const std::uint32_t crc = engine::Crc32(bytes);
    for (int i = 0; i < 4; ++i) checked.push_back(static_cast<char>(crc >> (8 * i)));
    DecodeAndRewrite(checked);
    return 0;
}
