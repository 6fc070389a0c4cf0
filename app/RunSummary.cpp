#include "app/RunSummary.h"

#include <cstdio>

#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "platform/engine/ObjectStream.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/RegularFile.h"

namespace zen::app {

namespace {

// Outside the level scene: the level the game would play next and the score saved with the progress
// (0 with none, as the game itself starts from).
std::int32_t SavedScore() {
    if (Configure::instance) return Configure::instance->playerDat.score;
    const engine::FileBytes read = engine::ReadRegularFile(Configure::ProgressPath());
    if (read.state != engine::FileBytes::State::read) return 0;
    try {
        return PlayerData::Decode(read.bytes).score;
    } catch (const engine::ObjectStreamError&) {
        return 0;
    }
}

}  // namespace

std::string RunSummary(engine::Engine& engine, std::uint64_t frames, double wallSeconds) {
    const GameManager* game = GameManager::instance.get();
    const std::int32_t level = game ? game->levelID : engine::Prefs::GetInt("LastLevel", 1);
    const std::int32_t score = game ? game->score : SavedScore();
    char clocks[96];
    std::snprintf(clocks, sizeof clocks, "%.2f game seconds, %.2f wall seconds", engine.time().unscaledTime,
                  wallSeconds);
    return "scene " + engine.activeSceneName() + ", " + std::to_string(frames) + " frames, " + clocks + ", level " +
           std::to_string(level) + ", score " + std::to_string(score);
}

}  // namespace zen::app
