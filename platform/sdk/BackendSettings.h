#pragma once
// Where the cloud profile lives, from the "backend" object of content/settings/build.json:
//   {"applicationId": "zentrova", "serverUrl": "", "timeoutSeconds": 10, "authProvider": "social"}
// An empty "serverUrl" keeps the profile in the local store of the data folder. The server's
// master key is never a setting of the game: the client does not hold it.
#include <filesystem>
#include <string>

namespace zen::sdk {

struct BackendSettings {
    std::string applicationId = "zentrova";
    std::string serverUrl;  ///< "https://host/parse/", or http on loopback; empty: the local store
    std::string clientKey;  ///< the SDK's second key; sent only when set
    double timeoutSeconds = 10.0;      ///< a request that takes longer faults
    std::string authProvider = "social";  ///< the provider name of the social login at the server

    /// Reads the settings of `contentDir`; throws engine::ContentError naming the file and the
    /// field when a field is missing, of the wrong kind or out of range.
    [[nodiscard]] static BackendSettings Load(const std::filesystem::path& contentDir);
};

}  // namespace zen::sdk
