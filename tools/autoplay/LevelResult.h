#pragma once
// One level as the bot played it, and the table of a series of them.
#include <string>
#include <vector>

namespace zen::autoplay {

struct LevelResult {
    int level = 0;
    bool won = false;
    double seconds = 0.0;      ///< game time from Play to the finish, of the attempt that won
    int coins = 0;             ///< taken in that attempt
    int score = 0;             ///< the level scene's score at the finish
    int crashes = 0;           ///< over every attempt at the level
    double singleLane = 0.0;   ///< share of the course ridden with at most one of the seven lanes open
    double wallSeconds = 0.0;  ///< real time spent on the level, every attempt
};

/// A fixed-width table with a header line, one line per level and a closing summary line.
[[nodiscard]] std::string FormatTable(const std::vector<LevelResult>& results);

}  // namespace zen::autoplay
