#pragma once
// The window's events as the engine's input: the left mouse button is the finger; Escape, Return,
// Backspace, Space, Tab, the arrows, A, D, F11 and F12 are keys (held while down); typed text is
// text. Alt+Enter comes as F11 and Shift+Tab as Up, so neither also presses what Return or Tab
// would. A game controller's buttons come as the keys they stand for (KeyOf) and its left stick as
// the stick. A touch screen's first finger is the mouse (SDL makes it so; other fingers are left
// out). Closing the window quits; resizing it tells Screen; the window going behind others, being
// minimised or hidden (a browser's page no longer shown) is the application going to the
// background (InputState::focused), and the pointer, keys and stick are let go then. Every
// controller is kept open from the moment it is plugged in; one pulled out is one log line, and
// what it held is let go.
#include <cstdint>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/render/Window.h"

namespace zen::render {

class WindowInput final : public engine::InputSource {
public:
    /// With a `replay` source (an input script), the replay is the player: the window's pointer,
    /// keys, controllers and focus are left out, while closing and resizing still work.
    explicit WindowInput(Window& window, engine::InputSource* replay = nullptr);
    ~WindowInput() override;
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    void Poll(engine::InputState& state, double now) override;
    /// One pulse on every connected controller that has rumble; nothing when there is none.
    void Rumble();

private:
    void HandleWindowEvent(int event);
    void ControllerAdded(int deviceIndex);
    void ControllerRemoved(std::int32_t id, engine::InputState& state);

    Window& window_;
    engine::InputSource* replay_;
    bool controllersUp_ = false;
    std::vector<std::int32_t> controllers_;  // SDL instance ids of the open controllers
    bool hasFocus_ = true;  // a window starts in front; some desktops never say so
    bool minimised_ = false;
    bool hidden_ = false;
    bool inFront_ = true;   // what the engine was last told
};

}  // namespace zen::render
