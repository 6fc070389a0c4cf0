#pragma once
// The home scene's controller: the home music, and the Play control that covers the screen and
// opens the level scene.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace zen {

class LevelLoader final : public engine::Behaviour {
public:
    /// Full-screen black cover shown while the level scene loads.
    engine::Ref<engine::GameObject> blackPanel;
    engine::Ref<audio::AudioSource> bg;
    engine::Ref<audio::AudioSource> clicksound;
    /// The home effects; the first two are hidden on Play.
    std::vector<engine::Ref<engine::GameObject>> particle;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    void Awake() override;

    void PlayButton();
};

}  // namespace zen
