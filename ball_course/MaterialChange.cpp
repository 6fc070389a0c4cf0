/*
 * Picks a random entry of testTextures and makes it the main texture of newMaterial, on request
 * through the "ChangeTexture" operation.
 */
#include "ball_course/MaterialChange.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace zen {

void MaterialChange::Fields(engine::FieldVisitor& v) {
    v.Field("newMaterial", newMaterial);
    v.Field("testTextures", testTextures);
    v.Field("temp", temp);
}

void MaterialChange::Operations(engine::OperationVisitor& v) {
    v.Operation("ChangeTexture", [this] { ChangeTexture(); });
}

std::int32_t MaterialChange::RandomTexture() { return engine::Random::Range(0, static_cast<int>(testTextures.size())); }

void MaterialChange::ChangeTexture() {
    // An empty list must stop here, since the remainder below would divide by zero.
    if (testTextures.empty()) return;
    if (!newMaterial) {
        engine::Debug::LogError("MaterialChange '" + gameObject().path() + "': newMaterial is not set");
        return;
    }
    const std::int32_t count = static_cast<std::int32_t>(testTextures.size());
    // With 3 textures the draws 0, 1, 2 become 1, 2, 0, so the index stays in range and the choice
    // stays uniform. The previous texture can come up again.
    temp = (RandomTexture() + 1) % count;
    newMaterial->mainTexture = testTextures[static_cast<std::size_t>(temp)];
}

}  // namespace zen
