#pragma once
// Reads the analytics file the way a test checks it: each line's time stamp apart from the rest,
// which is compared as text, so that names, their order and the kinds of values all count.
#include <filesystem>
#include <string>
#include <vector>

namespace zen::test {

struct AnalyticsLine {
    double t = -1.0;   ///< seconds since the epoch; -1 when the line does not start {"t":<number>,
    std::string rest;  ///< what follows the stamp ("\"event\":\"level_start\",\"params\":{...}}"), or the whole line
};

/// Every line of `file` (none when it is missing).
[[nodiscard]] std::vector<AnalyticsLine> ReadAnalyticsFile(const std::filesystem::path& file);
/// The lines' rests only.
[[nodiscard]] std::vector<std::string> AnalyticsRests(const std::vector<AnalyticsLine>& lines);

}  // namespace zen::test
