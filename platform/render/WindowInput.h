#pragma once
// The window's events as the engine's input: the left mouse button is the finger, Escape,
// Return, Backspace, Space, Tab, the arrows and F12 are keys, typed text is text. Closing the window
// quits; resizing it tells Screen; minimising it pauses the application until it is restored.
// Game controllers that can rumble are kept open as they are plugged in, for Rumble.
#include <cstdint>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/render/Window.h"

namespace zen::render {

class WindowInput final : public engine::InputSource {
public:
    /// With a `replay` source (an input script), the replay is the player: the window's pointer
    /// and keys are left out, while closing and resizing still work.
    explicit WindowInput(Window& window, engine::InputSource* replay = nullptr);
    ~WindowInput() override;
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    void Poll(engine::InputState& state, double now) override;
    /// One pulse on every connected controller that has rumble; nothing when there is none.
    void Rumble();

private:
    Window& window_;
    engine::InputSource* replay_;
    bool controllersUp_ = false;
    std::vector<std::int32_t> rumblers_;  // SDL instance ids of the open controllers
};

}  // namespace zen::render
