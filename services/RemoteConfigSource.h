#pragma once
// Where the remote configuration comes from: a file of the data folder, or an http(s) address.
#include <optional>
#include <string>

namespace zen {

/// What one fetch found.
struct ConfigAnswer {
    bool answered = false;  ///< `body` holds the answer
    std::string body;
    std::string problem;  ///< not answered: a one-line reason to log; empty when there is nothing to say
};

class RemoteConfigSource {
public:
    virtual ~RemoteConfigSource() = default;
    /// Game-clock seconds from the start of a fetch to its answer; none for a real network call.
    [[nodiscard]] virtual std::optional<double> latency() const = 0;
    /// How log lines name the source (never an address, which may hold a secret).
    [[nodiscard]] virtual std::string name() const = 0;
    /// Asks for the values. Runs on a worker thread, so it touches nothing of the game.
    [[nodiscard]] virtual ConfigAnswer Fetch() const = 0;
};

}  // namespace zen
