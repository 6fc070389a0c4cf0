/*
 * Builds the error screen in code, with no scene file or prefab, so it can be shown when content
 * is what failed. The old scene is unloaded, then a canvas gets a backdrop and three text bands
 * for title, message and hint. The finished tree goes to the engine in one step.
 */
#include "app/ContentErrorScreen.h"

#include <memory>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zen::app {

namespace {

// A band across the screen: from `bottom` to `top`, as fractions of its height, with a margin.
std::unique_ptr<engine::GameObject> Band(const char* name, float bottom, float top) {
    // Both anchors span the full width, so the negative sizeDelta makes the band 60 units narrower
    // than the screen.
    auto band = std::make_unique<engine::GameObject>(name);
    auto& rect = band->AddComponent<ui::RectTransform>();
    rect.anchorMin = {0.0f, bottom};
    rect.anchorMax = {1.0f, top};
    rect.sizeDelta = {-60.0f, 0.0f};
    return band;
}

// The band must still be owned by the caller, so text is added before the band is moved into the
// screen.
void AddText(engine::GameObject& band, const std::string& text, int size, engine::Color colour) {
    auto& label = band.AddComponent<ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = render::TextAlign::MiddleCenter;
    label.SetColor(colour);
    label.raycastTarget = false;
}

}  // namespace

void ShowContentError(engine::Engine& engine, const std::string& message) {
    engine.UnloadScene();
    auto screen = std::make_unique<engine::GameObject>("Content Error");
    screen->AddComponent<ui::Canvas>();
    auto& scaler = screen->AddComponent<ui::CanvasScaler>();
    // Positions and font sizes are in units of a 540x960 screen: the message band, 0.3 to 0.7, is
    // 384 units high there.
    scaler.referenceResolution = {540.0f, 960.0f};
    scaler.matchWidthOrHeight = 0.5f;

    auto backdrop = Band("Backdrop", 0.0f, 1.0f);
    // Removes the margin that Band sets, so the backdrop reaches both edges.
    backdrop->GetComponent<ui::RectTransform>()->sizeDelta = {0.0f, 0.0f};
    auto& shade = backdrop->AddComponent<ui::Image>();
    shade.SetColor({0.18f, 0.05f, 0.07f, 1.0f});
    shade.raycastTarget = false;
    screen->AddChild(std::move(backdrop));

    auto title = Band("Title", 0.7f, 0.8f);
    AddText(*title, "The game's content has an error", 34, {1.0f, 0.8f, 0.3f, 1.0f});
    screen->AddChild(std::move(title));
    auto text = Band("Message", 0.3f, 0.7f);
    AddText(*text, message, 22, {1.0f, 1.0f, 1.0f, 1.0f});
    screen->AddChild(std::move(text));
    auto hint = Band("Hint", 0.15f, 0.25f);
    AddText(*hint, kContentErrorHint, 22, {0.75f, 0.75f, 0.8f, 1.0f});
    screen->AddChild(std::move(hint));
    engine.AddRoot(std::move(screen));
}

}  // namespace zen::app
