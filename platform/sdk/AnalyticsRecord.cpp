#include "platform/sdk/AnalyticsRecord.h"

#include <nlohmann/json.hpp>

namespace zen::sdk {

namespace {

// Ordered, so that a line reads "t", then the name, then the parameters in the order they were added.
using Json = nlohmann::ordered_json;

struct ToJson {
    Json& line;

    void operator()(const AnalyticsEvent& event) const {
        line["event"] = event.name;
        Json params = Json::object();
        for (const AnalyticsParameter& p : event.params)
            std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
        line["params"] = std::move(params);
    }
    void operator()(const AnalyticsUserProperty& property) const {
        line["user_property"] = property.name;
        line["value"] = property.value;
    }
};

}  // namespace

std::string JsonLine(const AnalyticsRecord& record) {
    Json line = Json::object();
    line["t"] = record.time;
    std::visit(ToJson{line}, record.what);
    // A menu name from content may hold any bytes; a line with replacement characters beats an
    // exception on the writer's thread.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zen::sdk
