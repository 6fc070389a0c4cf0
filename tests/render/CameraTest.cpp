/*
 * Checks how a camera maps between screen pixels and world space, and which camera the game treats
 * as its main one. The fixture sets a 540 x 960 screen before a test body runs, so pixel (270,
 * 480) is the centre in the projection tests. Those tests build cameras in code and compare rays
 * and projected points with the transform's axes or with each other. The later ones change the
 * screen size, switch cameras on and off, and read camera fields from scene text.
 */
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Vector3;
using render::Camera;

// Uses EXPECT rather than ASSERT, so a miss on one axis still reports the others and the caller's
// loop goes on; `where` tells which case failed.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << where;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << where;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << where;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        render::RegisterRenderComponents();
        engine::Screen::SetSize(540, 960);
    }

    // The default tag makes the new camera a candidate for Camera::main(), so a test that needs
    // one left out has to pass another tag.
    Camera& MakeCamera(Vector3 position, Vector3 euler, const std::string& tag = "MainCamera") {
        engine::GameObject& object = engine::GameObject::Create("Camera");
        object.tag = tag;
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        return object.AddComponent<Camera>();
    }

    Harness harness;
};

TEST_F(CameraTest, TheScreenCentreLooksAlongTheCameraForward) {
    for (const Vector3 euler : {Vector3(0, 0, 0), Vector3(20, 0, 0), Vector3(0, 90, 0), Vector3(-35, 140, 10)}) {
        const Camera& camera = MakeCamera({1, 2, 3}, euler);
        const engine::Ray ray = camera.ScreenPointToRay({270, 480, 0});
        const std::string where = "euler " + std::to_string(euler.x) + " " + std::to_string(euler.y);
        // Both vectors are compared component by component, so the ray's direction must have the
        // same length as forward, not just point the same way.
        ExpectNear(ray.direction, camera.transform().forward(), 1e-5f, where);
        // The ray starts on the near plane.
        ExpectNear(ray.origin, Vector3(1, 2, 3) + camera.transform().forward() * 0.3f, 1e-5f, where);
    }
}

TEST_F(CameraTest, TheWorldsRightAndUpAreTheScreensRightAndUp) {
    const Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    struct Case {
        engine::Vector2 screen;
        // A 0 means the component must vanish. The third entry is not read by the loop, which
        // stops at axis 1; z has its own check.
        Vector3 sign;  // of the ray's x and y
    };
    for (const Case& c : {Case{{500, 480}, {1, 0, 1}}, Case{{40, 480}, {-1, 0, 1}}, Case{{270, 900}, {0, 1, 1}},
                          Case{{270, 30}, {0, -1, 1}}, Case{{530, 950}, {1, 1, 1}}}) {
        const Vector3 d = camera.ScreenPointToRay({c.screen, 0}).direction;
        const std::string where = "screen " + std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y);
        for (int axis = 0; axis < 2; ++axis) {
            if (c.sign[axis] == 0) {
                EXPECT_NEAR(d[axis], 0.0f, 1e-6f) << where;
            } else {
                // Multiplying by the sign lets one threshold serve both sides: a d.x of -0.27 with
                // sign -1 becomes 0.27.
                EXPECT_GT(d[axis] * c.sign[axis], 0.05f) << where << " axis " << axis;
            }
        }
        EXPECT_GT(d.z, 0.5f) << where;
    }
    // And so a point to the camera's right lands right of the centre, one above it higher up.
    EXPECT_GT(camera.WorldToScreenPoint({2, 0, 0}).x, 270.0f);
    EXPECT_GT(camera.WorldToScreenPoint({0, 2, 0}).y, 480.0f);
}

TEST_F(CameraTest, WorldToScreenPointUndoesScreenPointToRay) {
    const Camera& camera = MakeCamera({0, 6, -10}, {20, 15, 0});
    for (const float x : {0.0f, 100.0f, 270.0f, 539.0f})
        for (const float y : {0.0f, 333.0f, 959.0f})
            for (const float distance : {1.0f, 12.5f, 400.0f}) {
                const engine::Ray ray = camera.ScreenPointToRay({x, y, 0});
                const Vector3 screen = camera.WorldToScreenPoint(ray.GetPoint(distance));
                const std::string where =
                    std::to_string(x) + ", " + std::to_string(y) + " at " + std::to_string(distance);
                EXPECT_NEAR(screen.x, x, 0.01f) << where;
                EXPECT_NEAR(screen.y, y, 0.01f) << where;
                // Depth is measured along the camera's forward axis, not along the slanted ray.
                // GetPoint counts from the ray's origin on the near plane, so a centre ray at
                // distance 1 would have depth 1.3.
                const float depth =
                    glm::dot(ray.GetPoint(distance) - camera.transform().position(), camera.transform().forward());
                // The tolerance grows with depth: about 0.001 at depth 1 and 0.4 at depth 400.
                EXPECT_NEAR(screen.z, depth, 1e-3f * depth) << where;
            }
}

TEST_F(CameraTest, TheAspectFollowsTheScreen) {
    const Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
    // The camera already exists here, so the same object has to report the new ratio, 800 / 400 =
    // 2, without being rebuilt.
    engine::Screen::SetSize(800, 400);
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    // The edge of a wide screen lies further out than the top edge.
    const Vector3 right = camera.ScreenPointToRay({800, 200, 0}).direction;
    const Vector3 top = camera.ScreenPointToRay({400, 400, 0}).direction;
    // Dividing by z cancels the ray's normalisation and leaves the tangent of the half angle. The
    // 30 degrees are half the vertical field of view, which stays put while the width follows the
    // aspect: 2 * 0.577 = 1.155.
    EXPECT_NEAR(top.y / top.z, std::tan(glm::radians(30.0f)), 1e-5f);
    EXPECT_NEAR(right.x / right.z, 2.0f * std::tan(glm::radians(30.0f)), 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    Camera& disabled = MakeCamera({0, 0, 0}, {0, 0, 0});
    disabled.SetEnabled(false);
    Camera& inactive = MakeCamera({0, 0, 0}, {0, 0, 0});
    inactive.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // This camera was created before `first` and `second`, so once active again it comes ahead of
    // `second`: creation order counts, not the order of activation.
    inactive.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &inactive);
}

TEST_F(CameraTest, ContentSetsTheCameraFields) {
    harness.LoadSceneText(R"({"objects": [{"name": "Eye", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 200,
         "backgroundColor": [0.1, 0.2, 0.3]}]}]})");
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 200.0f);
    // The scene text gives three colour components; the alpha missing there comes out as 1.
    EXPECT_EQ(camera->backgroundColor, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

}  // namespace
}  // namespace zen::test
