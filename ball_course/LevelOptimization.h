#pragma once
// Culls the track: keeps the platforms near the view point shown and hides the far ones. It runs
// every frame: one distance per platform costs little, and a slower timer would let a platform
// show up late, a fraction of a second after the moving view point reached it.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace zen {

class LevelOptimization final : public engine::Behaviour {
public:
    float drawDistance = 30.0f;                                    ///< a platform exactly this far stays shown
    engine::Ref<engine::GameObject> viewpoint;                     ///< "Viewpoint", found when created
    std::vector<engine::Ref<engine::GameObject>> listOfPlatforms;  ///< active "Platform"s when created

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override { UpdatePlatforms(); }

private:
    void UpdatePlatforms();
};

}  // namespace zen
