/*
 * Turns the stored level number into a generator length, has the LevelGenerator prepare the scene,
 * then activates gameManager. A missing generator or gameManager is logged and the other step
 * still runs.
 */
#include "ball_course/InfinityLevel.h"

#include "ball_course/LevelGenerator.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefs.h"

namespace zen {
namespace {

constexpr std::int32_t kDefaultLevel = 11;
constexpr std::int32_t kExtraLength = 11;

}  // namespace

void InfinityLevel::Fields(engine::FieldVisitor& v) {
    v.Field("currentID", currentID);
    v.Field("gameManager", gameManager);
}

void InfinityLevel::Start() {
    // With no stored "LastLevel" the number is 11, so the length becomes 11 + 11 = 22.
    currentID = engine::Prefs::GetInt("LastLevel", kDefaultLevel);
    const std::string name = "InfinityLevel '" + gameObject().path() + "': ";
    if (auto* generator = engine::FindObjectOfType<LevelGenerator>()) {
        // A settings file edited by hand may hold any number; the length saturates instead of overflowing.
        generator->levelLength = engine::SaturatingAdd(currentID, kExtraLength);
        generator->GenerateLevel();
    } else {
        engine::Debug::LogError(name + "the scene has no LevelGenerator; the level is not prepared");
    }
    if (gameManager) {
        // This stays after GenerateLevel so that "Level" exists and the middle blocks are
        // recoloured before the flow object wakes.
        gameManager->SetActive(true);
    } else {
        engine::Debug::LogError(name + "gameManager is not set; the game flow never starts");
    }
}

}  // namespace zen
