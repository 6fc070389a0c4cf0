#pragma once
// Names the game uses in more than one place.

namespace zen {

struct StringConstant {
    static constexpr const char* playerDataPath = "PlayerData.dat";  ///< the progress file's name
};

}  // namespace zen
