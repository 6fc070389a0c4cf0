#pragma once
// `zentrova --print-progress`: the progress file as JSON, for players and tools.
#include <filesystem>
#include <ostream>

namespace zen::app {

/// The exit status when there is nothing to print: no level has been played in the data folder.
/// Neither a failed write (1) nor bad input (2), so tools can tell a fresh folder apart.
inline constexpr int kNoProgressFile = 3;

/// Prints the progress record of `dataDir` to `out` as one JSON object (an absent skin list is null).
/// Returns the exit status: 0 printed, kNoProgressFile, or 2 for a damaged file (one line on `err`).
[[nodiscard]] int PrintProgress(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

}  // namespace zen::app
