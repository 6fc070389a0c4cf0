#pragma once
// The player's progress as the progress file holds it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/ObjectStream.h"

namespace zen {

struct PlayerData {
    std::int32_t score = 0;  ///< score total as of the last won level
    std::int32_t coins = 0;  ///< coin balance
    /// Owned skin ids in the order they were added; absent until first set, which differs from empty.
    engine::IntList playerSkinBoughtIDs;

    /// The authored start values: score and coins (a scene never authors the skin list).
    void Fields(engine::FieldVisitor& v) {
        v.Field("score", score);
        v.Field("coins", coins);
    }

    /// The file's bytes for this record.
    [[nodiscard]] std::string Encode() const;
    /// Throws engine::ObjectStreamError naming the fault when the bytes are not a PlayerData.
    [[nodiscard]] static PlayerData Decode(std::string_view bytes);
};

}  // namespace zen
