#pragma once
// The level jump: a typed level number becomes the current level and the level scene reloads.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

namespace zen {

class TestingScript final : public engine::Behaviour {
public:
    static constexpr std::int32_t kFirstLevel = 1;
    static constexpr std::int32_t kLastLevel = 100;

    /// Holds the typed level number.
    engine::Ref<ui::Text> levelText;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;

    void LevelClick();
    /// The level a typed text names: a whole decimal number from kFirstLevel to kLastLevel.
    [[nodiscard]] static std::optional<std::int32_t> ParseLevel(std::string_view text);
};

}  // namespace zen
