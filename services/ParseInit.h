#pragma once
// Starts the backend client from the build settings ("backend" in content/settings/build.json)
// when its component starts: the local store in the data folder, or the configured server.
#include "platform/engine/Behaviour.h"

namespace zen {

class ParseInit final : public engine::Behaviour {
public:
    /// Once per run: a client already started by an earlier load of the scene is kept, with its
    /// session and the tasks it has under way. Bad settings are said in one line, and the game
    /// then runs without a cloud profile.
    void Start() override;
};

}  // namespace zen
