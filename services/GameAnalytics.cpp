#include "services/GameAnalytics.h"

namespace zen {

void GameAnalytics::TrackData(const std::string&) {}

void GameAnalytics::LevelStart(const std::string&) {}

void GameAnalytics::LevelEnd(const std::string&, std::int32_t) {}

void GameAnalytics::LevelEndFail(const std::string&) {}

void GameAnalytics::EarnVirtualCurrency(const std::string&, std::int32_t) {}

void GameAnalytics::SpendVirtualCurrency(const std::string&, std::int32_t, const std::string&, std::int32_t) {}

void GameAnalytics::AdFrequency(std::int32_t) {}

void GameAnalytics::Completed_10_Level() {}

}  // namespace zen
