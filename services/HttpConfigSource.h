#pragma once
// The remote configuration from an http(s) address, over the platform's HTTP client. The time-out
// counts in wall clock time: a real server answers in real time, whatever the game clock does.
#include <chrono>
#include <string>

#include "services/RemoteConfigSource.h"

namespace zen {

class HttpConfigSource final : public RemoteConfigSource {
public:
    /// `url` must start with http:// or https://; the caller checks.
    HttpConfigSource(std::string url, double timeoutSeconds);

    [[nodiscard]] std::optional<double> latency() const override { return std::nullopt; }
    [[nodiscard]] std::string name() const override { return "remoteConfigUrl"; }
    /// Any answer but a 2xx status is not answered.
    [[nodiscard]] ConfigAnswer Fetch() const override;

private:
    std::string url_;
    std::chrono::milliseconds timeout_;
};

}  // namespace zen
