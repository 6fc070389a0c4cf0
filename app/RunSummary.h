#pragma once
// The one line a headless run ends with on stdout, so a run started by hand or by a script says what
// it did: "scene Game, 600 frames, 10.00 game seconds, 0.84 wall seconds, level 3, score 120".
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

namespace zen::app {

/// The summary of the run `engine` has made so far: its scene, `frames`, its clock, `wallSeconds`,
/// and the level and score as the level scene has them, or else as the player's progress has them.
[[nodiscard]] std::string RunSummary(engine::Engine& engine, std::uint64_t frames, double wallSeconds);

}  // namespace zen::app
