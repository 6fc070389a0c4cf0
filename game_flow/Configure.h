#pragma once
// The long-lived holder of the progress record and the ad state; one per application run.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "game_flow/PlayerData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SavedFile.h"

namespace zen {

class Configure : public engine::Behaviour {
public:
    enum class AdType : std::int32_t { None = 0, Win = 1, Lose = 2 };
    enum class RewardType : std::int32_t { None = 0, ContinueGame = 1, Coins = 2 };

    static inline engine::Ref<Configure> instance;
    PlayerData playerDat;
    bool canAdReward = false;
    std::int32_t adWinCounter = 0;
    std::int32_t adLoseCounter = 0;
    bool intAdsLoaded = false;
    bool rewAdsLoaded = false;
    bool adShown = false;
    RewardType currentReward = RewardType::None;
    bool completedAd = false;

    void Fields(engine::FieldVisitor& v) override { v.Field("playerDat", playerDat); }
    void Awake() override;
    void Start() override;

    /// Reads the progress file into playerDat; a missing or damaged file keeps the record as it is
    /// (a damaged one, or something other than a regular file, is moved aside at the next save).
    /// Temporaries left by killed processes are removed.
    void LoadData();
    /// Writes playerDat to the progress file, atomically; a save that fails is said once and tried
    /// again with the newest record (engine::SavedFile).
    void SaveData();
    /// Appends the record's skin ids to `ids` (nothing when the record has no list).
    void SaveBallsBoughDataObjToInt(std::vector<std::int32_t>& ids) const;
    /// Replaces the record's skin list by `ids`, in order.
    void SaveBallsBoughDataIntToObj(const std::vector<std::int32_t>& ids);

    void IncreaseAdCounter(AdType adType);
    void ResetAdCounter(AdType adType);
    [[nodiscard]] std::int32_t ReturnAdCounter(AdType adType) const;
    void SetIsAdCompleted(bool set) { completedAd = set; }
    [[nodiscard]] bool ReturnIsAdCompleted() const { return completedAd; }
    void SetCanAdReward(bool t) { canAdReward = t; }
    [[nodiscard]] bool CanAdReward() const { return canAdReward; }

    /// The progress file: the data folder + "/PlayerData.dat".
    [[nodiscard]] static std::filesystem::path ProgressPath();

private:
    engine::SavedFile& ProgressFile();

    // Shared, so that Configure stays copyable for Instantiate; a copy makes its own when it loads.
    std::shared_ptr<engine::SavedFile> progressFile_;
};

}  // namespace zen
