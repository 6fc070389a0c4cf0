#pragma once
// The game-flow suites' fixture: a small "Game" scene (Configure, the social login and game
// services, the ad controller, the audio service, the skins shop with six skins, the controller
// with a UI record of tiny panels, the ball, a moving camera with "Viewpoint") and level templates
// holding "Finish" and "Start Text".
//
// The canvas, camera and ball come from tests/support/LevelSceneContent.h, which lists their paths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ball_course/CameraMovement.h"
#include "ball_course/Player.h"
#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/AudioManager.h"
#include "meta/SkinsChanger.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/sdk/HouseAdSettings.h"
#include "services/GoogleMediationController.h"
#include "tests/support/Harness.h"

namespace zen::test {

/// What the "Game" scene is made of; the defaults are a complete scene.
struct LevelScene {
    bool infinite = false;     ///< the endless-mode variant
    bool viewpoint = true;     ///< has the object "Viewpoint"
    bool adController = true;  ///< has a GoogleMediationController
    bool player = true;        ///< the controller's ball reference is set
    std::int32_t maxLevel = 100;
    std::int32_t coinsToPlay = 10;
    std::int32_t watchAdCoins = 50;
    std::int32_t startScore = 0;  ///< the progress record as authored on Configure
    std::int32_t startCoins = 0;
};

/// One level template "LevelPrefabs/Level N".
struct LevelTemplate {
    bool finish = true;     ///< has the object "Finish"
    bool startText = true;  ///< has the object "Start Text" with an advanced 3D label
    float finishZ = 100.0f;
    std::string startMaterial{};  ///< "materials/Red": the template's own start colour (SetLevelStart)
};

class LevelFixture : public ::testing::Test {
protected:
    /// Writes the assets, the build settings, the default scene and templates 1 to 12.
    LevelFixture();
    ~LevelFixture() override;

    void WriteScene(const LevelScene& scene);
    /// The build settings: the ad identifiers and how the house ad network behaves.
    void WriteBuildSettings(const sdk::HouseAdSettings& ads = {});
    void WriteLevel(std::int32_t number, const LevelTemplate& level = {});
    /// Loads "Game" and runs its first frame: set-up, start and the start screen.
    void LoadGame();
    /// What the ball's contact rules do at a deadly touch: the trail goes out and the run ends.
    void Crash();

    [[nodiscard]] GameManager& game();
    [[nodiscard]] Configure& configure();
    [[nodiscard]] Player& player();
    [[nodiscard]] CameraMovement& mover();
    [[nodiscard]] GoogleMediationController& ads();
    [[nodiscard]] AudioManager& audio();
    [[nodiscard]] SkinsChanger& shop();
    /// An object of the running scene by path ("Canvas/TryToLose"); fails the test when absent.
    [[nodiscard]] engine::GameObject& Object(const std::string& path);
    [[nodiscard]] bool Shown(const std::string& path);
    /// The text of the UI label at `path`.
    [[nodiscard]] std::string Text(const std::string& path);
    /// A fixture material: Blue, Green, Red, Yellow, Track.
    [[nodiscard]] std::shared_ptr<render::Material> Material(const std::string& name);
    /// Which of the looks Buy, Current, Select skin button `slot` shows ("" when none or several).
    [[nodiscard]] std::string SkinLook(int slot);
    /// The error lines logged so far.
    [[nodiscard]] std::vector<std::string> Errors();

    Harness harness;
};

}  // namespace zen::test
