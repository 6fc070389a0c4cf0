#pragma once
// The home scene's fly-in: the display ball and the camera rig each travel a chain of way-points,
// the rig always looking at one target; once the ball rests on its last way-point it stands upright
// and the Play control shows.
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace zen {

class MaonPageMover final : public engine::Behaviour {
public:
    /// The ball's way-points, in travel order.
    std::vector<engine::Ref<engine::GameObject>> pathNode;
    engine::Ref<engine::GameObject> player;
    /// Segments per second.
    float moveSpeed = 1.0f;
    /// How far both chains are along their current segments; shared by the two.
    float timer = 0.0f;
    // The two targets are per class: one mover per scene.
    static inline engine::Vector3 currentPositionHolder{0.0f};
    static inline engine::Vector3 currentCamPos{0.0f};
    std::int32_t currentnode = 0;
    std::int32_t currentCamnode = 0;
    engine::Vector3 startPosition{0.0f};
    engine::Vector3 startCamPositon{0.0f};
    /// The camera rig's way-points, in travel order.
    std::vector<engine::Ref<engine::GameObject>> cameraNodes;
    /// What the scene camera rides on.
    engine::Ref<engine::GameObject> cameraDummy;
    engine::Ref<engine::GameObject> finalLookAt;
    engine::Ref<engine::GameObject> playButton;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Begins the ball's segment towards pathNode[currentnode].
    void CheckNode();
    /// Begins the rig's segment towards cameraNodes[currentCamnode].
    void CheckCamNode();

private:
    void AdvanceCamera();
    void AdvanceBall();

    bool ready_ = false;  // every reference and way-point is set
};

}  // namespace zen
