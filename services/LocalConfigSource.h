#pragma once
// The remote configuration of a build with no server: <data folder>/remote_config.json, answered
// after a fixed latency of the game clock as a network round trip would be.
#include <filesystem>

#include "services/RemoteConfigSource.h"

namespace zen {

class LocalConfigSource final : public RemoteConfigSource {
public:
    LocalConfigSource(std::filesystem::path file, double latencySeconds);

    [[nodiscard]] std::optional<double> latency() const override { return latency_; }
    [[nodiscard]] std::string name() const override;
    /// A missing file is a server with no values: not answered, nothing to say.
    [[nodiscard]] ConfigAnswer Fetch() const override;

private:
    std::filesystem::path file_;
    double latency_;
};

}  // namespace zen
