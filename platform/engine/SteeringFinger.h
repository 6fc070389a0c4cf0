#pragma once
// The keyboard's and a controller's way into a game that knows only a finger. While Left/Right,
// A/D or the left stick push sideways, a finger is held on the screen and slides that way, so
// game code that steers by the pointer steers with them; letting go lifts it.
#include "platform/engine/Input.h"

namespace zen::engine {

/// Screen widths a second the finger slides at under a key or a stick pushed all the way: a
/// finger crossing the track in about four fifths of a second.
inline constexpr float kSteeringWidthsPerSecond = 1.0f;
/// How far the stick moves before it counts (a resting stick is rarely exactly at 0).
inline constexpr float kStickDeadZone = 0.25f;

class SteeringFinger {
public:
    /// Moves the finger by what the keys and the stick push in `state` over `seconds` on a screen
    /// of `width` by `height` pixels, and writes it into the state's pointer. A real finger (the
    /// mouse) held down is left alone.
    void Apply(InputState& state, float seconds, int width, int height);

private:
    bool down_ = false;
    Vector2 at_{0.0f};
};

}  // namespace zen::engine
