/*
 * Plays one of several entrance animations whenever its object is enabled. OnEnable() hides the
 * background image and starts a routine that waits, records the rest state and calls
 * AnimatePannel(). Most animations end in tweenComplete(), which shows the background again.
 * OnDisable() cancels what is running and restores the recorded rest, so that state must be taken
 * before anything moves.
 */
#include "meta/tweens.h"

#include <array>

#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Graphic.h"

namespace zen {

using engine::Tween;
using engine::Vector3;

namespace {

// The order follows the Tweenbuttons values, so a new enumerator needs its name at the same index:
// IconScaleLoop is 12 and so is its entry here.
constexpr std::array<std::string_view, 14> kTweenbuttonsNames{
    "inGameEndScroller", "slideToLeftSide",     "slideToRightSide", "bringToTop",    "bringToDown",
    "alphaUpside",       "bringToTop_01",       "bringToTop_02",    "bringToTop_03", "bringToTop_04",
    "bringToTop_05",     "slideToRightSide_01", "IconScaleLoop",    "IconPunchScale"};

constexpr float kFadeSeconds = 1.0f;
constexpr float kPunchSeconds = 0.3f;
const Vector3 kPunch{0.1f, 0.1f, 0.0f};

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const std::string_view> EnumNames(tweens::Tweenbuttons) { return kTweenbuttonsNames; }

void tweens::Fields(engine::FieldVisitor& v) {
    v.Field("buttonTween", buttonTween);
    v.Field("selectTweentyep", selectTweentyep);
    v.Field("distance", distance);
    v.Field("timeSpan", timeSpan);
    v.Field("delayTime", delayTime);
    v.Field("bgImage", bgImage);
    v.Field("startDelayTween", startDelayTween);
    v.Field("startPos", startPos);
    v.Field("startScale", startScale);
}

void tweens::Operations(engine::OperationVisitor& v) {
    v.Operation("AnimatePannel", [this] { AnimatePannel(); });
}

void tweens::OnEnable() {
    if (buttonTween == Tweenbuttons::IconScaleLoop) transform().SetLocalScale(Vector3{1.0f});
    if (bgImage) bgImage->SetEnabled(false);
    StartRoutine(StartTween());
}

engine::Routine tweens::StartTween() {
    // At least one frame, so whoever showed the object has placed it by then.
    if (startDelayTween > 0.0f) {
        co_await engine::WaitForSeconds{startDelayTween};
    } else {
        co_await engine::NextFrame{};
    }
    // The rest scale is fixed at 1 rather than read from the transform; the position and alpha are
    // read.
    startScale = Vector3{1.0f};
    startPos = transform().localPosition();
    if (auto* graphic = GetComponent<ui::Graphic>()) restAlpha_ = graphic->color().w;
    atRest_ = true;
    // Has to follow the recording: SlideBack() moves the object at once, and a position read
    // afterwards would be the shifted one.
    AnimatePannel();
}

// A tween left running would go on moving the hidden object away from its rest.
void tweens::OnDisable() {
    // An object hidden during its first wait has no recorded rest yet; restoring then would move
    // it to whatever startPos happened to hold.
    if (!atRest_) return;
    Tween::Cancel(gameObject());
    transform().SetLocalPosition(startPos);
    transform().SetLocalScale(startScale);
    if (buttonTween == Tweenbuttons::IconScaleLoop) transform().SetLocalScale(Vector3{1.0f});
    // A fade cut short would otherwise become the alpha that the next showing fades up to.
    if (auto* graphic = GetComponent<ui::Graphic>(); graphic && buttonTween == Tweenbuttons::alphaUpside) {
        engine::Color rest = graphic->color();
        rest.w = restAlpha_;
        graphic->SetColor(rest);
    }
}

void tweens::AnimatePannel() {
    switch (buttonTween) {
        case Tweenbuttons::slideToLeftSide:
            SlideBack({-distance, 0.0f, 0.0f}, 0.0f);
            break;
        case Tweenbuttons::slideToRightSide:
            SlideBack({distance, 0.0f, 0.0f}, 0.0f);
            break;
        case Tweenbuttons::bringToTop:
        case Tweenbuttons::bringToTop_01:
            SlideBack({0.0f, distance, 0.0f}, 0.0f);
            break;
        case Tweenbuttons::bringToDown:
            SlideBack({0.0f, -distance, 0.0f}, 0.0f);
            break;
        case Tweenbuttons::bringToTop_02:
        case Tweenbuttons::bringToTop_03:
        case Tweenbuttons::bringToTop_04:
        case Tweenbuttons::bringToTop_05:
            SlideBack({0.0f, distance, 0.0f}, delayTime);
            break;
        case Tweenbuttons::slideToRightSide_01:
            SlideBack({distance, 0.0f, 0.0f}, delayTime);
            break;
        case Tweenbuttons::inGameEndScroller:
            // The target is the parent's origin, not startPos, so the object stays away from its
            // rest until OnDisable() puts it back.
            Tween::LocalMove(transform(), Vector3{0.0f}, timeSpan).SetEase(selectTweentyep).OnComplete([this] {
                tweenComplete();
            });
            break;
        case Tweenbuttons::alphaUpside:
            if (auto* graphic = GetComponent<ui::Graphic>()) {
                Tween::AlphaFrom(*graphic, 0.0f, kFadeSeconds).SetEase(engine::Ease::easeInOutCubic).OnComplete([this] {
                    tweenComplete();
                });
            }
            break;
        case Tweenbuttons::IconScaleLoop:
            Tween::ScaleFrom(transform(), Vector3{0.0f}, timeSpan)
                .SetDelay(delayTime)
                .SetEase(selectTweentyep)
                .OnComplete([this] { tweenComplete(); });
            break;
        case Tweenbuttons::IconPunchScale:
            // Without an end call, a bgImage set on this kind stays hidden after OnEnable().
            Tween::PunchScale(transform(), kPunch, kPunchSeconds);
            break;
    }
}

void tweens::SlideBack(Vector3 offset, float delay) {
    engine::Transform& t = transform();
    // The offset is turned by the object's own rotation, so "left" is its own left. Unrotated,
    // with distance 50 and rest at x = 100, slideToLeftSide jumps to x = 50 and glides back to
    // 100. The jump happens at once even when the glide is delayed, so the object waits at the
    // shifted place.
    t.SetLocalPosition(t.localPosition() + t.localRotation() * offset);
    Tween::LocalMove(t, startPos, timeSpan).SetDelay(delay).SetEase(selectTweentyep).OnComplete([this] {
        tweenComplete();
    });
}

void tweens::tweenComplete() {
    if (bgImage) bgImage->SetEnabled(true);
}

}  // namespace zen
