#pragma once
// The backend store kept in the data folder (backend/store.json, replaced whole at each change),
// so that the cloud profile works offline on a fresh machine. It checks what the server checks:
// a session for every request, a user changes only itself, and a record belongs to the user its
// "userid" points at, who alone may create it or change it, and find it unless its class is one
// everybody reads (the shared leaderboard's "score", as the server's schema declares it).
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/engine/SavedFile.h"
#include "platform/sdk/Backend.h"

namespace zen::sdk {

class LocalObjectStore final : public Backend {
public:
    /// Use Backend::Initialize.
    LocalObjectStore(BackendSettings settings, const std::filesystem::path& dataDir);

protected:
    LoggedIn LogIn(const SocialLogin& login) override;
    std::string Create(const Session& session, const std::string& className, const BackendFields& fields) override;
    void Update(const Session& session, const std::string& className, const std::string& objectId,
                const BackendFields& fields) override;
    std::vector<Record> Find(const Session& session, const std::string& className,
                             const BackendFilter& filter) override;
    std::int64_t Count(const Session& session, const std::string& className, const BackendFilter& filter) override;

private:
    struct User {
        std::string provider;
        std::string socialId;
        BackendFields fields;
    };
    void Load();
    void SaveLocked();
    /// The session's user; BackendError when the session is not one of this store's.
    void CheckSessionLocked(const Session& session) const;
    /// The records of `className` the session's user may read that pass the filter, in its order.
    [[nodiscard]] std::vector<Record> MatchLocked(const Session& session, const std::string& className,
                                                  const BackendFilter& filter) const;

    std::mutex mutex_;
    std::map<std::string, User> users_;                                      // by object id
    std::map<std::string, std::string> sessions_;                            // token -> user id
    std::map<std::string, std::map<std::string, BackendFields>> records_;    // class -> id -> fields
    engine::SavedFile file_;
};

}  // namespace zen::sdk
