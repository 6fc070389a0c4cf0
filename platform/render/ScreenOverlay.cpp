/*
 * Keeps one borrowed pointer, which a later call replaces.
 */
#include "platform/render/ScreenOverlay.h"

namespace zen::render {

namespace {
const DrawList* shown = nullptr;
}

void ShowOverScene(const DrawList* list) { shown = list; }

const DrawList* OverScene() { return shown; }

}  // namespace zen::render
