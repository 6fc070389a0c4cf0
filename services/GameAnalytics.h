#pragma once
// The analytics events the game reports. The analytics service is not connected yet: every event
// is accepted and goes nowhere.
#include <cstdint>
#include <string>

namespace zen {

class GameAnalytics {
public:
    /// A screen of the level scene opened.
    static void TrackData(const std::string& menu);
    static void LevelStart(const std::string& levelNum);
    static void LevelEnd(const std::string& levelNum, std::int32_t Scorevalue);
    static void LevelEndFail(const std::string& levelNum);
    static void EarnVirtualCurrency(const std::string& item_Name, std::int32_t quantity);
    static void SpendVirtualCurrency(const std::string& item_Name, std::int32_t quantity,
                                     const std::string& Currencytype, std::int32_t value);
    /// The number of interstitials shown on this device so far.
    static void AdFrequency(std::int32_t value);
    static void Completed_10_Level();
};

}  // namespace zen
