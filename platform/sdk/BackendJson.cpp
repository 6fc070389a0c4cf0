/*
 * Converts field values between the variant the client works with and the JSON the stores keep.
 * Writing visits the variant's alternatives; reading picks one from the JSON kind and throws
 * BackendError for whatever fits none. FieldsFromJson applies this to a whole object, so one unfit
 * field refuses all of it.
 */
#include "platform/sdk/BackendJson.h"

#include <cmath>
#include <limits>
#include <set>

namespace zen::sdk {

namespace {

[[noreturn]] void Refuse(const std::string& where, const std::string& problem) {
    throw BackendError(where + ": " + problem);
}

// Gives nothing for a number that does not fit a signed 64-bit integer exactly; the callers turn
// that into an error.
std::optional<std::int64_t> Integer(const nlohmann::json& json) {
    // The library also calls unsigned numbers integers, so they are excluded here and get their
    // own range check below.
    if (json.is_number_integer() && !json.is_number_unsigned()) return json.get<std::int64_t>();
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        // 9223372036854775807 passes; one more would turn negative in the cast and is refused.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    // The server keeps numbers as doubles; a whole one is an integer.
    if (json.is_number_float()) {
        const double value = json.get<double>();
        // Below 9.0e15, which is under 2^53, doubles represent every whole number exactly. So 3.0
        // becomes 3, while 3.5 and 1e16 are refused. The finite and range checks must precede the
        // cast, which is undefined for values out of range.
        if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
            return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

struct ToJsonVisitor {
    nlohmann::json operator()(std::int64_t value) const { return value; }
    nlohmann::json operator()(const std::string& value) const { return value; }
    nlohmann::json operator()(const std::vector<std::int64_t>& value) const { return value; }
    nlohmann::json operator()(const std::map<std::string, std::string>& value) const { return value; }
    nlohmann::json operator()(const BackendPointer& value) const {
        // The "__type" key is what lets ValueFromJson tell a pointer from a map of texts.
        return {{"__type", "Pointer"}, {"className", value.className}, {"objectId", value.objectId}};
    }
};

}  // namespace

const char* KindName(const BackendValue& value) {
    // The cases are positions in BackendValue's list of alternatives, so a change to that order
    // must be made here as well.
    switch (value.index()) {
        case 0: return "an integer";
        case 1: return "a text";
        case 2: return "a list of integers";
        case 3: return "a map of texts";
        default: return "a pointer";
    }
}

nlohmann::json ToJson(const BackendValue& value) { return std::visit(ToJsonVisitor{}, value); }

nlohmann::json ToJson(const BackendFields& fields) {
    // Starting from an explicit object makes an empty field set come out as {} rather than null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : fields) out[key] = ToJson(value);
    return out;
}

BackendValue ValueFromJson(const nlohmann::json& json, const std::string& where) {
    if (json.is_number()) {
        if (const auto value = Integer(json)) return *value;
        Refuse(where, "a number that is not an integer (" + json.dump() + ")");
    }
    if (json.is_string()) return json.get<std::string>();
    // Every entry must be an integer: [1, 2.0] gives 1 and 2, while [1, "a"] is refused. An empty
    // array is an empty list.
    if (json.is_array()) {
        std::vector<std::int64_t> list;
        for (const auto& entry : json) {
            const auto value = Integer(entry);
            if (!value) Refuse(where, "a list with an entry that is not an integer");
            list.push_back(*value);
        }
        return list;
    }
    if (json.is_object()) {
        const auto type = json.find("__type");
        // The presence of "__type" decides: with it the object must be a complete pointer, without
        // it every entry must be a text. An empty object is an empty map.
        if (type != json.end()) {
            if (*type != "Pointer" || !json.contains("className") || !json["className"].is_string() ||
                !json.contains("objectId") || !json["objectId"].is_string())
                Refuse(where, "an object of a type no field holds");
            return BackendPointer{json["className"].get<std::string>(), json["objectId"].get<std::string>()};
        }
        std::map<std::string, std::string> map;
        for (const auto& [key, entry] : json.items()) {
            if (!entry.is_string()) Refuse(where, "a map whose entry \"" + key + "\" is not a text");
            map.emplace(key, entry.get<std::string>());
        }
        return map;
    }
    Refuse(where, std::string("a ") + json.type_name() + ", which no field holds");
}

BackendFields FieldsFromJson(const nlohmann::json& object, const std::string& where) {
    // These keys are skipped before their values are converted, so a nested value such as an
    // access list does not make the whole object fail.
    static const std::set<std::string> own = {"objectId", "createdAt", "updatedAt", "ACL", "sessionToken",
                                              "authData", "authDataResponse", "username"};
    if (!object.is_object()) Refuse(where, "not an object");
    BackendFields fields;
    for (const auto& [key, value] : object.items())
        if (!own.contains(key)) fields.emplace(key, ValueFromJson(value, where + " field " + key));
    return fields;
}

}  // namespace zen::sdk
