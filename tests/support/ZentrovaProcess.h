#pragma once
// Runs the built zentrova program as a player would, and keeps what it said.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace zen::test {

struct Outcome {
    int status = -1;  ///< exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

/// `args` with "--render-path P" added when the environment's ZEN_TEST_RENDER_PATH names P and the
/// run opens a window (a --window or --screenshot among them, no --headless), so that the windowed
/// tests run on either render path.
[[nodiscard]] std::vector<std::string> OnTestedRenderPath(std::vector<std::string> args);
/// Runs zentrova with OnTestedRenderPath(`args`) (each "<folder>" in them stands for `work`), after
/// `prefix` (an environment or a wrapper that starts an X server, may be empty); its output is kept in `work`.
[[nodiscard]] Outcome RunZentrova(const std::string& prefix, const std::vector<std::string>& args,
                                  const TempFolder& work);
/// The same with `program` (an installed copy of the game, say) in place of the one built here.
[[nodiscard]] Outcome RunProgram(const std::filesystem::path& program, const std::string& prefix,
                                 const std::vector<std::string>& args, const TempFolder& work);

}  // namespace zen::test
