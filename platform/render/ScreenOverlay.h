#pragma once
// The draw list the renderer draws over the scene each frame. The UI hands in its own, so the
// renderer draws widgets without knowing the layer that lays them out.
#include "platform/render/DrawList.h"

namespace zen::render {

/// Draws `list` over the scene from the next frame on; null draws nothing over it. The list must
/// outlive its showing.
void ShowOverScene(const DrawList* list);
/// The list shown over the scene, or null.
[[nodiscard]] const DrawList* OverScene();

}  // namespace zen::render
