/*
 * Animates transforms and colours from a pool of slots that are recycled through a free list. A
 * Tween call has Add claim a slot and fills in the end value, and the returned handle finds that
 * slot again by index and generation. Each Advance runs Step on the slots, which uses up the
 * delay, lets Begin read the start value, and then calls Apply until the duration is over.
 * ApplyEnd then writes the final value, and the slot is released before its end call runs.
 * Starting a tween needs a running engine, while handle calls do nothing without one.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace zen::engine {

namespace {

// Durations are compared against a sum of frame times; this keeps 60 frames of 1/60 s equal to 1 s.
constexpr double kTimeSlack = 1e-6;
constexpr std::size_t kInitialPool = 128;

// Process-wide, so a handle kept from an earlier engine never names a tween of a later one.
std::uint32_t lastGeneration = 0;

// Skips 0 when the counter wraps, because 0 is what a default handle carries: after 4294967295
// comes 1.
std::uint32_t NextGeneration() {
    if (++lastGeneration == 0) ++lastGeneration;
    return lastGeneration;
}

// Null when no engine exists, so a handle that outlives its engine can still be called and does
// nothing.
Tweener* RunningTweener() { return Engine::exists() ? &Engine::current().tweens() : nullptr; }

// Unchecked cast: it holds because the kinds that use it are added only by Tween functions that
// take a Transform.
Transform& TransformOf(Component& target) { return static_cast<Transform&>(target); }

/// Part of the punch reached at progress p: a sine of `vibrato` whole periods under a linear fade,
/// its backswings scaled by `elasticity`.
float PunchWave(float p, std::int32_t vibrato, float elasticity) {
    // With vibrato 10 and elasticity 0.5, p = 0.025 is the first peak and gives 0.975 * 1 = 0.975;
    // p = 0.075 is the first backswing and gives 0.925 * -0.5 = -0.4625.
    const float swing = std::sin(p * static_cast<float>(vibrato) * glm::two_pi<float>());
    return (1.0f - p) * (swing < 0.0f ? swing * elasticity : swing);
}

Vector3 RandomDirection(RandomSource& random) {
    // A height drawn evenly from -1..1 plus an even angle spreads directions evenly over the
    // sphere, without crowding at the poles. The max below keeps rounding from handing sqrt a
    // negative number.
    const float z = 2.0f * random.Value() - 1.0f;
    const float around = glm::two_pi<float>() * random.Value();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(around), r * std::sin(around), z};
}

/// `direction` turned by a random angle of at most `maxDegrees`, about a random axis across it.
Vector3 TurnRandomly(Vector3 direction, float maxDegrees, RandomSource& random) {
    // `direction` must have unit length. The helper axis is switched when the two come close to
    // parallel, since their cross product would shrink towards zero and could not be normalized.
    const Vector3 other = std::abs(direction.x) < 0.9f ? kRight : kUp;
    const Vector3 across = glm::normalize(glm::cross(direction, other));
    // Already of unit length, being the cross product of two perpendicular unit vectors.
    const Vector3 across2 = glm::cross(direction, across);
    const float around = glm::two_pi<float>() * random.Value();
    const float angle = glm::radians(maxDegrees) * random.Value();
    const Vector3 side = across * std::cos(around) + across2 * std::sin(around);
    // Normalized again because each shake heading is derived from the one before, so rounding
    // errors would otherwise add up.
    return glm::normalize(direction * std::cos(angle) + side * std::sin(angle));
}

}  // namespace

// ---- TweenHandle ----

TweenHandle TweenHandle::SetEase(Ease ease) const {
    // Also takes effect on a tween that is already running; its value then jumps to where the new
    // curve stands at that time.
    if (Tweener* tweener = RunningTweener())
        if (auto* slot = tweener->Find(*this)) slot->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // Negative delays count as 0. Once Step has begun the tween the call changes nothing, but the
    // handle still comes back for chaining.
    if (Tweener* tweener = RunningTweener())
        if (auto* slot = tweener->Find(*this); slot && !slot->started) slot->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> onComplete) const {
    // A tween holds one end call, so a second OnComplete replaces the first.
    if (Tweener* tweener = RunningTweener())
        if (auto* slot = tweener->Find(*this)) slot->onComplete = std::move(onComplete);
    return *this;
}

void TweenHandle::Kill() const {
    // Find comes first because the index alone may by now belong to another tween in the reused
    // slot.
    if (Tweener* tweener = RunningTweener())
        if (tweener->Find(*this)) tweener->Release(static_cast<std::size_t>(index));
}

bool TweenHandle::IsActive() const {
    const Tweener* tweener = RunningTweener();
    const auto* slot = tweener ? tweener->Find(*this) : nullptr;
    // A slot whose target was destroyed stays claimed until the next Step or Cancel reaches it, so
    // the target is tested as well.
    return slot && slot->target;
}

// ---- Tweener ----

Tweener::Tweener() {
    slots_.reserve(kInitialPool);
    free_.reserve(kInitialPool);
}

Tweener::~Tweener() = default;

Tweener::Slot* Tweener::Find(TweenHandle handle) {
    return const_cast<Slot*>(static_cast<const Tweener&>(*this).Find(handle));
}

const Tweener::Slot* Tweener::Find(TweenHandle handle) const {
    // A default handle has index -1 and is turned away here.
    if (handle.index < 0 || static_cast<std::size_t>(handle.index) >= slots_.size()) return nullptr;
    const Slot& slot = slots_[static_cast<std::size_t>(handle.index)];
    // The generation tells the tween that was started from a later one in the same slot.
    return slot.active && slot.generation == handle.generation ? &slot : nullptr;
}

// The returned reference is good only until the next Add, which may grow the pool and move the
// slots. Callers fill in the kind's own values through it straight away.
Tweener::Slot& Tweener::Add(Kind kind, Component& target, Colored* colored, float duration, TweenHandle& handle) {
    std::size_t index = 0;
    if (!free_.empty()) {
        index = static_cast<std::size_t>(free_.back());
        free_.pop_back();
    } else {
        index = slots_.size();
        slots_.emplace_back();
        // Keeps room in the free list for every slot the pool can hold, so the push in Release
        // does not have to allocate.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    Slot& slot = slots_[index];
    // Wipes what the previous tween left behind, such as its elapsed time, started and fixedStart.
    slot = Slot{};
    slot.kind = kind;
    slot.target = &target;
    slot.colored = colored;
    slot.duration = std::max(0.0f, duration);
    slot.generation = NextGeneration();
    // Advance raises the counter before its loop, so a tween added during a pass matches it and is
    // skipped, while one added between passes is stepped in the next.
    slot.born = advances_;
    slot.active = true;
    ++active_;
    handle = TweenHandle{static_cast<std::int32_t>(index), slot.generation};
    return slot;
}

void Tweener::Release(std::size_t index) {
    Slot& slot = slots_[index];
    // A second release must do nothing: the index would enter the free list twice and two tweens
    // would share one slot.
    if (!slot.active) return;
    slot.active = false;
    // Drops whatever the end call captured now, not when the slot is next reused.
    slot.onComplete = nullptr;
    slot.target = nullptr;
    slot.colored = nullptr;
    --active_;
    free_.push_back(static_cast<std::int32_t>(index));
}

void Tweener::Advance(float deltaTime) {
    ++advances_;
    // Negative and NaN frame times count as 0, so a tween never runs backwards.
    const double dt = deltaTime > 0.0f ? deltaTime : 0.0;
    // By index: end calls may add slots (reallocating the pool) or release any of them.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up afresh on each turn, as the previous Step may have moved the pool.
        const Slot& slot = slots_[i];
        if (slot.active && slot.born != advances_) Step(i, dt);
    }
}

void Tweener::Step(std::size_t index, double deltaTime) {
    Slot& slot = slots_[index];
    if (!slot.target) {
        Release(index);  // the target was destroyed: no end call
        return;
    }
    if (slot.delay > 0.0) {
        // Time left over from the delay goes into the tween: a delay of 0.05 with a frame of 0.08
        // leaves -0.03, so the tween starts 0.03 s in.
        slot.delay -= deltaTime;
        if (slot.delay > kTimeSlack) return;
        deltaTime = std::max(0.0, -slot.delay);
        slot.delay = 0.0;
    }
    // Reading the start value this late lets a delayed tween pick up where an earlier one left the
    // target.
    if (!slot.started) Begin(slot);
    slot.elapsed += deltaTime;
    // A duration of 0 fails this test on the first step and goes straight to the end value, so the
    // division below never sees a zero.
    if (slot.elapsed + kTimeSlack < slot.duration) {
        Apply(slot, static_cast<float>(slot.elapsed / slot.duration));
        return;
    }
    ApplyEnd(slot);
    // Read again: a SetColor of the game's may have started a tween and so moved the pool.
    std::function<void()> onComplete = std::move(slots_[index].onComplete);
    // Released before the end call, so that call sees this tween as finished and can start a new
    // one in the same slot. The function was moved out first because Release clears it.
    Release(index);
    if (onComplete) onComplete();  // `slot` may be reused from here on
}

void Tweener::Begin(Slot& slot) {
    slot.started = true;
    Component& target = *slot.target;
    switch (slot.kind) {
        case Kind::Position:
            slot.start = Vector4(TransformOf(target).position(), 0.0f);
            break;
        case Kind::LocalPosition:
            slot.start = Vector4(TransformOf(target).localPosition(), 0.0f);
            break;
        case Kind::LocalScale:
            // ScaleFrom has already stored the start, and the scale may have been changed during
            // the delay.
            if (!slot.fixedStart) slot.start = Vector4(TransformOf(target).localScale(), 0.0f);
            break;
        case Kind::PunchScale:
            slot.start = Vector4(TransformOf(target).localScale(), 0.0f);
            break;
        case Kind::ShakePosition:
            slot.start = Vector4(TransformOf(target).localPosition(), 0.0f);
            // The first leg runs from no offset to waypoint 1, which is drawn here; ApplyShake
            // draws the later ones.
            slot.leg = 0;
            slot.from = Vector3(0.0f);
            slot.to = ShakeWaypoint(slot, 1);
            break;
        case Kind::Tint:
            slot.start = slot.colored->color();
            break;
        case Kind::Alpha:
            // Only w is filled in; the other channels are read from the target on each step.
            if (!slot.fixedStart) slot.start.w = slot.colored->color().w;
            break;
    }
}

void Tweener::Apply(Slot& slot, float t) {
    const float eased = Evaluate(slot.ease, t);
    // An ease may pass 1 and overshoot the end. Punch and shake do not use this value: their `end`
    // is not a destination.
    const Vector4 value = slot.start + (slot.end - slot.start) * eased;
    Component& target = *slot.target;
    switch (slot.kind) {
        case Kind::Position:
            TransformOf(target).SetPosition(Vector3(value));
            break;
        case Kind::LocalPosition:
            TransformOf(target).SetLocalPosition(Vector3(value));
            break;
        case Kind::LocalScale:
            TransformOf(target).SetLocalScale(Vector3(value));
            break;
        case Kind::PunchScale: {
            // Past 1 the fade in PunchWave would turn negative and the swings would grow again.
            const float p = std::clamp(eased, 0.0f, 1.0f);
            TransformOf(target).SetLocalScale(
                Vector3(slot.start + slot.end * PunchWave(p, slot.vibrato, slot.strength)));
            break;
        }
        case Kind::ShakePosition:
            ApplyShake(slot, std::clamp(eased, 0.0f, 1.0f));
            break;
        case Kind::Tint:
            slot.colored->SetColor(value);
            break;
        case Kind::Alpha: {
            // Read anew each time, so colour changes made by others while the alpha fades are
            // kept.
            zen::engine::Color c = slot.colored->color();
            c.w = value.w;
            slot.colored->SetColor(c);
            break;
        }
    }
}

// Writes the stored value instead of evaluating the ease at 1, so neither rounding nor the curve's
// last point leaves a remainder. Punch and shake go back to `start`, which Begin must have filled
// in.
void Tweener::ApplyEnd(Slot& slot) {
    Component& target = *slot.target;
    switch (slot.kind) {
        case Kind::Position:
            TransformOf(target).SetPosition(Vector3(slot.end));
            break;
        case Kind::LocalPosition:
            TransformOf(target).SetLocalPosition(Vector3(slot.end));
            break;
        case Kind::LocalScale:
            TransformOf(target).SetLocalScale(Vector3(slot.end));
            break;
        case Kind::PunchScale:
            TransformOf(target).SetLocalScale(Vector3(slot.start));
            break;
        case Kind::ShakePosition:
            TransformOf(target).SetLocalPosition(Vector3(slot.start));
            break;
        case Kind::Tint:
            slot.colored->SetColor(slot.end);
            break;
        case Kind::Alpha: {
            zen::engine::Color c = slot.colored->color();
            c.w = slot.end.w;
            slot.colored->SetColor(c);
            break;
        }
    }
}

// The shake runs through waypoints 0 .. vibrato + 1 in equal legs: 0 and the last are the start
// position, those between are drawn as the legs are entered, so a long frame still draws each one
// in turn and the same seed always gives the same shake.
void Tweener::ApplyShake(Slot& slot, float progress) {
    const std::int32_t legs = slot.vibrato + 1;
    // With vibrato 10 there are 11 legs: progress 0.5 gives 5.5, which is leg 5, halfway between
    // waypoints 5 and 6.
    const float along = progress * static_cast<float>(legs);
    // Progress 1 would name a leg past the last one.
    const std::int32_t leg = std::min(static_cast<std::int32_t>(along), legs - 1);
    // Legs only move forward. If the ease runs back, the current leg stays and the clamp on `u`
    // holds the offset at its beginning.
    while (slot.leg < leg) {
        ++slot.leg;
        slot.from = slot.to;
        // With vibrato 10, entering leg 9 draws waypoint 10, and entering leg 10 heads back to no
        // offset.
        slot.to = slot.leg + 1 <= slot.vibrato ? ShakeWaypoint(slot, slot.leg + 1) : Vector3(0.0f);
    }
    const float u = std::clamp(along - static_cast<float>(slot.leg), 0.0f, 1.0f);
    Vector3 offset = slot.from + (slot.to - slot.from) * u;
    // Rounds the offset, not the position: a start of 0.3 with an offset of 0.6 ends up at 1.3.
    if (slot.snapping) offset = glm::round(offset);
    TransformOf(*slot.target).SetLocalPosition(Vector3(slot.start) + offset);
}

Vector3 Tweener::ShakeWaypoint(Slot& slot, std::int32_t index) {
    RandomSource& random = Engine::current().random();
    // Waypoints must be drawn in rising order, since each heading turns away from the reverse of
    // the last. A randomness of 0 swings back and forth along one line.
    slot.heading = index == 1 ? RandomDirection(random) : TurnRandomly(-slot.heading, slot.randomness, random);
    // With vibrato 10, waypoint 1 has full strength and waypoint 10 a tenth of it.
    const float fade =
        slot.fadeOut ? static_cast<float>(slot.vibrato - index + 1) / static_cast<float>(slot.vibrato) : 1.0f;
    return slot.heading * (slot.strength * fade);
}

void Tweener::Clear() {
    // The slots stay in the pool for reuse, and handles to them no longer find anything.
    for (std::size_t i = 0; i < slots_.size(); ++i) Release(i);
}

void Tweener::Cancel(const GameObject& object) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (!slot.active) continue;
        // Tested for null before its object is asked for, because the target may be gone already.
        const Component* target = slot.target.get();
        if (!target || &target->gameObject() == &object) Release(i);  // a dead target's tween goes too
    }
}

bool Tweener::IsTweening(const GameObject& object) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& slot) {
        // Tweens still waiting out their delay count too.
        const Component* target = slot.active ? slot.target.get() : nullptr;
        return target && &target->gameObject() == &object;
    });
}

// ---- Tween ----

TweenHandle Tween::Move(Transform& target, Vector3 worldTo, float duration) {
    TweenHandle handle;
    // Nothing stops an earlier tween of the same property: both keep writing, and the one in the
    // higher slot is stepped last and wins the frame.
    Engine::current().tweens().Add(Tweener::Kind::Position, target, nullptr, duration, handle).end =
        Vector4(worldTo, 0.0f);
    return handle;
}

TweenHandle Tween::LocalMove(Transform& target, Vector3 localTo, float duration) {
    TweenHandle handle;
    Engine::current().tweens().Add(Tweener::Kind::LocalPosition, target, nullptr, duration, handle).end =
        Vector4(localTo, 0.0f);
    return handle;
}

TweenHandle Tween::Scale(Transform& target, Vector3 to, float duration) {
    TweenHandle handle;
    Engine::current().tweens().Add(Tweener::Kind::LocalScale, target, nullptr, duration, handle).end =
        Vector4(to, 0.0f);
    return handle;
}

TweenHandle Tween::ScaleFrom(Transform& target, Vector3 from, float duration) {
    TweenHandle handle;
    auto& slot = Engine::current().tweens().Add(Tweener::Kind::LocalScale, target, nullptr, duration, handle);
    // The present scale has to be read before `from` replaces it below. It becomes the end value
    // even if another tween is halfway through changing it.
    slot.end = Vector4(target.localScale(), 0.0f);
    slot.start = Vector4(from, 0.0f);
    // Makes Begin keep `from`, which the object also shows during any delay.
    slot.fixedStart = true;
    target.SetLocalScale(from);
    return handle;
}

TweenHandle Tween::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    TweenHandle handle;
    auto& slot = Engine::current().tweens().Add(Tweener::Kind::PunchScale, target, nullptr, duration, handle);
    // Holds the size of the swing, which Apply scales by PunchWave and adds to the start.
    slot.end = Vector4(punch, 0.0f);
    slot.vibrato = std::max(1, vibrato);
    slot.strength = std::clamp(elasticity, 0.0f, 1.0f);
    slot.ease = Ease::linear;
    return handle;
}

TweenHandle Tween::ShakePosition(Transform& target, float duration, float strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut) {
    TweenHandle handle;
    auto& slot = Engine::current().tweens().Add(Tweener::Kind::ShakePosition, target, nullptr, duration, handle);
    slot.strength = strength;
    // At least one waypoint, which also keeps the fade in ShakeWaypoint from dividing by zero.
    slot.vibrato = std::max(1, vibrato);
    slot.randomness = std::clamp(randomness, 0.0f, 180.0f);
    slot.snapping = snapping;
    slot.fadeOut = fadeOut;
    slot.ease = Ease::linear;
    return handle;
}

// Both arguments are the same object. The slot's Ref follows the component's life, and Step checks
// it before the plain Colored pointer is used.
TweenHandle Tween::ColorOf(Component& component, Colored& colored, zen::engine::Color to, float duration) {
    TweenHandle handle;
    Engine::current().tweens().Add(Tweener::Kind::Tint, component, &colored, duration, handle).end = to;
    return handle;
}

TweenHandle Tween::AlphaOf(Component& component, Colored& colored, float to, float duration) {
    TweenHandle handle;
    Engine::current().tweens().Add(Tweener::Kind::Alpha, component, &colored, duration, handle).end.w = to;
    return handle;
}

TweenHandle Tween::AlphaFromOf(Component& component, Colored& colored, float from, float duration) {
    TweenHandle handle;
    auto& slot = Engine::current().tweens().Add(Tweener::Kind::Alpha, component, &colored, duration, handle);
    zen::engine::Color c = colored.color();
    // Taken before SetColor overwrites the alpha.
    slot.end.w = c.w;
    slot.start.w = from;
    slot.fixedStart = true;
    c.w = from;
    // Comes last because SetColor may start a tween and move the pool, after which `slot` must not
    // be used.
    colored.SetColor(c);
    return handle;
}

void Tween::Cancel(GameObject& object) { Engine::current().tweens().Cancel(object); }

bool Tween::IsTweening(GameObject& object) { return Engine::current().tweens().IsTweening(object); }

}  // namespace zen::engine
