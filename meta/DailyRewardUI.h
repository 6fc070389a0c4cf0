#pragma once
// One day's cell of the daily-rewards screen, in one of three looks: the day to claim today, a
// claimed day (with its tick) or a day still to come. Claimed wins over available.
#include <cstdint>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zen {

class DailyRewardUI final : public engine::Behaviour {
public:
    /// The parameter of the cell's animator that plays its pulse while the day can be claimed.
    static constexpr const char* kClaimableParameter = "Claimable";

    engine::Ref<ui::Text> txtDay;
    engine::Ref<ui::Text> txtReward;
    engine::Ref<ui::Image> imgBackground;
    std::int32_t day = 1;
    std::int32_t reward = 0;
    bool isClaimed = false;
    bool isAvailable = false;
    engine::Ref<engine::GameObject> CoinPanel;
    engine::Ref<engine::GameObject> Tick;
    std::shared_ptr<render::Texture> availablesprite, claimedsprite, lockedsprite;
    engine::Ref<ui::Image> rewardImage;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    /// Redraws the cell from its fields.
    void Refresh();

private:
    bool ready_ = false;  // every reference is set
};

}  // namespace zen
