/*
 * Turns the ratio of screen size to reference resolution into pixels per canvas unit. Nothing is
 * cached, so a changed field or screen shows in the next call.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace zen::ui {

void CanvasScaler::Fields(engine::FieldVisitor& v) {
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("expand", expand);
}

void CanvasScaler::Awake() {
    if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) return;
    engine::Debug::LogError("CanvasScaler '" + gameObject().path() +
                            "': referenceResolution must be positive; the canvas is not scaled");
}

float CanvasScaler::scaleFactor() const {
    return ScaleFactorFor({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
}

float CanvasScaler::ScaleFactorFor(engine::Vector2 screenSize) const {
    // Written as a negated test so that a NaN size also ends up at 1.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
        return 1.0f;
    // Blending the logarithms makes a screen twice as wide and half as high come out at 1.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // For an 800x600 reference on a 1600x600 screen the logarithms are 1 and 0: expand takes 0, a
    // factor of 1, while a match of 0.5 gives 2^0.5, about 1.41.
    if (expand) return std::exp2(std::min(logWidth, logHeight));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace zen::ui
