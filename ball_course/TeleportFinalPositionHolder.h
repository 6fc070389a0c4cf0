#pragma once
// Holds a teleport exit point for the level designer; no behaviour.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace zen {

class TeleportFinalPositionHolder final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> finalPosition;

    void Fields(engine::FieldVisitor& v) override { v.Field("finalPosition", finalPosition); }
};

}  // namespace zen
