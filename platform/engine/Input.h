#pragma once
// Pointer, key, controller and text input of one frame, and the sources that fill it.
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace zen::engine {

// F11 is the fullscreen key (Alt+Enter reaches the game as F11, never as Return); A and D steer
// like Left and Right.
enum class KeyCode { None, Escape, Return, Backspace, Space, Tab, Left, Right, Up, Down, F12, F11, A, D, Count };

[[nodiscard]] std::string_view KeyName(KeyCode key);
/// KeyCode::None when the name is unknown.
[[nodiscard]] KeyCode KeyFromName(std::string_view name);

/// A game controller's buttons that mean something here. They reach the game as keys (KeyOf): A
/// presses like Return, B is the back key, the pad moves the focus and steers like the arrows.
enum class PadButton { A, B, DpadUp, DpadDown, DpadLeft, DpadRight };

[[nodiscard]] KeyCode KeyOf(PadButton button);
/// Nothing when the name is unknown.
[[nodiscard]] std::optional<PadButton> PadButtonFromName(std::string_view name);

/// What the player did up to this frame. Screen points are pixels, origin at the bottom left.
struct InputState {
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;
    bool pointerUp = false;    // went up this frame
    Vector2 pointer{0.0f};
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keysDown;  // went down this frame
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keysHeld;  // down now (a tap is never held)
    float stickX = 0.0f;  // a controller's left stick, -1 (left) to 1 (right); stays until it moves
    std::string text;                  // typed this frame
    std::vector<std::string> clicks;   // UI controls clicked by path this frame (scripts only)
    std::optional<bool> network;       // the network came (true) or went this frame (scripts only)
    std::optional<bool> focused;       // the window came to the front (true) or went behind this frame
    bool pointerSteered = false;       // the pointer is the keys' or the stick's finger this frame
    bool textFocus = false;            // a text field has the keyboard (set by the UI): letters type

    /// Clears what lasts one frame; the held pointer and its position stay.
    void BeginFrame();
    void PressPointer(Vector2 at);
    void MovePointer(Vector2 to);
    void ReleasePointer(Vector2 at);
    /// A tap: down this frame, not held.
    void PressKey(KeyCode key);
    /// Down this frame unless it was held already, and held until ReleaseKey.
    void HoldKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    /// Lets go of the pointer, every key and the stick: the window lost the player's hands.
    void ReleaseAll();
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
