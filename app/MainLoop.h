#pragma once
// The frame loops of the executable: headless at a fixed frame time, or with a window.
#include <cstdint>
#include <memory>
#include <ostream>

#include "app/CommandLine.h"
#include "platform/engine/Engine.h"

namespace zen::render {
class Renderer;
class Window;
class WindowInput;
class WindowStateFile;
}  // namespace zen::render

namespace zen::app {

inline constexpr double kHeadlessFrameTime = 1.0 / 60.0;

/// Ticks at kHeadlessFrameTime until --frames or --seconds is reached, Application::Quit() is
/// called or a scene load fails; the frames it ran.
std::uint64_t RunHeadless(engine::Engine& engine, const Options& options);

/// The window, its input and the renderer of a session with a window.
class WindowedRun {
public:
    /// Opens the window (--window, else as <data>/window.json kept it) and starts the renderer;
    /// null, after one line on `err`, when either cannot be had. With a `replay` source (an input script) the replay is the player
    /// rather than the mouse and keyboard.
    [[nodiscard]] static std::unique_ptr<WindowedRun> Open(engine::Engine& engine, const Options& options,
                                                           engine::InputSource* replay, std::ostream& err);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    /// The player's input for the engine.
    [[nodiscard]] engine::InputSource& input();
    /// Adds the renderer to the engine after every module added so far (the UI's included), then
    /// runs frames of their real length, at most --fps a second, until the window closes,
    /// Application::Quit() is called or --frames or --seconds is reached. Bad content replaces the
    /// scene with a screen naming it, up until a key, a click or the window's close, or for a few
    /// seconds in a run no player plays by hand; then writes the --screenshot of the last frame and
    /// names it on `out`. False, after one line on `err`, when the screenshot cannot be written. F12 saves the frame
    /// it was pressed in as the next <data>/screenshots/zentrova-<n>.png and logs the file, or the
    /// failure. F11 (and Alt+Enter) toggles fullscreen. At the end the window's size and
    /// fullscreen state go to <data>/window.json. While the application is paused (the window
    /// behind others or minimised) a few frames a second keep the picture up.
    [[nodiscard]] bool Run(const Options& options, std::ostream& out, std::ostream& err);

private:
    explicit WindowedRun(engine::Engine& engine);

    engine::Engine& engine_;
    std::unique_ptr<render::Window> window_;
    std::unique_ptr<render::WindowInput> input_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::WindowStateFile> state_;
    bool replayed_ = false;  // a bot or an input script plays, not the mouse and keyboard
};

}  // namespace zen::app
