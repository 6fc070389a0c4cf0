#pragma once
// The analytics service as the game sees it: events with parameters and user properties, handed
// over without waiting. This build keeps them in the data folder, one JSON line each in
// analytics.jsonl (see AnalyticsRecord.h), written by a thread of their own.
//
// Collection is on from the start; while it is off, nothing is kept. Callable from any thread;
// records keep the order they were accepted in.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsRecord.h"

namespace zen::sdk {

class Analytics {
public:
    /// The file, in the data folder of the moment a record is accepted.
    static constexpr const char* kFileName = "analytics.jsonl";

    // The service's predefined names.
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kEventLevelEnd = "level_end";
    static constexpr const char* kEventPostScore = "post_score";
    static constexpr const char* kEventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* kEventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr const char* kParameterLevel = "level";
    static constexpr const char* kParameterLevelName = "level_name";
    static constexpr const char* kParameterScore = "score";
    static constexpr const char* kParameterItemName = "item_name";
    static constexpr const char* kParameterQuantity = "quantity";
    static constexpr const char* kParameterValue = "value";
    static constexpr const char* kParameterVirtualCurrencyName = "virtual_currency_name";

    static void SetAnalyticsCollectionEnabled(bool enabled);
    [[nodiscard]] static bool collectionEnabled();

    static void LogEvent(std::string name, std::vector<AnalyticsParameter> params);
    static void LogEvent(std::string name, std::string parameterName, std::string value);
    static void LogEvent(std::string name, std::string parameterName, std::int64_t value);
    static void SetUserProperty(std::string name, std::string value);

    /// Returns once everything accepted so far is in the file, or held back by a failing file
    /// (then reported to UnsavedFiles).
    static void Flush();
    /// Flush, then end the writer's thread; the next record starts a new one. At the end of a run.
    static void Close();
};

}  // namespace zen::sdk
