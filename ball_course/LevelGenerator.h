#pragma once
// Prepares a loaded level: makes sure the root object "Level" exists and gives the middle blocks
// ("Cube Small") the middle material. The course itself always comes from the level template; the
// length, colour options and pieces are kept for the scene set-up and not read here.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefab.h"
#include "platform/render/Material.h"

namespace zen {

class LevelGenerator final : public engine::Behaviour {
public:
    struct ColorOptions {
        bool changeColors = false;
        engine::Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
        std::shared_ptr<render::Material> colorBlockMaterial;

        void Fields(engine::FieldVisitor& v);
    };

    struct Prefabs {
        engine::Prefab startPlatform;
        engine::Prefab finishPlatform;
        engine::Prefab emptyPlatform;
        std::vector<engine::Prefab> listOfPlatforms;

        void Fields(engine::FieldVisitor& v);
    };

    std::int32_t levelLength = 0;  ///< written by InfinityLevel
    ColorOptions colorOptions;
    Prefabs prefabs;
    std::shared_ptr<render::Material> middleMaterial;  ///< given to every active "Cube Small"

    void Fields(engine::FieldVisitor& v) override;

    /// Creates "Level" when there is none, then recolours the middle blocks; safe to run again.
    void GenerateLevel();

private:
    /// Destroys the object named "Level" at once, if there is one.
    void ClearScene();
};

}  // namespace zen
