/*
 * Reads the ad network's settings from the build settings and checks the form of its identifiers.
 * Load passes each number through a range check and stops at the first bad field with an
 * exception, so a caller never receives half-read settings.
 */
#include "platform/sdk/HouseAdSettings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/BuildSettingJson.h"
#include "platform/engine/ContentLoader.h"

namespace zen::sdk {

namespace {

constexpr const char* kSource = "content/settings/build.json";
constexpr std::string_view kPrefix = "ca-app-pub-";

[[noreturn]] void Refuse(const std::string& field, const std::string& problem) {
    throw engine::ContentError(std::string(kSource) + ": houseAds." + field + ": " + problem);
}

// Both bounds are allowed values: a fillRate of exactly 0 or 1 passes.
double Number(const nlohmann::json& ads, const char* field, double low, double high) {
    const auto it = ads.find(field);
    if (it == ads.end()) Refuse(field, "missing");
    if (!it->is_number()) Refuse(field, "not a number");
    const double value = it->get<double>();
    // The finite check is needed because NaN compares false with both bounds and would slip
    // through.
    if (!std::isfinite(value) || value < low || value > high) {
        std::ostringstream range;
        range << "must be from " << low << " to " << high;
        Refuse(field, range.str());
    }
    return value;
}

bool Digits(std::string_view text, std::size_t count) {
    // Compares with '0' and '9' directly, so the locale has no say in what a digit is.
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IdOfForm(std::string_view id, char separator) {
    if (!id.starts_with(kPrefix)) return false;
    id.remove_prefix(kPrefix.size());
    // 27 is 16 digits, the separator at index 16 and 10 digits from index 17. The size is tested
    // first, which keeps id[16] in range.
    return id.size() == 27 && id[16] == separator && Digits(id.substr(0, 16), 16) && Digits(id.substr(17), 10);
}

}  // namespace

HouseAdSettings HouseAdSettings::Load(const std::filesystem::path& contentDir) {
    const nlohmann::json ads = engine::BuildSettingJson(contentDir, "houseAds");
    if (!ads.is_object()) throw engine::ContentError(std::string(kSource) + ": houseAds: missing or not an object");

    HouseAdSettings out;
    out.loadDelaySeconds = Number(ads, "loadDelaySeconds", 0.0, 3600.0);
    out.fillRate = Number(ads, "fillRate", 0.0, 1.0);
    out.videoSeconds = Number(ads, "videoSeconds", 1.0, 600.0);
    out.rewardAmount = Number(ads, "rewardAmount", 0.0, 1e6);
    const auto type = ads.find("rewardType");
    if (type == ads.end() || !type->is_string() || type->get<std::string>().empty())
        Refuse("rewardType", "missing or not a text");
    out.rewardType = type->get<std::string>();
    return out;
}

bool IsAdAppId(std::string_view id) { return IdOfForm(id, '~'); }

bool IsAdUnitId(std::string_view id) { return IdOfForm(id, '/'); }

// Takes the 16 characters after the 11 of the prefix without checking the form. An id shorter than
// the prefix throws std::out_of_range, and the result is valid only as long as the caller's text.
std::string_view AdPublisher(std::string_view id) { return id.substr(kPrefix.size(), 16); }

}  // namespace zen::sdk
