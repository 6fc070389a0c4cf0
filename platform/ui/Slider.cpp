/*
 * Keeps a value inside a range and a fill rect in step with it. Pointer input, scripts and content
 * values all end in SetValue, which rounds, clamps and then moves the fill; a change of range or
 * of rounding sends the current value through it again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/engine/Log.h"

namespace zen::ui {

namespace {

// A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

void Slider::Fields(engine::FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("fillRect", fillRect);
    v.Field("minValue", minValue_);
    v.Field("maxValue", maxValue_);
    v.Field("wholeNumbers", wholeNumbers_);
    v.Field("value", value_);
}

// Fields exposes the members directly, past the setters, so they are put through them here.
void Slider::Awake() { SetRange(minValue_, maxValue_); }

void Slider::PointerDown(engine::Vector2 screenPoint) { FollowPointer(screenPoint); }

void Slider::PointerDrag(engine::Vector2 screenPoint) { FollowPointer(screenPoint); }

float Slider::normalizedValue() const {
    return maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0.0f;
}

void Slider::SetValue(float value) {
    // Clamping would let a NaN through, as every comparison with it is false.
    if (std::isnan(value)) return;
    if (wholeNumbers_) value = std::round(value);
    // Rounding may step past an end that is not whole itself.
    value_ = std::clamp(value, minValue_, maxValue_);
    ShowFill();
}

void Slider::SetRange(float minValue, float maxValue) {
    if (minValue > maxValue) {
        engine::Debug::LogError("Slider '" + gameObject().path() + "': minValue " + Number(minValue) +
                                " is above maxValue " + Number(maxValue) + "; they are swapped");
        std::swap(minValue, maxValue);
    }
    minValue_ = minValue;
    maxValue_ = maxValue;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    wholeNumbers_ = wholeNumbers;
    SetValue(value_);
}

void Slider::FollowPointer(engine::Vector2 screenPoint) {
    // The fill moves within its parent, so that is the span the pointer maps onto.
    const engine::GameObject* fillParent = fillRect ? fillRect->gameObject().parent() : nullptr;
    const render::ScreenRect span = ScreenRectOf(fillParent ? *fillParent : gameObject());
    // A span without width would make the division below meaningless, so the value stays as it is.
    if (span.width <= 0.0f) return;
    // With the span at x 100 and 200 wide, a pointer at 150 gives 0.25; in a range of 0 to 10 that
    // is 2.5, or 3 in whole numbers.
    const float fraction = std::clamp((screenPoint.x - span.x) / span.width, 0.0f, 1.0f);
    SetValue(minValue_ + (maxValue_ - minValue_) * fraction);
}

void Slider::ShowFill() {
    if (fillRect) fillRect->anchorMax.x = normalizedValue();
}

}  // namespace zen::ui
