#pragma once
// What the analytics service keeps: events with their parameters and user properties, each
// stamped with the moment it was accepted, and the JSON line each becomes in the analytics file.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zen::sdk {

/// A parameter's value: text, integer or floating-point, written to the file as that JSON kind.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> params;  ///< in the order they were added
};

struct AnalyticsUserProperty {
    std::string name;
    std::string value;
};

struct AnalyticsRecord {
    double time = 0.0;  ///< seconds since the epoch
    std::variant<AnalyticsEvent, AnalyticsUserProperty> what;
};

/// One line of the analytics file, without its line break:
/// {"t":1798230396.201,"event":"level_start","params":{"level_name":"Level - 1","level":1}}
/// or {"t":1798230396.201,"user_property":"Current_Level","value":"0"}. Text that is not UTF-8 is
/// written with replacement characters; a floating-point value that is not finite as null.
[[nodiscard]] std::string JsonLine(const AnalyticsRecord& record);

}  // namespace zen::sdk
