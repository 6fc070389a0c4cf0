#pragma once
// How the house ad network behaves, from the "houseAds" object of content/settings/build.json:
//   {"loadDelaySeconds": 0.1, "fillRate": 1, "videoSeconds": 15, "rewardAmount": 10, "rewardType": "coins"}
// and the form of the network's identifiers.
#include <filesystem>
#include <string>
#include <string_view>

namespace zen::sdk {

struct HouseAdSettings {
    double loadDelaySeconds = 0.1;  ///< game-clock seconds from a load to its answer
    double fillRate = 1.0;          ///< the share of loads that get an ad, 0 to 1, spread evenly
    double videoSeconds = 15.0;     ///< how long a rewarded video runs before it pays
    double rewardAmount = 10.0;     ///< what the earned-reward event reports
    std::string rewardType = "coins";

    /// Reads the settings of `contentDir`; throws engine::ContentError naming the file and the
    /// field when the file, the object or a field is missing or out of range.
    [[nodiscard]] static HouseAdSettings Load(const std::filesystem::path& contentDir);
};

/// "ca-app-pub-", 16 digits, "~", 10 digits.
[[nodiscard]] bool IsAdAppId(std::string_view id);
/// "ca-app-pub-", 16 digits, "/", 10 digits.
[[nodiscard]] bool IsAdUnitId(std::string_view id);
/// The publisher number of an app or ad unit identifier of the right form.
[[nodiscard]] std::string_view AdPublisher(std::string_view id);

}  // namespace zen::sdk
