/*
 * Gives locked access to the state that all handles of one object share. Set records a value and
 * marks its key dirty; the typed getters go through one template that checks presence and kind.
 * SaveAsync passes the state to the client that made it, which clears the keys once they are
 * stored.
 */
#include "platform/sdk/BackendObject.h"

#include <limits>

#include "platform/sdk/Backend.h"

namespace zen::sdk {

namespace {

// Stored integers are 64-bit. 2147483647 passes and 2147483648 throws instead of wrapping to a
// negative number.
std::int32_t Narrow(std::int64_t value, const std::string& key) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw BackendError("field " + key + ": " + std::to_string(value) + " is out of the 32-bit range");
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string BackendObject::ObjectId() const {
    std::lock_guard lock(state_->mutex);
    return state_->objectId;
}

void BackendObject::Set(const std::string& key, BackendValue value) {
    std::lock_guard lock(state_->mutex);
    state_->fields[key] = std::move(value);
    // The key becomes dirty even when the new value equals the old one.
    state_->dirty.insert(key);
}

void BackendObject::Set(const std::string& key, const std::vector<std::int32_t>& list) {
    // The other overload takes the lock; locking here as well would deadlock on the non-recursive
    // mutex.
    Set(key, BackendValue(std::vector<std::int64_t>(list.begin(), list.end())));
}

// The kind must match exactly, with no conversion between kinds. The value is copied before the
// lock is released, so a later Set cannot change what the caller holds.
template <class V>
V BackendObject::Get(const std::string& key, const char* kind) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->fields.find(key);
    if (it == state_->fields.end())
        throw BackendError(state_->className + " " + state_->objectId + ": no field " + key);
    const V* value = std::get_if<V>(&it->second);
    if (!value)
        throw BackendError(state_->className + " " + state_->objectId + ": field " + key + " is " +
                           KindName(it->second) + ", not " + kind);
    return *value;
}

std::int32_t BackendObject::GetInt(const std::string& key) const {
    return Narrow(Get<std::int64_t>(key, "an integer"), key);
}

std::vector<std::int32_t> BackendObject::GetList(const std::string& key) const {
    std::vector<std::int32_t> out;
    // One entry outside the 32-bit range makes the whole call throw; no partial list is returned.
    for (const std::int64_t entry : Get<std::vector<std::int64_t>>(key, "a list of integers"))
        out.push_back(Narrow(entry, key));
    return out;
}

std::string BackendObject::GetText(const std::string& key) const { return Get<std::string>(key, "a text"); }

std::int64_t BackendObject::GetLong(const std::string& key) const { return Get<std::int64_t>(key, "an integer"); }

BackendPointer BackendObject::GetPointer(const std::string& key) const {
    return Get<BackendPointer>(key, "a pointer");
}

bool BackendObject::IsKeyDirty(const std::string& key) const {
    std::lock_guard lock(state_->mutex);
    return state_->dirty.contains(key);
}

BackendTask<Nothing> BackendObject::SaveAsync() {
    // The locked pointer keeps the client alive during the call. If it is already gone, the caller
    // gets a faulted task rather than an exception.
    if (const std::shared_ptr<Backend> owner = state_->owner.lock()) return owner->Save(state_);
    return BackendTask<Nothing>::Run([]() -> Nothing { throw BackendError("the backend client is gone"); },
                                     [] { return false; });
}

bool BackendUser::IsAuthenticated() const {
    std::lock_guard lock(state_->mutex);
    // Turns false on an old handle once MakeUser installs another login's user.
    return state_->authenticated;
}

}  // namespace zen::sdk
