#pragma once
// Backend field values as JSON, in the object-store server's form (a pointer is
// {"__type": "Pointer", "className": ..., "objectId": ...}); the local store keeps the same form.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdk/BackendValue.h"

namespace zen::sdk {

[[nodiscard]] nlohmann::json ToJson(const BackendValue& value);
[[nodiscard]] nlohmann::json ToJson(const BackendFields& fields);
/// The value of a JSON field; BackendError naming `where` when it is of a kind no field holds
/// (a boolean, a fraction, a mixed array, ...).
[[nodiscard]] BackendValue ValueFromJson(const nlohmann::json& json, const std::string& where);
/// The fields of a JSON object, without the store's own keys (ids, dates, access lists, login data).
[[nodiscard]] BackendFields FieldsFromJson(const nlohmann::json& object, const std::string& where);

}  // namespace zen::sdk
