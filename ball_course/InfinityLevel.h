#pragma once
// Start-up of a scene whose level is prepared by its LevelGenerator: sets the level's length from
// the stored level number, runs the generator, and only then switches on the game flow object.
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace zen {

class InfinityLevel final : public engine::Behaviour {
public:
    std::int32_t currentID = 0;                   ///< the stored level number, read at start
    engine::Ref<engine::GameObject> gameManager;  ///< activated as the last step of the start-up

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
};

}  // namespace zen
