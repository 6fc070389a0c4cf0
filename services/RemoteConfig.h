#pragma once
// The remote-configuration service: defaults, a fetch from its source, activation of what the
// fetch brought, and each key's value as text. The active values are kept in the data folder, so
// a later run (or a later process) answers with them until a fetch brings new ones.
//
// Everything here runs on the main loop; only a fetch's answer is read on a worker thread, and
// it is handed back to the main loop before it touches the service.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "services/RemoteConfigSource.h"

namespace zen {

class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
public:
    using Default = std::variant<bool, std::int32_t>;
    using Values = std::map<std::string, std::string>;

    /// A fetch under way.
    class FetchTask {
    public:
        /// `continuation` runs on the main loop once the fetch has ended, with whether it brought
        /// values; at once when it has ended already.
        void ContinueWith(std::function<void(bool fetched)> continuation);

    private:
        friend class RemoteConfig;
        struct State {
            bool ended = false;
            bool fetched = false;
            std::function<void(bool)> continuation;
        };
        std::shared_ptr<State> state_ = std::make_shared<State>();
    };

    /// The service of the build settings in `contentDir` ("remoteConfigUrl", empty or absent for
    /// <data folder>/remote_config.json; "remoteConfigTimeout", "remoteConfigLatency") with the
    /// values last activated in `dataDir`. Throws ContentError on a bad setting.
    [[nodiscard]] static std::shared_ptr<RemoteConfig> Open(const std::filesystem::path& contentDir,
                                                            const std::filesystem::path& dataDir);
    RemoteConfig(std::unique_ptr<RemoteConfigSource> source, std::filesystem::path activeFile);

    /// Replaces the defaults; a flag reads as "true" or "false", a number as its decimal text.
    void SetDefaults(const std::vector<std::pair<std::string, Default>>& defaults);
    /// Asks the source for fresh values; nothing is cached, so every fetch asks. Fails at once
    /// (at the source's latency) while the device has no network.
    [[nodiscard]] FetchTask Fetch();
    /// Makes the values of the last fetch active and keeps them in the data folder; false when no
    /// fetch has brought values since the last activation.
    bool Activate();
    /// The key's active value, else its default, else an empty text.
    [[nodiscard]] std::string GetValue(const std::string& key) const;

private:
    void Fetched(const FetchTask& task, std::optional<Values> values, const std::string& problem);

    std::shared_ptr<const RemoteConfigSource> source_;  // shared with a fetch's worker
    std::filesystem::path activeFile_;
    Values defaults_;
    Values active_;
    std::optional<Values> fetched_;  // not activated yet
};

}  // namespace zen
