#pragma once
// A control for a value in a range: a press or drag sets it from the pointer's place along the
// slider, and the fill rect's right edge follows it.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace zen::ui {

class Slider final : public Selectable {
public:
    /// Its anchorMax.x is kept at the value's fraction of the range.
    engine::Ref<RectTransform> fillRect;

    void Fields(engine::FieldVisitor& v) override;
    /// Puts a content range in order and the value into it.
    void Awake() override;
    void PointerDown(engine::Vector2 screenPoint) override;
    void PointerDrag(engine::Vector2 screenPoint) override;

    [[nodiscard]] float value() const { return value_; }
    [[nodiscard]] float minValue() const { return minValue_; }
    [[nodiscard]] float maxValue() const { return maxValue_; }
    [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
    /// The value's place in the range, 0..1 (0 for an empty range).
    [[nodiscard]] float normalizedValue() const;
    /// Clamped into the range, rounded when whole numbers are asked for; a NaN is ignored.
    void SetValue(float value);
    /// A reversed range is reported and put in order; the value is clamped into the new range.
    void SetRange(float minValue, float maxValue);
    void SetWholeNumbers(bool wholeNumbers);

private:
    void FollowPointer(engine::Vector2 screenPoint);
    void ShowFill();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace zen::ui
