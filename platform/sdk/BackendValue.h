#pragma once
// What a field of a backend object holds: the kinds the cloud profile uses, nothing more.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zen::sdk {

/// A reference to another object ("userid" points at the record's user).
struct BackendPointer {
    std::string className;
    std::string objectId;
    bool operator==(const BackendPointer&) const = default;
};

using BackendValue = std::variant<std::int64_t, std::string, std::vector<std::int64_t>,
                                  std::map<std::string, std::string>, BackendPointer>;
using BackendFields = std::map<std::string, BackendValue>;

/// A backend operation that went wrong: a refused or failed request, an answer of the wrong form,
/// a field missing or of another kind. The message is one line and never holds a token or a key.
class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// "an integer", "a text", ...: for messages about a field of the wrong kind.
[[nodiscard]] const char* KindName(const BackendValue& value);

}  // namespace zen::sdk
