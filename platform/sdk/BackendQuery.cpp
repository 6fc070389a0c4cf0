#include "platform/sdk/BackendQuery.h"

#include "platform/sdk/Backend.h"

namespace zen::sdk {

BackendQuery& BackendQuery::WhereEqualTo(std::string key, BackendValue value) {
    key_ = std::move(key);
    value_ = std::move(value);
    return *this;
}

BackendTask<std::vector<BackendObject>> BackendQuery::FindAsync() const {
    return backend_->FindAsync(className_, key_, value_);
}

}  // namespace zen::sdk
