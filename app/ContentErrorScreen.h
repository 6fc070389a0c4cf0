#pragma once
// What a player with a window sees when the content is bad: the scene gives way to a screen that
// names the problem, so the game does not just vanish with the reason on a terminal or in the log.
#include <string>

#include "platform/engine/Engine.h"

namespace zen::app {

/// The hint under the message.
inline constexpr const char* kContentErrorHint = "Press any key or click to close";

/// Replaces every object, kept ones too, with a screen that shows `message`.
void ShowContentError(engine::Engine& engine, const std::string& message);

}  // namespace zen::app
