#pragma once
// The client of the backend object store that keeps each player's cloud profile: one interface,
// two stores behind it. LocalObjectStore keeps the objects in the data folder (the default: it
// works offline on a fresh machine); RestObjectStore talks to an object-store server. Both check
// ownership alike: a user writes only itself, and a record only the user its "userid" points at
// may create or change, and find unless its class is one everybody reads ("score").
//
// The operations the game uses are the same for both; a store implements the five requests
// (LogIn, Create, Update, Find, Count), which run on worker threads and throw BackendError.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SavedFile.h"
#include "platform/sdk/BackendObject.h"
#include "platform/sdk/BackendQuery.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/sdk/BackendTask.h"

namespace zen::sdk {

class Backend : public std::enable_shared_from_this<Backend> {
public:
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    /// The store the settings choose: the server at `serverUrl`, or the local store when it is
    /// empty. `dataDir` keeps the session (and the local store's objects).
    [[nodiscard]] static std::shared_ptr<Backend> Initialize(const BackendSettings& settings,
                                                             const std::filesystem::path& dataDir);

    /// The user of the last login, kept across runs; none before any login.
    [[nodiscard]] std::optional<BackendUser> CurrentUser() const;
    /// Logs in with the social account (creating its backend user at the first login); the task
    /// gives the user, which is then the current user.
    BackendTask<BackendUser> LogInWithSocialAsync(std::string socialUserId, std::string accessToken,
                                                  std::chrono::system_clock::time_point expiration);
    /// A new object of `className`, not saved yet.
    [[nodiscard]] BackendObject CreateObject(std::string className);
    [[nodiscard]] BackendQuery Query(std::string className);
    /// Whether the settings chose a server rather than the local store.
    [[nodiscard]] bool IsServer() const { return !settings_.serverUrl.empty(); }
    /// Ends every task still under way cancelled; later ones are cancelled at once.
    void Shutdown();

protected:
    struct Session {
        std::string userId;
        std::string token;
    };
    struct Record {
        std::string objectId;
        BackendFields fields;
    };
    struct LoggedIn {
        Session session;
        BackendFields fields;  ///< the user's own fields, as the store holds them
    };
    struct SocialLogin {
        std::string provider;
        std::string userId;
        std::string accessToken;
        std::chrono::system_clock::time_point expiration;
    };

    Backend(BackendSettings settings, const std::filesystem::path& dataDir);

    /// The five requests of a store; each throws BackendError with a one-line reason.
    virtual LoggedIn LogIn(const SocialLogin& login) = 0;
    /// Returns the new object's id. The class "_User" is the users'.
    virtual std::string Create(const Session& session, const std::string& className, const BackendFields& fields) = 0;
    virtual void Update(const Session& session, const std::string& className, const std::string& objectId,
                        const BackendFields& fields) = 0;
    virtual std::vector<Record> Find(const Session& session, const std::string& className,
                                     const BackendFilter& filter) = 0;
    virtual std::int64_t Count(const Session& session, const std::string& className, const BackendFilter& filter) = 0;

    const BackendSettings settings_;

private:
    friend class BackendObject;
    friend class BackendQuery;

    BackendTask<Nothing> Save(const std::shared_ptr<BackendObject::State>& object);
    BackendTask<std::vector<BackendObject>> FindAsync(std::string className, BackendFilter filter);
    BackendTask<std::int64_t> CountAsync(std::string className, BackendFilter filter);
    /// The session of the current user; BackendError when nobody is logged in.
    [[nodiscard]] Session CurrentSession() const;
    [[nodiscard]] BackendUser MakeUser(const LoggedIn& login);
    /// The session of an earlier run, when the data folder keeps one for this store.
    void LoadSession();
    void SaveSession();
    [[nodiscard]] std::function<bool()> CancelledCheck() const;

    mutable std::mutex mutex_;
    std::optional<Session> session_;
    std::optional<BackendUser> user_;
    std::atomic<bool> shutDown_ = false;
    engine::SavedFile sessionFile_;
};

}  // namespace zen::sdk
