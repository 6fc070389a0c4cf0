#pragma once
// The window's events as the engine's input: the left mouse button is the finger, Escape,
// Return, Backspace, Space, Tab, the arrows and F12 are keys, typed text is text. Closing the window
// quits; resizing it tells Screen; minimising it pauses the application until it is restored.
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

private:
    Window& window_;
    engine::InputSource* replay_;
};

}  // namespace zen::render
