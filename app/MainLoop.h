#pragma once
// The frame loops of the executable: headless at a fixed frame time, or with a window.
#include <ostream>

#include "app/CommandLine.h"
#include "platform/engine/Engine.h"

namespace zen::app {

inline constexpr double kHeadlessFrameTime = 1.0 / 60.0;

/// Ticks at kHeadlessFrameTime until --frames or --seconds is reached, Application::Quit() is
/// called or a scene load fails.
void RunHeadless(engine::Engine& engine, const Options& options);

/// Runs in a window until it closes; false, after one line on `err`, when no window can be opened.
[[nodiscard]] bool RunWindowed(engine::Engine& engine, const Options& options, std::ostream& err);

}  // namespace zen::app
