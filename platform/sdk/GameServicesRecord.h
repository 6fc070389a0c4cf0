#pragma once
// What the game-services stand-in keeps of the local player, as its file in the data folder holds it
// (game_services.json):
//   {"version": 1,
//    "account": {"signedInBefore": true, "playerName": "Player"},
//    "achievements": {"CgkIVq7Lm2XkEAIQAQ": "2026-12-25T16:21:45.0000000+01:00", ...},
//    "leaderboards": {"CgkIVq7Lm2XkEAIQEA": [{"score": 1350, "date": "2026-12-25T16:21:45.0000000+01:00"}]}}
// Achievements map the identifier to the time of the unlock; a leaderboard holds the player's best
// distinct scores, best first, each with the time it was first reached. Times are the device's
// local time with its offset, in the round-trip text of engine::DateTime.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DateTime.h"

namespace zen::sdk {

using GameServicesTime = engine::DateTime;

/// A file that cannot be read as a record; the message names the field ("achievements.X: not a date").
class GameServicesRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GameServicesScore {
    std::int64_t score = 0;
    GameServicesTime date{};

    friend bool operator==(const GameServicesScore&, const GameServicesScore&) = default;
};

struct GameServicesRecord {
    static constexpr int kVersion = 1;
    /// How many scores a leaderboard keeps.
    static constexpr std::size_t kScoresKept = 10;

    bool signedInBefore = false;  ///< a silent sign-in succeeds
    std::string playerName;       ///< empty until the first sign-in names the account
    std::map<std::string, GameServicesTime> achievements;
    std::map<std::string, std::vector<GameServicesScore>> leaderboards;

    /// Unlocks `id` at `date`; an unlocked achievement keeps its first date.
    void Unlock(const std::string& id, GameServicesTime date);
    /// Adds `score` to leaderboard `id`: a score already there keeps its first date, and only the
    /// best kScoresKept stay.
    void AddScore(const std::string& id, GameServicesScore score);

    [[nodiscard]] std::string Encode() const;
    /// Throws GameServicesRecordError for bad JSON, a field of the wrong kind, or a version this
    /// build does not read.
    [[nodiscard]] static GameServicesRecord Decode(std::string_view bytes);
};

}  // namespace zen::sdk
