#pragma once
// Where the game reads its content: beside its own executable, in the installed layout, unless
// --content-dir says otherwise.
#include <filesystem>
#include <string>

#include "app/CommandLine.h"

namespace zen::app {

/// The content folder of this executable: <bin>/../share/zentrova for an installed game, which in a
/// build folder is a link to the source tree's content. Empty when the executable's own path is
/// unknown.
[[nodiscard]] std::filesystem::path InstalledContentDir();

/// What is wrong with the content folder of `options` that the command line alone cannot check, as
/// one line; empty when nothing is. `given`: the folder came from --content-dir, else it is the
/// installed one, which must also hold the installed layout.
[[nodiscard]] std::string ContentProblem(const Options& options, bool given);

}  // namespace zen::app
