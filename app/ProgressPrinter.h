#pragma once
// `zentrova --print-progress`: the progress file as JSON, for players and tools.
#include <filesystem>
#include <ostream>

namespace zen::app {

/// Prints the progress record of `dataDir` to `out` as one JSON object (an absent skin list is null).
/// Returns the exit status: 0 printed, 1 no progress file, 2 a damaged file (one line on `err`).
[[nodiscard]] int PrintProgress(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

}  // namespace zen::app
