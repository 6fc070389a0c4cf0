#pragma once
// The game services' build settings of the game's own content, for fixture content folders whose
// scenes hold a GooglePlayManager.
#include <string>

namespace zen::test {

/// The members of the game's build.json that the game services read (the console's identifiers
/// and "gameServices"), as JSON object members without the braces, ready to join a fixture's.
[[nodiscard]] std::string GameServicesBuildSettings();

}  // namespace zen::test
