/*
 * Turns the text values of RemoteConfig into the typed static fields of RemoteData. Apply walks a
 * table that ties each key to its flag or number, reads the text, parses it strictly and stores
 * the result, stopping at the first value that does not parse. ServiceDefaults supplies the texts
 * that answer for keys the service has no active value for.
 */
#include "services/RemoteData.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/engine/Log.h"

namespace zen {

namespace {

constexpr std::string_view kBlanks = " \t\n\r\f\v";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// [+-] digits [. digits] [e [+-] digits], with digits on at least one side of the point.
bool IsDecimal(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        // Returns how many digits were consumed, so the callers can tell an empty run from a real
        // one.
        const std::size_t from = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Refuses "." and "+e5", while "5." and ".5" pass.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    // The whole text must be used up: "1.5x" fails, and so do "0x10", "inf" and "nan", which
    // strtod alone would accept.
    return i == text.size();
}

// Exactly one of flag and number is set in each entry; Apply picks the parser by testing flag and
// dereferences the other pointer without a check.
struct Field {
    const char* key;
    bool* flag;
    std::int32_t* number;
};

// The order of the reading: a parse failure keeps this key and every later one as they were.
const Field kFields[] = {
    {RemoteData::Full_Ads, &RemoteData::isFullAdsEnabled, nullptr},
    {RemoteData::Ad_Live, &RemoteData::isAdsEnabled, nullptr},
    {RemoteData::Ad_Win_available, &RemoteData::isAds_WinEnabled, nullptr},
    {RemoteData::Ad_Fail_available, &RemoteData::isAds_FailEnabled, nullptr},
    {RemoteData::Ads_Showbanner, &RemoteData::isBannerAds_Enabled, nullptr},
    {RemoteData::Ads_FamilyEnabled, &RemoteData::isFamily_Enabled, nullptr},
    {RemoteData::Ad_Win_Counter, nullptr, &RemoteData::adsWinCounter},
    {RemoteData::Ad_fail_Counter, nullptr, &RemoteData::adsFailCounter},
    {RemoteData::Ad_StartLevel, nullptr, &RemoteData::adsStartlevel},
};

template <class T>
bool Store(const std::optional<T>& parsed, T& field) {
    if (parsed) field = *parsed;
    return parsed.has_value();
}

}  // namespace

std::vector<std::pair<std::string, RemoteConfig::Default>> RemoteData::ServiceDefaults() {
    // Test has a default but no entry in kFields, so Apply never reads it.
    return {{Full_Ads, true},         {Ad_Live, true},
            {Ad_Win_available, true}, {Ad_Fail_available, true},
            {Ads_Showbanner, true},   {Ads_FamilyEnabled, true},
            {Ad_Win_Counter, 2},      {Ad_fail_Counter, 3},
            {Ad_StartLevel, 3},       {Test, 0}};
}

std::optional<bool> RemoteData::ParseBoolean(std::string_view text) {
    const std::string_view word = Trimmed(text);
    const auto is = [word](std::string_view expected) {
        if (word.size() != expected.size()) return false;
        // The expected word must be lower case, since only the input is lowered. The cast matters
        // because tolower is undefined for negative char values.
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(word[i])) != expected[i]) return false;
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

std::optional<std::int32_t> RemoteData::ParseNumber(std::string_view text) {
    // The copy gives strtod the terminating null that a string_view does not promise.
    const std::string number(Trimmed(text));
    if (!IsDecimal(number)) return std::nullopt;
    // A valid decimal beyond a double comes back as infinity, which saturates like any other
    // number beyond the range.
    const double value = std::trunc(std::strtod(number.c_str(), nullptr));
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Truncation drops the fraction toward zero: "2.9" gives 2 and "-2.9" gives -2. The limits are
    // tested before the cast, which would be undefined out of range; "3e9" gives 2147483647.
    if (value <= kMin) return kMin;
    if (value >= kMax) return kMax;
    return static_cast<std::int32_t>(value);
}

namespace {

template <class T>
std::optional<T> Read(const RemoteConfig& config, const char* key, std::optional<T> (*parse)(std::string_view),
                      const char* kind) {
    // A key with neither an active value nor a default arrives as empty text, which both parsers
    // refuse, so it is logged and counts as a failure.
    const std::string text = config.GetValue(key);
    const std::optional<T> value = parse(text);
    if (!value)
        engine::Debug::Log(std::string("Remote value \"") + key + "\" is not a " + kind + ": \"" +
                           engine::OneLine(text) + "\"");
    return value;
}

}  // namespace

std::optional<bool> RemoteData::ReadBoolean(const RemoteConfig& config, const char* key) {
    return Read(config, key, &ParseBoolean, "boolean");
}

std::optional<std::int32_t> RemoteData::ReadNumber(const RemoteConfig& config, const char* key) {
    return Read(config, key, &ParseNumber, "number");
}

bool RemoteData::Apply(const RemoteConfig& config) {
    // Fields stored before a failure keep their new values. If the text for Ad_Win_Counter is "x",
    // the six flags are already updated, the three numbers stay as they were, and the result is
    // false.
    for (const Field& field : kFields) {
        const bool stored = field.flag ? Store(ReadBoolean(config, field.key), *field.flag)
                                       : Store(ReadNumber(config, field.key), *field.number);
        if (!stored) return false;
    }
    return true;
}

}  // namespace zen
