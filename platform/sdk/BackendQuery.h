#pragma once
// A query of one class of the backend store: an equality filter on one field, optionally a lower
// bound on an integer field, an order and a limit; it finds the objects or counts them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/BackendObject.h"
#include "platform/sdk/BackendTask.h"
#include "platform/sdk/BackendValue.h"

namespace zen::sdk {

/// What a query asks a store for.
struct BackendFilter {
    std::string key;  ///< the field that must equal `value`
    BackendValue value;
    std::string aboveKey;  ///< when set, only objects whose integer field is greater than `above`
    std::int64_t above = 0;
    std::string descendingKey;  ///< when set, the highest integers of this field first
    std::size_t limit = 0;      ///< at most this many objects; 0 is no limit

    /// Whether `fields` passes the equality filter and the bound.
    [[nodiscard]] bool Matches(const BackendFields& fields) const;
};

class BackendQuery {
public:
    /// Keeps only the objects whose `key` equals `value` (a pointer compares by class and id).
    BackendQuery& WhereEqualTo(std::string key, BackendValue value);
    /// Keeps only the objects whose integer `key` is greater than `bound`.
    BackendQuery& WhereGreaterThan(std::string key, std::int64_t bound);
    BackendQuery& OrderByDescending(std::string key);
    BackendQuery& Limit(std::size_t count);
    /// The objects the current user may read that pass the filter. Faults when nobody is logged
    /// in or no filter was given.
    [[nodiscard]] BackendTask<std::vector<BackendObject>> FindAsync() const;
    /// How many objects FindAsync would find without the limit.
    [[nodiscard]] BackendTask<std::int64_t> CountAsync() const;

private:
    friend class Backend;
    BackendQuery(std::shared_ptr<Backend> backend, std::string className)
        : backend_(std::move(backend)), className_(std::move(className)) {}

    std::shared_ptr<Backend> backend_;
    std::string className_;
    BackendFilter filter_;
};

}  // namespace zen::sdk
