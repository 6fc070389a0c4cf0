#pragma once
// The skins shop: fills the panel from the skin table, sells skins for coins, switches between owned ones.
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zen {

class SkinsChanger final : public engine::Behaviour {
public:
    std::vector<engine::Ref<ui::Image>> playerMatImages;
    std::vector<engine::Ref<ui::Text>> playerCoinText;
    std::vector<engine::Ref<engine::GameObject>> buttonParent;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;

    /// Fills the panel, applies the stored skin and sets every button's look.
    void SetBallAtStart();
    /// Buys skin `id` when the coins are more than its price.
    void SkinSelect(std::int32_t id);
    /// Makes the owned skin `id` the current one.
    void CurrentSkinSelect(std::int32_t id);

private:
    enum class Look { Price = 0, Current = 1, Owned = 2 };
    void ShowLook(std::size_t button, Look look);
    /// Owned look for every bought skin, price look for the others.
    void ShowBoughtLooks();
};

}  // namespace zen
