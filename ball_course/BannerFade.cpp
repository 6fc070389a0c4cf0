#include "ball_course/BannerFade.h"

#include <algorithm>

#include "game_flow/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Label3D.h"
#include "platform/ui/Placement.h"

namespace zen {

void BannerFade::Fields(engine::FieldVisitor& v) { v.Field("fadeHeight", fadeHeight); }

void BannerFade::Start() {
    if (const auto* label = GetComponent<render::Label3D>()) authoredAlpha_ = label->color().w;
}

void BannerFade::LateUpdate() {
    auto* label = GetComponent<render::Label3D>();
    if (!label) return;
    engine::Color color = label->color();
    color.w = authoredAlpha_ * Visibility();
    label->SetColor(color);
}

float BannerFade::Visibility() const {
    const GameManager* game = GameManager::instance.get();
    const render::Camera* camera = render::Camera::main();
    const auto* label = GetComponent<render::Label3D>();
    if (!game || !game->bannerImage || !game->bannerImage->activeInHierarchy() || !camera) return 1.0f;
    // The text block hangs from its anchor; its bottom line is the edge nearest the camera.
    const float lines = float(1 + std::count(label->text.begin(), label->text.end(), '\n'));
    const float bottom = (render::AlignmentFractions(label->anchor).y - 1.0f) * label->lineHeight() * lines;
    const engine::Vector3 edge = camera->WorldToScreenPoint(transform().TransformPoint({0.0f, bottom, 0.0f}));
    if (edge.z <= 0.0f) return 0.0f;
    const render::ScreenRect strip = ui::ScreenRectOf(*game->bannerImage);
    const float band = std::max(fadeHeight * float(engine::Screen::height()), 1.0f);
    // Gone a quarter of the band above the strip: the glyphs' own quads reach a little past the
    // text's line, and the camera may still move after this frame's look.
    const float gone = strip.y + strip.height + band / 4.0f;
    return std::clamp((edge.y - gone) / band, 0.0f, 1.0f);
}

}  // namespace zen
