#pragma once
// The entrance animation of a panel or control: it runs each time the object is shown, and hiding
// the object puts it back at rest, so the next showing starts from the same place.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"

namespace zen {

class tweens final : public engine::Behaviour {
public:
    enum class Tweenbuttons : std::int32_t {
        inGameEndScroller,    ///< move to the local origin
        slideToLeftSide,      ///< from `distance` to the left
        slideToRightSide,     ///< from `distance` to the right
        bringToTop,           ///< from `distance` above
        bringToDown,          ///< from `distance` below
        alphaUpside,          ///< fade in over 1 s
        bringToTop_01,        ///< as bringToTop
        bringToTop_02,        ///< as bringToTop, after `delayTime`
        bringToTop_03,        ///< as bringToTop, after `delayTime`
        bringToTop_04,        ///< as bringToTop, after `delayTime`
        bringToTop_05,        ///< as bringToTop, after `delayTime`
        slideToRightSide_01,  ///< as slideToRightSide, after `delayTime`
        IconScaleLoop,        ///< grow from nothing, after `delayTime`
        IconPunchScale,       ///< a short punch of the scale; no end call
    };
    /// The easing curves, named as the tween library names them.
    using Tweentype = engine::Ease;

    Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;
    Tweentype selectTweentyep = Tweentype::easeInQuad;
    float distance = 50.0f;          ///< local units the object slides back from
    float timeSpan = 0.5f;           ///< seconds
    float delayTime = 0.1f;          ///< seconds, inside the animation request of some animations
    engine::Ref<ui::Image> bgImage;  ///< optional; hidden until the animation ends
    float startDelayTween = 0.0f;    ///< seconds before the animation starts
    engine::Vector3 startPos{0.0f};  ///< rest position, recorded at each start
    engine::Vector3 startScale{1.0f};

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts the animation of `buttonTween` at once.
    void AnimatePannel();
    /// The end call of the animations: shows `bgImage`.
    void tweenComplete();

private:
    engine::Routine StartTween();
    /// Shifts the object by `offset` now and glides it back to `startPos`.
    void SlideBack(engine::Vector3 offset, float delay);

    bool atRest_ = false;     // a rest state has been recorded
    float restAlpha_ = 1.0f;  // the alpha of the object's graphic at rest
};

[[nodiscard]] std::span<const std::string_view> EnumNames(tweens::Tweenbuttons);

}  // namespace zen
