#pragma once
// The cloud progress, carried from the backend query's continuation (on a worker thread) to the
// merge on the main loop. The continuation writes it before it completes; the main loop reads it
// only once the continuation has completed.
#include <cstdint>
#include <vector>

namespace zen {

struct UserData {
    static inline std::int32_t score = 0;
    static inline std::int32_t coins = 0;
    static inline std::int32_t lastUnlockedLevel = 1;
    static inline std::vector<std::int32_t> ballsBoughtInGame;
    static inline std::int32_t currentPlayerBall = 0;
};

}  // namespace zen
