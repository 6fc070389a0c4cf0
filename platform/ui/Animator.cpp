/*
 * Moves an object's scale, position or rotation between a rest pose and each clip's end value,
 * driven by named bools. SetBool only sets the direction and notes the rest pose; Update advances
 * the progress and writes the transform. Both match playing_ to clips by index, so they resize it
 * first.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <array>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace zen::ui {

namespace {
constexpr std::array<std::string_view, 3> kPropertyNames{"Scale", "Position", "Rotation"};
}

std::span<const std::string_view> EnumNames(AnimatedProperty) { return kPropertyNames; }

void AnimatorClip::Fields(engine::FieldVisitor& v) {
    v.Field("parameter", parameter);
    v.Field("kind", kind);
    v.Field("to", to);
    v.Field("duration", duration);
    v.Field("ease", ease);
    v.Field("loop", loop);
}

void Animator::Fields(engine::FieldVisitor& v) { v.Field("clips", clips); }

void Animator::SetBool(std::string_view name, bool value) {
    // This comes before the name check, so an inactive animator reports no unknown name and keeps
    // the parameter's old value.
    if (!isActiveAndEnabled()) return;
    const bool known =
        std::any_of(clips.begin(), clips.end(), [&](const AnimatorClip& c) { return c.parameter == name; });
    if (!known) {
        engine::Debug::LogError("Animator '" + gameObject().path() + "': no parameter '" + std::string(name) + "'");
        return;
    }
    parameters_.insert_or_assign(std::string(name), value);
    playing_.resize(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].parameter != name) continue;
        // Taking the pose only at progress 0 keeps a half-played value from becoming the new rest:
        // switched on again at 0.4, the clip still returns to the pose it first left.
        Playing& playing = playing_[i];
        // The pose at rest is taken each time the clip leaves it.
        if (value && playing.progress == 0.0f) playing.rest = Current(clips[i].kind);
        playing.forward = value;
        playing.returning = false;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const auto it = parameters_.find(name);
    return it != parameters_.end() && it->second;
}

void Animator::Update() {
    playing_.resize(clips.size());
    const float dt = engine::Time::deltaTime();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AnimatorClip& clip = clips[i];
        Playing& playing = playing_[i];
        const bool pulsing = clip.loop && playing.forward;
        const bool rising = playing.forward && !playing.returning;
        const float target = rising ? 1.0f : 0.0f;
        // The exact comparison works because min and max below land on exactly 1 or 0. A pulse
        // goes on even at its target, since SetBool may have cleared returning at progress 1 and
        // the turn still has to be made.
        if (playing.progress == target && !pulsing) continue;
        // A 0.1 second frame of a 0.5 second clip moves progress by 0.2.
        const float step = clip.duration > 0.0f ? dt / clip.duration : 1.0f;
        playing.progress = rising ? std::min(playing.progress + step, 1.0f) : std::max(playing.progress - step, 0.0f);
        // A pulse turns round at either end.
        if (pulsing && playing.progress == target) playing.returning = rising;
        Apply(clip, playing);
    }
}

engine::Vector3 Animator::Current(AnimatedProperty kind) const {
    const engine::Transform& t = transform();
    switch (kind) {
        case AnimatedProperty::Position:
            return t.localPosition();
        case AnimatedProperty::Rotation:
            return t.localEulerAngles();
        case AnimatedProperty::Scale:
            break;
    }
    return t.localScale();
}

// The curve is evaluated on progress, not on time. Halfway, easeOutQuad gives 0.75, so a scale
// going from 1 to 2 stands at 1.75, whichever way the clip is running.
void Animator::Apply(const AnimatorClip& clip, const Playing& playing) {
    // Played back, the clip runs the same curve the other way; both ends are met exactly.
    const engine::Vector3 value =
        playing.progress >= 1.0f
            ? clip.to
            : playing.rest + (clip.to - playing.rest) * engine::Evaluate(clip.ease, playing.progress);
    engine::Transform& t = transform();
    switch (clip.kind) {
        case AnimatedProperty::Scale:
            t.SetLocalScale(value);
            break;
        case AnimatedProperty::Position:
            t.SetLocalPosition(value);
            break;
        case AnimatedProperty::Rotation:
            t.SetLocalEulerAngles(value);
            break;
    }
}

}  // namespace zen::ui
