#pragma once
// A query of one class of the backend store with an equality filter on one field.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/BackendObject.h"
#include "platform/sdk/BackendTask.h"
#include "platform/sdk/BackendValue.h"

namespace zen::sdk {

class BackendQuery {
public:
    /// Keeps only the objects whose `key` equals `value` (a pointer compares by class and id).
    BackendQuery& WhereEqualTo(std::string key, BackendValue value);
    /// The objects the current user may read that pass the filter. Faults when nobody is logged
    /// in or no filter was given.
    [[nodiscard]] BackendTask<std::vector<BackendObject>> FindAsync() const;

private:
    friend class Backend;
    BackendQuery(std::shared_ptr<Backend> backend, std::string className)
        : backend_(std::move(backend)), className_(std::move(className)) {}

    std::shared_ptr<Backend> backend_;
    std::string className_;
    std::string key_;
    BackendValue value_;
};

}  // namespace zen::sdk
