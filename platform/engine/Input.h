#pragma once
// Pointer, key and text input of one frame, and the sources that fill it.
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace zen::engine {

enum class KeyCode { None, Escape, Return, Backspace, Space, Tab, Left, Right, Up, Down, F12, Count };

[[nodiscard]] std::string_view KeyName(KeyCode key);
/// KeyCode::None when the name is unknown.
[[nodiscard]] KeyCode KeyFromName(std::string_view name);

/// What the player did up to this frame. Screen points are pixels, origin at the bottom left.
struct InputState {
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;
    bool pointerUp = false;    // went up this frame
    Vector2 pointer{0.0f};
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keysDown;  // went down this frame
    std::string text;                  // typed this frame
    std::vector<std::string> clicks;   // UI controls clicked by path this frame (scripts only)
    std::optional<bool> network;       // the network came (true) or went this frame (scripts only)

    /// Clears what lasts one frame; the held pointer and its position stay.
    void BeginFrame();
    void PressPointer(Vector2 at);
    void MovePointer(Vector2 to);
    void ReleasePointer(Vector2 at);
    void PressKey(KeyCode key);
};

/// Fills the input state at the start of each frame (the window, a script, a test).
class InputSource {
public:
    virtual ~InputSource() = default;
    /// `now` is unscaled seconds since the engine started.
    virtual void Poll(InputState& state, double now) = 0;
};

class Input {
public:
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    [[nodiscard]] static Vector3 mousePosition();
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    /// Text typed this frame.
    [[nodiscard]] static const std::string& inputString();
    /// Only one touch is tracked when off; the pointer is always a single finger here.
    static bool multiTouchEnabled;
};

}  // namespace zen::engine
