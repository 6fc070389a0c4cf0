#pragma once
// The remote switches and thresholds of the advertising, one set for the whole process. The values
// below hold until the remote configuration is applied.
#include <cstdint>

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
};

}  // namespace zen
