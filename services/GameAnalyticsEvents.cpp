/*
 * Turns the game's events into calls on the analytics service, building the name and parameters of
 * each. Events that take their level as text pass it through ReadLevel first and send nothing when
 * it is refused; those given a number format it themselves. No state is kept here: the level
 * property is read from the saved preferences each time it is set, so a new "CurrentUnlockedLevel"
 * has to be stored before the call that should report it.
 */
#include <charconv>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "services/GameAnalytics.h"

namespace zen {

namespace {

using sdk::Analytics;
using Level = std::int64_t;

// Uses the text as given: "7" becomes "Level - 7", while "007" keeps its zeros here although its
// number parameter is 7.
std::string LevelName(const std::string& levelNum) { return "Level - " + levelNum; }

/// `levelNum` as the integer it holds; callers pass the decimal text of a level number, so
/// anything else is logged and its event not sent.
std::optional<Level> ReadLevel(const std::string& levelNum, const char* operation) {
    Level level = 0;
    const char* end = levelNum.data() + levelNum.size();
    // from_chars skips no leading spaces and accepts no plus sign, but it does take a minus. It
    // stops at the first character that does not fit, so "12a" leaves stop at the 'a', short of
    // end, and is refused below.
    const auto [stop, error] = std::from_chars(levelNum.data(), end, level);
    // A number too large for 64 bits is refused as well, through the error code.
    if (levelNum.empty() || error != std::errc{} || stop != end) {
        engine::Debug::LogError(engine::OneLine(std::string("GameAnalytics.") + operation + ": level number '" +
                                                levelNum + "' is not a decimal integer; no event sent"));
        return std::nullopt;
    }
    return level;
}

}  // namespace

void GameAnalytics::TrackData(const std::string& menu) { Analytics::LogEvent("Open_Screen", "Screen_Name", menu); }

void GameAnalytics::LevelStart(const std::string& levelNum) {
    const std::optional<Level> level = ReadLevel(levelNum, "LevelStart");
    if (!level) return;
    Analytics::LogEvent(Analytics::kEventLevelStart,
                        {{Analytics::kParameterLevelName, LevelName(levelNum)}, {Analytics::kParameterLevel, *level}});
    // Taken from the stored level, not from levelNum: replaying level 3 with 20 stored reports 20.
    SetCurrentLevelProperty();
}

void GameAnalytics::LevelEnd(const std::string& levelNum, std::int32_t Scorevalue) {
    const std::optional<Level> level = ReadLevel(levelNum, "LevelEnd");
    if (!level) return;
    const Level score = Scorevalue;
    Analytics::LogEvent(Analytics::kEventLevelEnd, {{Analytics::kParameterLevelName, LevelName(levelNum)},
                                                    {Analytics::kParameterLevel, *level},
                                                    {Analytics::kParameterScore, score}});
    // The same score goes out a second time as its own event, this time without the level name.
    Analytics::LogEvent(Analytics::kEventPostScore,
                        {{Analytics::kParameterLevel, *level}, {Analytics::kParameterScore, score}});
}

void GameAnalytics::LevelEndFail(const std::string& levelNum) {
    const std::optional<Level> level = ReadLevel(levelNum, "LevelEndFail");
    if (!level) return;
    Analytics::LogEvent("level_failed",
                        {{Analytics::kParameterLevelName, LevelName(levelNum)}, {Analytics::kParameterLevel, *level}});
}

void GameAnalytics::EarnVirtualCurrency(const std::string& item_Name, std::int32_t quantity) {
    // The currency is fixed here, whereas SpendVirtualCurrency takes it from its caller.
    // Level{quantity} merely widens the number to 64 bits; it is not a level.
    Analytics::LogEvent(Analytics::kEventEarnVirtualCurrency, {{Analytics::kParameterVirtualCurrencyName, "Diamonds"},
                                                               {Analytics::kParameterItemName, item_Name},
                                                               {Analytics::kParameterValue, Level{quantity}}});
}

void GameAnalytics::SpendVirtualCurrency(const std::string& item_Name, std::int32_t quantity,
                                         const std::string& Currencytype, std::int32_t value) {
    // Multiplied in single precision, as the service's float parameter was: 100 gives 9.8999996.
    const double reported = double(float(value) * 0.099f);
    // Only value is scaled. The quantity goes out unchanged.
    Analytics::LogEvent(Analytics::kEventSpendVirtualCurrency,
                        {{Analytics::kParameterItemName, item_Name},
                         {Analytics::kParameterQuantity, Level{quantity}},
                         {Analytics::kParameterVirtualCurrencyName, Currencytype},
                         {Analytics::kParameterValue, reported}});
}

void GameAnalytics::AdFrequency(std::int32_t value) {
    // Setting the property replaces its last value, so callers pass the running total and not an
    // increment.
    Analytics::SetUserProperty("Ad_Frequency", std::to_string(value));
}

void GameAnalytics::Completed_10_Level() {
    // The name stays at level 10 even when InitializeAnalytics calls this for a player who is
    // further on.
    Analytics::LogEvent("Completed_10_Levels", Analytics::kParameterLevelName, LevelName("10"));
}

void GameAnalytics::DayRewardBonus(std::int32_t dayValue) {
    Analytics::LogEvent("Daily_Bonus", "Claimed_Day", Level{dayValue});
}

void GameAnalytics::ExtraMovesTrack(std::int32_t levelNum) {
    // A number needs no ReadLevel check, so the event is sent for any value, 0 and negatives
    // included.
    Analytics::LogEvent("Used_Extra_5_Moves", {{Analytics::kParameterLevelName, LevelName(std::to_string(levelNum))},
                                               {Analytics::kParameterLevel, Level{levelNum}}});
}

void GameAnalytics::Booster_Track(const std::string& boosterName, const std::string& boosterType_Pack) {
    Analytics::LogEvent("Booster_Purchase", {{"BoosterName", boosterName}, {"BoosterPack", boosterType_Pack}});
}

void GameAnalytics::BoosterUsed(const std::string& boosterName, std::int32_t levelNum) {
    // Level and booster are folded into one text: "Bomb" on level 7 gives "Level_7 - Bomb".
    Analytics::LogEvent("Boosters_Consumed",
                        {{"BoosterName", boosterName},
                         {"Level_BoosterUsed", "Level_" + std::to_string(levelNum) + " - " + boosterName}});
}

void GameAnalytics::Completed_5_days(std::int32_t levelNum) {
    Analytics::LogEvent("Played_5_Days", {{Analytics::kParameterLevelName, LevelName(std::to_string(levelNum))},
                                          {Analytics::kParameterLevel, Level{levelNum}}});
}

void GameAnalytics::SetCurrentLevelProperty() {
    Analytics::SetUserProperty("Current_Level", std::to_string(engine::Prefs::GetInt("CurrentUnlockedLevel", 0)));
}

}  // namespace zen
