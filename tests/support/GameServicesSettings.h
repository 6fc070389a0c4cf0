#pragma once
// Build settings of the game's own content for fixture content folders: the game services' for
// scenes that hold a GooglePlayManager, the social login's for those that hold a FacebookLogin.
#include <functional>
#include <string>

namespace zen::test {

/// The members of the game's build.json whose keys are `wanted`, as JSON object members without
/// the braces, ready to join a fixture's.
[[nodiscard]] std::string GameBuildSettings(const std::function<bool(const std::string& key)>& wanted);

/// The members of the game's build.json that the game services read (the console's identifiers
/// and "gameServices"), as JSON object members without the braces, ready to join a fixture's.
[[nodiscard]] std::string GameServicesBuildSettings();
/// The social-login stand-in's member, "socialLogin".
[[nodiscard]] std::string SocialLoginBuildSettings();

}  // namespace zen::test
