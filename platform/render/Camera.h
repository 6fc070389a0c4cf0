#pragma once
// What the scene is seen through. The camera looks along its +z with +y up and +x to the right
// of the picture, like every object's forward, up and right. Screen points are pixels with the
// origin at the bottom left (as the pointer's), over Screen::width() × Screen::height().
#include <glm/mat4x4.hpp>

#include "platform/engine/GameObject.h"

namespace zen::render {

class Camera final : public engine::Behaviour {
public:
    float fieldOfView = 60.0f;  ///< vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    engine::Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    void Fields(engine::FieldVisitor& v) override;

    /// The first active and enabled camera on an object tagged "MainCamera"; null when there is none.
    [[nodiscard]] static Camera* main();

    /// Screen width over height.
    [[nodiscard]] float aspect() const;
    /// World to GL eye space (which looks down its -z); the camera's scale is ignored.
    [[nodiscard]] glm::mat4 viewMatrix() const;
    /// Eye space to GL clip space.
    [[nodiscard]] glm::mat4 projectionMatrix() const;
    [[nodiscard]] glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    /// The ray from the near plane through a screen point (its z is ignored).
    [[nodiscard]] engine::Ray ScreenPointToRay(engine::Vector3 screen) const;
    /// The screen point of a world point; z is its distance in front of the camera along its forward.
    [[nodiscard]] engine::Vector3 WorldToScreenPoint(engine::Vector3 world) const;
};

}  // namespace zen::render
