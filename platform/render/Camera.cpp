/*
 * Converts between world space and the screen for a perspective camera. The view matrix comes from
 * the object's position and rotation, the projection from the field of view, the clip planes and
 * the current screen size. ScreenPointToRay and WorldToScreenPoint go opposite ways, so a change
 * to the axes or the aspect in one must be matched in the other.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace zen::render {

void Camera::Fields(engine::FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("backgroundColor", backgroundColor);
}

// The first active camera tagged MainCamera in the engine's behaviour order wins; callers must
// handle null when there is none.
Camera* Camera::main() {
    for (engine::Behaviour* b : engine::Engine::current().behaviours()) {
        auto* camera = dynamic_cast<Camera*>(b);
        if (camera && camera->isActiveAndEnabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

float Camera::aspect() const {
    const int height = engine::Screen::height();
    return height > 0 ? float(engine::Screen::width()) / float(height) : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    const engine::Transform& t = transform();
    // Scale is left out, so scaling the camera's object does not distort the view.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The world's forward is +z; GL's eye space looks down -z. Mirroring z keeps +x on the right.
    return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

engine::Ray Camera::ScreenPointToRay(engine::Vector3 screen) const {
    // At least 1, so that a screen without size does not cause a division by zero.
    const float width = float(std::max(engine::Screen::width(), 1));
    const float height = float(std::max(engine::Screen::height(), 1));
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The point on the plane one unit in front of the camera, in the camera's own axes.
    const engine::Vector3 local{(2.0f * screen.x / width - 1.0f) * halfHeight * aspect(),
                                (2.0f * screen.y / height - 1.0f) * halfHeight, 1.0f};
    const engine::Transform& t = transform();
    // `local` has z = 1, so multiplying it by nearClipPlane starts the ray on the near plane. At
    // 800 × 600 with a 60 degree field of view, the point (800, 300) gives local (0.77, 0, 1).
    return {t.position() + t.rotation() * (local * nearClipPlane), glm::normalize(t.rotation() * local)};
}

engine::Vector3 Camera::WorldToScreenPoint(engine::Vector3 world) const {
    const glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
    // A point level with the camera has w near 0; the tiny substitute keeps the division finite.
    // The returned z is the unmodified w, the depth along the camera's forward axis, so it is
    // negative for points behind the camera, and callers should test it before using x and y.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f * float(engine::Screen::width()),
            (clip.y / w + 1.0f) * 0.5f * float(engine::Screen::height()), clip.w};
}

}  // namespace zen::render
