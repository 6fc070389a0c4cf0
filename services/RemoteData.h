#pragma once
// The remote switches and thresholds of the advertising, one set for the whole process. The values
// below hold until the remote configuration is applied for the first time; from then on they hold
// what was applied last.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/RemoteConfig.h"

namespace zen {

struct RemoteData {
    // Remote keys.
    static constexpr const char* Full_Ads = "All_ADS";
    static constexpr const char* Ad_Live = "AdsLive";
    static constexpr const char* Ad_Win_available = "Ads_At_LevelWin";
    static constexpr const char* Ad_Fail_available = "Ads_At_LevelFail";
    static constexpr const char* Ad_Win_Counter = "Ad_LevelWin_Counter";
    static constexpr const char* Ad_fail_Counter = "Ad_LevelFail_Counter";
    static constexpr const char* Ad_StartLevel = "Ad_StartLevel";
    static constexpr const char* Ads_Showbanner = "Ads_Showbanner";
    static constexpr const char* Ads_FamilyEnabled = "theme_family";
    static constexpr const char* Test = "Test";  ///< feeds the debug summary only

    // Values.
    static inline bool isFullAdsEnabled = true;   ///< master switch of all advertising
    static inline bool isAdsEnabled = true;       ///< interstitials after wins and losses
    static inline bool isAds_WinEnabled = true;   ///< interstitial after wins
    static inline bool isAds_FailEnabled = true;  ///< interstitial after losses
    static inline bool isBannerAds_Enabled = true;
    static inline bool isFamily_Enabled = true;     ///< requests ask for family-safe ads
    static inline std::int32_t adsWinCounter = 3;   ///< wins before a win interstitial
    static inline std::int32_t adsFailCounter = 3;  ///< losses before a lose interstitial
    static inline std::int32_t adsStartlevel = 3;   ///< lowest "LastLevel" with interstitials

    /// What the service answers for a key with no remote value, in the order it is given them.
    [[nodiscard]] static std::vector<std::pair<std::string, RemoteConfig::Default>> ServiceDefaults();

    /// The word true or false in any letter case, blanks around allowed; nothing else.
    [[nodiscard]] static std::optional<bool> ParseBoolean(std::string_view text);
    /// A decimal number (sign, fraction and exponent allowed, blanks around) cut toward zero to a
    /// 32-bit integer; one beyond that range gives the nearest end of it.
    [[nodiscard]] static std::optional<std::int32_t> ParseNumber(std::string_view text);

    /// The key's value read as a boolean or a number; a text that does not parse is logged and
    /// gives none.
    [[nodiscard]] static std::optional<bool> ReadBoolean(const RemoteConfig& config, const char* key);
    [[nodiscard]] static std::optional<std::int32_t> ReadNumber(const RemoteConfig& config, const char* key);

    /// Reads every value field from `config`, flags first, in the fixed order. A text that does
    /// not parse is logged and ends the reading there: that field and the later ones keep their
    /// values, and the result is false.
    static bool Apply(const RemoteConfig& config);
};

}  // namespace zen
