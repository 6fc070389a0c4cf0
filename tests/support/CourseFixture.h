#pragma once
// The ball-and-course suites' fixture: the smallest level scene the ball needs (the game flow
// controller with a tiny UI record, the ball with its visible sphere, trail and effect holder, a
// moving camera over a wide flat ground) and a level template into which a test puts its markers.
//
// The canvas, camera and ball come from tests/support/LevelSceneContent.h, which lists their paths.
// The ball starts at (0, 0.5, 0); the camera stands 6 behind it, 5 up, tilted 30 degrees down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ball_course/CameraMovement.h"
#include "ball_course/Player.h"
#include "game_flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "tests/support/Harness.h"

namespace zen::test {

/// One object of a level template with a trigger box, as content writes it:
/// `CourseObject("Gate", "PassThrough", {0, 0.5f, 10}).Coloured("Red").Json()`.
class CourseObject {
public:
    CourseObject(std::string name, std::string tag, engine::Vector3 position);
    /// A cube renderer with "materials/<material>"; without it the object has no renderer.
    CourseObject& Coloured(const std::string& material);
    /// One more component entry, a JSON object.
    CourseObject& With(const std::string& component);
    /// One child entry, a JSON object.
    CourseObject& Child(const std::string& child);
    CourseObject& Size(engine::Vector3 size);
    [[nodiscard]] std::string Json() const;

private:
    std::string name_;
    std::string tag_;
    engine::Vector3 position_;
    engine::Vector3 size_{1.0f};
    std::string components_;
    std::string children_;
};

/// Each coordinate of `actual` within `tolerance` of `expected`'s.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f);

class CourseTest : public ::testing::Test {
protected:
    CourseTest();

    /// Loads the level scene with `level` (comma-separated objects of the template, e.g. from
    /// CourseObject::Json) and runs its first frame; the run has not started.
    void LoadCourse(const std::string& level = "");
    /// Presses Play and runs one frame.
    void StartRun();

    [[nodiscard]] GameManager& game();
    [[nodiscard]] Player& player();
    [[nodiscard]] engine::Transform& ball();
    [[nodiscard]] engine::Transform& camera();
    [[nodiscard]] CameraMovement& mover();
    /// The object at a path of the running scene (the template's copy is "LevelSpawner/Level 1(Clone)/…").
    [[nodiscard]] engine::GameObject& Object(const std::string& path);
    /// A level object of the template, by name.
    [[nodiscard]] engine::GameObject& LevelObject(const std::string& name);
    /// One of the fixture's materials: Blue (the start colour), Green, Red, Yellow, Collecting,
    /// Trail0..Trail3.
    [[nodiscard]] std::shared_ptr<render::Material> Material(const std::string& name);
    /// The shared material the visible ball shows.
    [[nodiscard]] std::shared_ptr<render::Material> BallMaterial();
    /// A trigger box made while the scene runs, at `position`, with a renderer when `material` is set.
    engine::GameObject& Spawn(const std::string& name, const std::string& tag, engine::Vector3 position,
                              std::shared_ptr<render::Material> material);
    /// The screen point of a world point.
    [[nodiscard]] engine::Vector2 ScreenOf(engine::Vector3 world);
    /// Where the main camera's ray through a screen point meets the first collider.
    [[nodiscard]] engine::Vector3 HitUnder(engine::Vector2 screen);
    [[nodiscard]] int ErrorsContaining(const std::string& text);

    Harness harness;
};

}  // namespace zen::test
