#pragma once
// One run of the game: folders, engine, first scene, input, loop and the exit status.
#include <ostream>
#include <string>

#include "app/CommandLine.h"

namespace zen::app {

/// Runs the game as `options` say; their data and content folders must be set. The bot's table
/// (--autoplay --levels) goes to `out`; every problem is one line on `err`. Returns the exit status: 0 done, 1 a file could not be written, 2 a bad input
/// script or recording file, bad content or no window.
[[nodiscard]] int RunSession(const Options& options, const std::string& version, std::ostream& out,
                             std::ostream& err);

}  // namespace zen::app
