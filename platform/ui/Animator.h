#pragma once
// A small animator: named bool parameters, each starting the clips that name it. Setting one true
// plays its clips from the object's pose at rest to their end values; setting it false plays them
// back to that pose. A looping clip, while its parameter is true, goes on from the pose at rest to
// its end value and back again. A disabled animator takes no parameters and plays nothing.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"

namespace zen::ui {

/// What a clip animates on its object's Transform; Position is the local position, which a UI
/// object adds to its anchored position.
enum class AnimatedProperty { Scale, Position, Rotation };
[[nodiscard]] std::span<const std::string_view> EnumNames(AnimatedProperty);

struct AnimatorClip {
    std::string parameter;
    AnimatedProperty kind = AnimatedProperty::Scale;
    /// The end value; Euler degrees for a rotation.
    engine::Vector3 to{1.0f};
    /// Seconds of scaled time; 0 or less jumps to the end.
    float duration = 0.3f;
    engine::Ease ease = engine::Ease::easeOutQuad;
    /// Back and forth for as long as the parameter is true (a pulse).
    bool loop = false;

    void Fields(engine::FieldVisitor& v);
};

class Animator final : public engine::Behaviour {
public:
    std::vector<AnimatorClip> clips;

    void Fields(engine::FieldVisitor& v) override;
    void Update() override;

    /// Plays the parameter's clips forward (true) or back (false); an unknown name is reported.
    void SetBool(std::string_view name, bool value);
    /// False for a parameter never set, or unknown.
    [[nodiscard]] bool GetBool(std::string_view name) const;

private:
    struct Playing {
        float progress = 0.0f;  ///< 0 at rest, 1 at the clip's end value
        bool forward = false;
        bool returning = false;  ///< a looping clip on its way back to rest
        engine::Vector3 rest{0.0f};
    };

    [[nodiscard]] engine::Vector3 Current(AnimatedProperty kind) const;
    void Apply(const AnimatorClip& clip, const Playing& playing);

    std::map<std::string, bool, std::less<>> parameters_;
    std::vector<Playing> playing_;  ///< one for each clip
};

}  // namespace zen::ui
