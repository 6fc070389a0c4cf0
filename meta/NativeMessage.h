#pragma once
// The game's one-button notice over the native popup plugin: `title`, `message` and an "Ok"
// button. Its NativeMessageHandler, on the scene object "AndroidMessagePopup", starts the game
// clock again when the player dismisses it, since callers that stop the clock before a notice rely
// on that.
#include <string>

namespace zen {

void NativeMessage(std::string title, std::string message);

}  // namespace zen
