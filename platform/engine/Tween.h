#pragma once
// Tweens: a position, scale or colour animated to a new value over scaled game time.
//
//   Tween::Move(transform(), target, 0.4f).SetEase(Ease::easeOutBack).OnComplete([this] { Land(); });
//
// Game code starts them through the static facade `Tween`; the engine's Tweener keeps them in a
// pool of reused slots and advances them once per frame, after the routines. Each frame a tween
// sets value = start + (end - start) * Evaluate(ease, t), t being the part of its duration gone.
//  - Time is scaled frame time: time scale 0 freezes tweens and their delays, 1 resumes them.
//  - The start value is read when the delay ends, so a tween queued behind another starts where
//    that one stopped. ScaleFrom and AlphaFrom set their start value at once instead.
//  - At the end the exact end value is set, then the end call runs; it may start or cancel tweens.
//    A tween started while the tweens advance takes its first step in the next frame.
//  - A tween whose target has been destroyed ends quietly, without its end call; so do Kill and
//    Cancel.
//  - The default ease is easeOutQuad; punch and shake default to linear (for them the ease only
//    shapes the time, their end value is always the start value).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Colored.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace zen::engine {

class GameObject;
class Transform;

/// Names a started tween; stays harmless (and inactive) once the tween has ended or was killed.
struct TweenHandle {
    std::int32_t index = -1;
    std::uint32_t generation = 0;

    TweenHandle SetEase(Ease ease) const;
    /// Waits `seconds` of scaled time before the tween starts; only before it has started.
    TweenHandle SetDelay(float seconds) const;
    /// Runs once, after the end value is set; not when the tween is killed, cancelled or its target dies.
    TweenHandle OnComplete(std::function<void()> onComplete) const;
    /// Ends the tween where it stands, without its end call.
    void Kill() const;
    /// Running or waiting out its delay, on a target that still exists.
    [[nodiscard]] bool IsActive() const;
};

/// A component that has a colour: what Tween::Color and Tween::Alpha animate.
template <class T>
concept ColoredComponent = std::derived_from<T, Component> && std::derived_from<T, Colored>;

/// The engine's pool of running tweens.
class Tweener {
public:
    Tweener();
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    /// Moves every tween on by `deltaTime` seconds of scaled time.
    void Advance(float deltaTime);
    /// Ends every tween without its end call.
    void Clear();
    /// Ends, without their end calls, the tweens of `object` and of its components.
    void Cancel(const GameObject& object);
    [[nodiscard]] bool IsTweening(const GameObject& object) const;
    [[nodiscard]] std::size_t activeCount() const { return active_; }
    /// Slots in the pool, running or free.
    [[nodiscard]] std::size_t poolSize() const { return slots_.size(); }

private:
    friend class Tween;
    friend struct TweenHandle;

    enum class Kind : std::uint8_t { Position, LocalPosition, LocalScale, PunchScale, ShakePosition, Tint, Alpha };

    struct Slot {
        std::function<void()> onComplete;
        Ref<Component> target;
        Colored* colored = nullptr;  // the target seen as Colored, for Color and Alpha
        Vector4 start{0.0f};         // Alpha uses w
        Vector4 end{0.0f};           // PunchScale: the punch
        Vector3 from{0.0f};          // ShakePosition: the waypoints of the current leg, the last heading
        Vector3 to{0.0f};
        Vector3 heading{0.0f};
        double delay = 0.0;
        double elapsed = 0.0;
        float duration = 0.0f;
        float strength = 0.0f;    // ShakePosition: strength; PunchScale: elasticity
        float randomness = 0.0f;  // ShakePosition: degrees
        std::int32_t vibrato = 0;
        std::int32_t leg = 0;  // ShakePosition: the leg between waypoints `leg` and `leg + 1`
        std::uint64_t born = 0;
        std::uint32_t generation = 0;
        Kind kind = Kind::Position;
        Ease ease = Ease::easeOutQuad;
        bool active = false;
        bool started = false;     // the start value has been taken
        bool fixedStart = false;  // ScaleFrom, AlphaFrom: the start value was given
        bool snapping = false;
        bool fadeOut = false;
    };

    Slot& Add(Kind kind, Component& target, Colored* colored, float duration, TweenHandle& handle);
    [[nodiscard]] Slot* Find(TweenHandle handle);
    [[nodiscard]] const Slot* Find(TweenHandle handle) const;
    void Step(std::size_t index, double deltaTime);
    void Begin(Slot& slot);
    void Apply(Slot& slot, float t);
    void ApplyEnd(Slot& slot);
    void ApplyShake(Slot& slot, float progress);
    [[nodiscard]] Vector3 ShakeWaypoint(Slot& slot, std::int32_t index);
    void Release(std::size_t index);

    std::vector<Slot> slots_;
    std::vector<std::int32_t> free_;
    std::size_t active_ = 0;
    std::uint64_t advances_ = 0;
};

/// Starts tweens on the running engine's Tweener. Durations and delays are in seconds.
class Tween {
public:
    /// To a world position.
    static TweenHandle Move(Transform& target, Vector3 worldTo, float duration);
    static TweenHandle LocalMove(Transform& target, Vector3 localTo, float duration);
    /// The local scale.
    static TweenHandle Scale(Transform& target, Vector3 to, float duration);
    /// Sets the local scale to `from` now and animates it back to the scale it had.
    static TweenHandle ScaleFrom(Transform& target, Vector3 from, float duration);
    /// Swings the local scale around its start towards `start + punch`, `vibrato` times over the
    /// duration with a fading amplitude, and back past the start by `elasticity` (0..1) of each
    /// swing; ends exactly at the start.
    static TweenHandle PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    /// Shakes the local position: `vibrato` random offsets of length `strength` (fading to 0 with
    /// `fadeOut`), each turned at most `randomness` degrees from the opposite of the one before,
    /// with the engine's seeded random source; `snapping` rounds the offsets to whole units. Ends
    /// exactly at the start.
    static TweenHandle ShakePosition(Transform& target, float duration, float strength = 1.0f, int vibrato = 10,
                                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

    template <ColoredComponent T>
    static TweenHandle Color(T& target, zen::engine::Color to, float duration) {
        return ColorOf(target, target, to, duration);
    }
    template <ColoredComponent T>
    static TweenHandle Alpha(T& target, float to, float duration) {
        return AlphaOf(target, target, to, duration);
    }
    /// Sets the alpha to `from` now and animates it back to the alpha it had.
    template <ColoredComponent T>
    static TweenHandle AlphaFrom(T& target, float from, float duration) {
        return AlphaFromOf(target, target, from, duration);
    }

    /// Ends, without their end calls, the tweens of `object` and of its components.
    static void Cancel(GameObject& object);
    [[nodiscard]] static bool IsTweening(GameObject& object);

private:
    static TweenHandle ColorOf(Component& component, Colored& colored, zen::engine::Color to, float duration);
    static TweenHandle AlphaOf(Component& component, Colored& colored, float to, float duration);
    static TweenHandle AlphaFromOf(Component& component, Colored& colored, float from, float duration);
};

}  // namespace zen::engine
