/*
 * Counts each trigger entry, and swaps the material only when both a MeshRenderer and
 * `touchedMaterial` are there.
 */
#include "platform/samples/TouchTint.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace zen::samples {

void TouchTint::OnTriggerEnter(physics::Collider&) {
    ++touches;
    if (auto* renderer = GetComponent<render::MeshRenderer>(); renderer && touchedMaterial)
        renderer->SetSharedMaterial(touchedMaterial);
}

}  // namespace zen::samples
