/*
 * Collects a query's conditions in one filter and hands a copy to the client to find or count.
 * Each setter overwrites its part, so a second WhereEqualTo replaces the first instead of adding
 * to it.
 */
#include "platform/sdk/BackendQuery.h"

#include "platform/sdk/Backend.h"

namespace zen::sdk {

// Equality comes first, then the optional bound, which is strict: with above at 100, 100 fails and
// 101 passes. A bounded field that is missing or not an integer fails too.
bool BackendFilter::Matches(const BackendFields& fields) const {
    const auto field = fields.find(key);
    if (field == fields.end() || field->second != value) return false;
    if (aboveKey.empty()) return true;
    const auto bounded = fields.find(aboveKey);
    const auto* number = bounded == fields.end() ? nullptr : std::get_if<std::int64_t>(&bounded->second);
    return number && *number > above;
}

BackendQuery& BackendQuery::WhereEqualTo(std::string key, BackendValue value) {
    filter_.key = std::move(key);
    filter_.value = std::move(value);
    return *this;
}

BackendQuery& BackendQuery::WhereGreaterThan(std::string key, std::int64_t bound) {
    filter_.aboveKey = std::move(key);
    filter_.above = bound;
    return *this;
}

BackendQuery& BackendQuery::OrderByDescending(std::string key) {
    filter_.descendingKey = std::move(key);
    return *this;
}

BackendQuery& BackendQuery::Limit(std::size_t count) {
    filter_.limit = count;
    return *this;
}

BackendTask<std::vector<BackendObject>> BackendQuery::FindAsync() const {
    return backend_->FindAsync(className_, filter_);
}

BackendTask<std::int64_t> BackendQuery::CountAsync() const { return backend_->CountAsync(className_, filter_); }

}  // namespace zen::sdk
