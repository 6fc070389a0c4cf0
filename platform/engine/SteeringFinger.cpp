#include "platform/engine/SteeringFinger.h"

#include <cmath>

namespace zen::engine {

namespace {

// Where the finger goes down: across the middle, a little below the centre, where a player's
// thumb rests on the track.
constexpr float kRestX = 0.5f;
constexpr float kRestY = 0.4f;
// Near a side the finger is lifted and put down at the middle again, as a player would, so a held
// key keeps steering past the width of one slide.
constexpr float kSideMargin = 0.05f;

bool Held(const InputState& state, KeyCode key) { return state.keysHeld.test(static_cast<std::size_t>(key)); }

// -1 (left) to 1 (right). Keys win over the stick; two opposite keys cancel.
float Push(const InputState& state) {
    const bool left = Held(state, KeyCode::Left) || (!state.textFocus && Held(state, KeyCode::A));
    const bool right = Held(state, KeyCode::Right) || (!state.textFocus && Held(state, KeyCode::D));
    if (left || right) return float(right) - float(left);
    if (std::fabs(state.stickX) < kStickDeadZone) return 0.0f;
    return std::fmax(-1.0f, std::fmin(1.0f, state.stickX));
}

}  // namespace

void SteeringFinger::Apply(InputState& state, float seconds, int width, int height) {
    // Something else let go of the pointer (the window lost the player's hands).
    if (down_ && !state.pointerHeld) down_ = false;
    const float push = Push(state);
    const Vector2 rest{kRestX * float(width), kRestY * float(height)};
    if (!down_) {
        if (push == 0.0f || state.pointerHeld) return;
        down_ = true;
        at_ = rest;
        state.PressPointer(at_);
        state.pointerSteered = true;
        return;
    }
    state.pointerSteered = true;
    if (push == 0.0f) {
        state.ReleasePointer(at_);
        down_ = false;
        return;
    }
    at_.x += push * kSteeringWidthsPerSecond * float(width) * seconds;
    const float margin = kSideMargin * float(width);
    if (at_.x < margin || at_.x > float(width) - margin) {
        state.ReleasePointer(at_);
        at_ = rest;
        state.PressPointer(at_);
        return;
    }
    state.MovePointer(at_);
}

}  // namespace zen::engine
