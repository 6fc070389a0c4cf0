/*
 * Joins the two stores to the objects, queries and users the game handles. Initialize picks a
 * store and restores its kept session; a login then replaces the session and current user together
 * under the client's mutex. Saves, finds and counts run as tasks: each copies what it needs up
 * front, reads the session when it runs, and calls the store's matching request. The tasks hold
 * the client alive and share one shutdown flag as their cancel check.
 */
#include "platform/sdk/Backend.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/sdk/LocalObjectStore.h"
#include "platform/sdk/RestObjectStore.h"

namespace zen::sdk {

namespace fs = std::filesystem;

namespace {

// The session and the local store hold login tokens: their folder is the player's alone.
fs::path PrivateFolder(const fs::path& dataDir) {
    const fs::path folder = dataDir / "backend";
    std::error_code error;
    fs::create_directories(folder, error);
    // Replace sets the mode outright, so a folder left over from an earlier run with wider access
    // is narrowed too.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    return folder;
}

// Which store a kept session belongs to: a session of one server means nothing to another.
std::string StoreName(const BackendSettings& settings) {
    return settings.serverUrl.empty() ? "local" : settings.serverUrl;
}

}  // namespace

std::shared_ptr<Backend> Backend::Initialize(const BackendSettings& settings, const fs::path& dataDir) {
    std::shared_ptr<Backend> backend;
    if (settings.serverUrl.empty())
        backend = std::make_shared<LocalObjectStore>(settings, dataDir);
    else
        backend = std::make_shared<RestObjectStore>(settings, dataDir);
    // This cannot move into the constructor: the restored user's state needs shared_from_this,
    // which works only once a shared_ptr owns the client.
    backend->LoadSession();
    return backend;
}

// Building the session file path also creates the private folder, so that step comes before the
// constructor body of the derived store.
Backend::Backend(BackendSettings settings, const fs::path& dataDir)
    : settings_(std::move(settings)), sessionFile_(PrivateFolder(dataDir) / "session.json", "backend session file") {}

std::optional<BackendUser> Backend::CurrentUser() const {
    std::lock_guard lock(mutex_);
    return user_;
}

// If LogIn throws, MakeUser is not reached and the earlier user and session stay in place. On
// success the user is already current when the task gives its result.
BackendTask<BackendUser> Backend::LogInWithSocialAsync(std::string socialUserId, std::string accessToken,
                                                       std::chrono::system_clock::time_point expiration) {
    SocialLogin login{settings_.authProvider, std::move(socialUserId), std::move(accessToken), expiration};
    return BackendTask<BackendUser>::Run(
        [self = shared_from_this(), login] { return self->MakeUser(self->LogIn(login)); }, CancelledCheck());
}

BackendObject Backend::CreateObject(std::string className) {
    return BackendObject(std::make_shared<BackendObject::State>(shared_from_this(), std::move(className)));
}

BackendQuery Backend::Query(std::string className) { return BackendQuery(shared_from_this(), std::move(className)); }

// Only raises the flag, without waiting for running tasks; they see it through CancelledCheck.
// Nothing lowers it again, so a client that was shut down stays so.
void Backend::Shutdown() { shutDown_ = true; }

std::function<bool()> Backend::CancelledCheck() const {
    return [self = shared_from_this()] { return self->shutDown_.load(); };
}

// Hands out a copy, so a request already under way keeps the session it began with even when
// another login replaces the current one.
Backend::Session Backend::CurrentSession() const {
    std::lock_guard lock(mutex_);
    if (!session_) throw BackendError("nobody is logged in to the backend");
    return *session_;
}

// Fields go straight into the new state without marking keys dirty, so a save right after a login
// has nothing to send.
BackendUser Backend::MakeUser(const LoggedIn& login) {
    auto state = std::make_shared<BackendObject::State>(shared_from_this(), "_User");
    state->objectId = login.session.userId;
    state->fields = login.fields;
    state->authenticated = true;
    std::lock_guard lock(mutex_);
    if (user_) {
        // Lock order is the client's mutex first, then an object's. Code that holds an object's
        // mutex must not call CurrentSession, or two threads could block each other.
        std::lock_guard userLock(user_->state_->mutex);
        // Handles to the previous user share this state, so copies the game still holds report
        // themselves as logged out too.
        user_->state_->authenticated = false;
    }
    session_ = login.session;
    user_ = BackendUser(state);
    // Must follow the assignment of session_, which it writes out, and runs under the lock so that
    // the file and the current user change in the same order.
    SaveSession();
    return *user_;
}

// Sends the fields that are dirty at the moment of the call. A request that throws skips the
// clearing of dirty keys, so a later save sends them again.
BackendTask<Nothing> Backend::Save(const std::shared_ptr<BackendObject::State>& object) {
    std::string objectId;
    BackendFields changes;
    {
        // The id and changes are copied under the lock on the calling thread. A Set made after
        // this call is left for the next save, and no lock is held during the request.
        std::lock_guard lock(object->mutex);
        objectId = object->objectId;
        for (const std::string& key : object->dirty) changes.emplace(key, object->fields.at(key));
    }
    return BackendTask<Nothing>::Run(
        [self = shared_from_this(), object, objectId, changes] {
            const Session session = self->CurrentSession();
            // An object without an id is created even when it has no changes; one with an id and
            // no changes causes no request at all.
            if (objectId.empty()) {
                if (object->className == "_User") throw BackendError("a user is made by a login, not by a save");
                const std::string id = self->Create(session, object->className, changes);
                std::lock_guard lock(object->mutex);
                if (object->objectId.empty()) object->objectId = id;
            } else if (!changes.empty()) {
                self->Update(session, object->className, objectId, changes);
            }
            // A field changed again while the save was under way is still unsaved.
            std::lock_guard lock(object->mutex);
            // If coins were sent as 5 and set to 7 meanwhile, the values differ and the key stays
            // dirty, so the next save sends 7.
            for (const auto& [key, value] : changes)
                if (object->fields.at(key) == value) object->dirty.erase(key);
            return Nothing{};
        },
        CancelledCheck());
}

BackendTask<std::vector<BackendObject>> Backend::FindAsync(std::string className, BackendFilter filter) {
    return BackendTask<std::vector<BackendObject>>::Run(
        [self = shared_from_this(), className, filter] {
            // Checked inside the task, so a query without a filter shows up as a faulted task, and
            // before the session is asked for.
            if (filter.key.empty()) throw BackendError("a query of " + className + " needs a filter");
            std::vector<BackendObject> found;
            for (Record& record : self->Find(self->CurrentSession(), className, filter)) {
                // Each record becomes a fresh object with no dirty keys. Two finds of the same
                // record give separate objects that do not see each other's changes.
                auto state = std::make_shared<BackendObject::State>(self, className);
                state->objectId = std::move(record.objectId);
                state->fields = std::move(record.fields);
                found.push_back(BackendObject(std::move(state)));
            }
            return found;
        },
        CancelledCheck());
}

BackendTask<std::int64_t> Backend::CountAsync(std::string className, BackendFilter filter) {
    return BackendTask<std::int64_t>::Run(
        [self = shared_from_this(), className, filter] {
            if (filter.key.empty()) throw BackendError("a count of " + className + " needs a filter");
            return self->Count(self->CurrentSession(), className, filter);
        },
        CancelledCheck());
}

// A missing file means no user. A complete session of this store is restored, one of another store
// is left alone, and unreadable or malformed content is moved aside so that the next start does
// not meet it again.
void Backend::LoadSession() {
    const fs::path& file = sessionFile_.file();
    const engine::FileBytes read = engine::ReadRegularFile(file);
    if (read.state == engine::FileBytes::State::missing) return;
    if (read.state == engine::FileBytes::State::read) {
        // With exceptions turned off, bad JSON gives a discarded value that is not an object,
        // which leads to the damaged-file path below.
        const nlohmann::json json = nlohmann::json::parse(read.bytes, nullptr, false);
        if (json.is_object() && json.value("store", "") == StoreName(settings_) && json.value("userId", "") != "" &&
            json.value("token", "") != "") {
            // The file holds only the id and token, so the restored user has no fields until some
            // are set, and reading one throws. The token is not checked with the store here.
            auto state = std::make_shared<BackendObject::State>(shared_from_this(), "_User");
            state->objectId = json["userId"].get<std::string>();
            state->authenticated = true;
            std::lock_guard lock(mutex_);
            // Reads state->objectId, so it has to come before the move of state on the next line.
            session_ = Session{state->objectId, json["token"].get<std::string>()};
            user_ = BackendUser(std::move(state));
            return;
        }
        if (json.is_object() && json.contains("store")) return;  // another store's session: a new login replaces it
    }
    const fs::path aside = engine::MoveAside(file, "damaged");
    engine::Debug::LogError(engine::OneLine("backend session file " + file.string() +
                                            " is damaged; moved it to " + aside.string() + " and logged out"));
}

// The caller holds mutex_ and has set session_. Taking the lock here or calling CurrentSession
// would deadlock, since the mutex is not recursive.
void Backend::SaveSession() {
    const nlohmann::json json = {
        {"store", StoreName(settings_)}, {"userId", session_->userId}, {"token", session_->token}};
    (void)sessionFile_.Save(json.dump(2) + "\n");
}

}  // namespace zen::sdk
