#pragma once
// One object of the backend store: a class name, an id once saved, and fields. Copies are handles
// to the same object, which may be used from the main loop and from continuations at once.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/sdk/BackendTask.h"
#include "platform/sdk/BackendValue.h"

namespace zen::sdk {

class Backend;

class BackendObject {
public:
    [[nodiscard]] const std::string& ClassName() const { return state_->className; }
    /// Empty until the object has been saved once.
    [[nodiscard]] std::string ObjectId() const;
    /// A reference to this object, for a field of another ("userid").
    [[nodiscard]] BackendPointer Pointer() const { return {state_->className, ObjectId()}; }

    /// Changes a field here; it is changed and unsaved until a save of it succeeds.
    void Set(const std::string& key, BackendValue value);
    void Set(const std::string& key, const std::vector<std::int32_t>& list);
    /// Field values; BackendError names the field when it is missing or of another kind.
    [[nodiscard]] std::int32_t GetInt(const std::string& key) const;
    [[nodiscard]] std::vector<std::int32_t> GetList(const std::string& key) const;
    [[nodiscard]] std::string GetText(const std::string& key) const;
    [[nodiscard]] std::int64_t GetLong(const std::string& key) const;
    [[nodiscard]] BackendPointer GetPointer(const std::string& key) const;
    /// Whether the field has been changed here and not saved since.
    [[nodiscard]] bool IsKeyDirty(const std::string& key) const;

    /// Sends the changed fields: creates the object when it has no id yet, updates it otherwise.
    /// Faults once the backend client that made the object is gone.
    BackendTask<Nothing> SaveAsync();

protected:
    friend class Backend;
    struct State {
        State(std::weak_ptr<Backend> owner_, std::string className_)
            : owner(std::move(owner_)), className(std::move(className_)) {}
        const std::weak_ptr<Backend> owner;  // not shared: the backend keeps its current user
        const std::string className;
        mutable std::mutex mutex;
        std::string objectId;
        BackendFields fields;
        std::set<std::string> dirty;
        bool authenticated = false;  // a user that holds the client's session
    };
    explicit BackendObject(std::shared_ptr<State> state) : state_(std::move(state)) {}
    /// A copy of the field's value of kind V; `kind` names it in the error.
    template <class V>
    [[nodiscard]] V Get(const std::string& key, const char* kind) const;

    std::shared_ptr<State> state_;
};

/// The backend's user object; the current user holds the session the client's requests carry.
class BackendUser : public BackendObject {
public:
    [[nodiscard]] bool IsAuthenticated() const;

private:
    friend class Backend;
    using BackendObject::BackendObject;
};

}  // namespace zen::sdk
