/*
 * Formats played levels as text: one pass over the results writes the rows and gathers the totals
 * that the closing line then reports.
 */
#include "tools/autoplay/LevelResult.h"

#include <algorithm>
#include <cstdio>

namespace zen::autoplay {

std::string FormatTable(const std::vector<LevelResult>& results) {
    std::string text = "level  won  seconds  coins  score  crashes  one-lane  wall-s\n";
    char line[128];
    int won = 0, clean = 0;
    double seconds = 0.0, wall = 0.0;
    const LevelResult* slowest = nullptr;
    for (const LevelResult& r : results) {
        // The share is scaled for display, so a singleLane of 0.25 prints as 25.0%.
        std::snprintf(line, sizeof line, "%5d  %-3s  %7.1f  %5d  %5d  %7d  %7.1f%%  %6.2f\n", r.level,
                      r.won ? "yes" : "no", r.seconds, r.coins, r.score, r.crashes, 100.0 * r.singleLane,
                      r.wallSeconds);
        text += line;
        won += r.won ? 1 : 0;
        clean += r.won && r.crashes == 0 ? 1 : 0;
        seconds += r.seconds;
        wall += r.wallSeconds;
        // Only a strictly longer time replaces the slowest, so of 2.0, 3.5 and 3.5 the first 3.5
        // is named.
        if (!slowest || r.wallSeconds > slowest->wallSeconds) slowest = &r;
    }
    std::snprintf(line, sizeof line, "%zu levels, %d won, %d without a crash; %.0f s of play in %.1f s", results.size(),
                  won, clean, seconds, wall);
    text += line;
    // Without results there is no slowest level, and the summary ends after its totals.
    if (slowest) {
        std::snprintf(line, sizeof line, "; slowest level %d (%.2f s)", slowest->level, slowest->wallSeconds);
        text += line;
    }
    return text + "\n";
}

}  // namespace zen::autoplay
