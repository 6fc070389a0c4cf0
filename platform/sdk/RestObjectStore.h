#pragma once
// The backend store on an object-store server, over its REST protocol (HttpClient.h): a social login
// with authData, then requests that carry the session token. The address must be https, or http
// on loopback (tests and a local server); any other is refused with one log line, and then every
// request faults. Tokens and keys go in headers only and are never logged.
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdk/Backend.h"

namespace zen::sdk {

class RestObjectStore final : public Backend {
public:
    /// Use Backend::Initialize.
    RestObjectStore(BackendSettings settings, const std::filesystem::path& dataDir);

    /// Why the settings' address is refused; empty when it is accepted.
    [[nodiscard]] const std::string& refusal() const { return refusal_; }

protected:
    LoggedIn LogIn(const SocialLogin& login) override;
    std::string Create(const Session& session, const std::string& className, const BackendFields& fields) override;
    void Update(const Session& session, const std::string& className, const std::string& objectId,
                const BackendFields& fields) override;
    std::vector<Record> Find(const Session& session, const std::string& className,
                             const BackendFilter& filter) override;
    std::int64_t Count(const Session& session, const std::string& className, const BackendFilter& filter) override;

private:
    /// One request; the answer's JSON object, or BackendError naming the method and the path.
    nlohmann::json Request(const char* method, const std::string& path, const std::string& query,
                           const nlohmann::json* body, const Session* session) const;

    std::string base_;  // the address without its trailing '/'
    std::string refusal_;
    bool loopback_ = false;
    std::chrono::milliseconds timeout_;
};

}  // namespace zen::sdk
