/*
 * Moves the ball and the camera rig by blending each from the start of its segment to its target,
 * with one timer for both. Awake begins the first segments; Update then moves the timer on and
 * lets AdvanceCamera and AdvanceBall blend, begin the next segment or rest. CheckNode and
 * CheckCamNode set up a segment and must run before its first blend.
 */
#include "meta/MaonPageMover.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace zen {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// The engine's vector equality: closer than 0.00001.
bool SamePlace(Vector3 a, Vector3 b) { return glm::dot(a - b, a - b) < 1e-10f; }

// An empty chain counts as not set, because Within needs at least one way-point.
bool AllSet(const std::vector<Ref<GameObject>>& chain) {
    return !chain.empty() && std::all_of(chain.begin(), chain.end(), [](const auto& node) { return bool(node); });
}

/// A way-point index that content may have set out of range, kept inside the chain.
std::size_t Within(std::int32_t index, const std::vector<Ref<GameObject>>& chain) {
    // In a chain of 4, index 9 becomes 3 and -2 becomes 0. An empty chain would give the upper
    // bound -1, below the lower one, which std::clamp does not allow; ready_ rules that out.
    return std::size_t(std::clamp(index, 0, std::int32_t(chain.size()) - 1));
}

}  // namespace

void MaonPageMover::Fields(engine::FieldVisitor& v) {
    v.Field("pathNode", pathNode);
    v.Field("player", player);
    v.Field("moveSpeed", moveSpeed);
    v.Field("timer", timer);
    v.Field("currentnode", currentnode);
    v.Field("currentCamnode", currentCamnode);
    v.Field("startPosition", startPosition);
    v.Field("startCamPositon", startCamPositon);
    v.Field("cameraNodes", cameraNodes);
    v.Field("cameraDummy", cameraDummy);
    v.Field("finalLookAt", finalLookAt);
    v.Field("playButton", playButton);
}

void MaonPageMover::Awake() {
    // Set before the first CheckNode and CheckCamNode, which return at once without it.
    ready_ = AllSet(pathNode) && AllSet(cameraNodes) && player && cameraDummy && finalLookAt && playButton;
    if (!ready_) {
        // Without its fly-in the home scene still offers Play.
        engine::Debug::LogError("MaonPageMover on '" + gameObject().path() +
                                "' needs pathNode, cameraNodes, player, cameraDummy, finalLookAt and playButton");
        if (playButton) playButton->SetActive(true);
        return;
    }
    playButton->SetActive(false);
    CheckNode();
    CheckCamNode();
}

void MaonPageMover::Update() {
    if (!ready_) return;
    // At a moveSpeed of 0.5 a segment takes two seconds. The timer may run past 1, so the blends
    // clamp it and stop at the target.
    timer += engine::Time::deltaTime() * moveSpeed;
    AdvanceCamera();
    AdvanceBall();
}

void MaonPageMover::AdvanceCamera() {
    engine::Transform& rig = cameraDummy->transform();
    // At a clamped timer of 1 the blend gives the target itself, so the arrival is noticed on the
    // next update, which begins a new segment instead of moving.
    if (!SamePlace(rig.position(), currentCamPos)) {
        rig.SetPosition(glm::mix(startCamPositon, currentCamPos, std::clamp(timer, 0.0f, 1.0f)));
        rig.LookAt(finalLookAt->transform().position());
    } else if (currentCamnode < std::int32_t(cameraNodes.size()) - 1) {
        ++currentCamnode;
        CheckCamNode();
    } else {
        // Keeps the rig turned to the target after the last way-point, even if the target moves.
        rig.LookAt(finalLookAt->transform().position());
    }
}

void MaonPageMover::AdvanceBall() {
    engine::Transform& ball = player->transform();
    if (!SamePlace(ball.position(), currentPositionHolder)) {
        ball.SetPosition(glm::mix(startPosition, currentPositionHolder, std::clamp(timer, 0.0f, 1.0f)));
    } else if (currentnode < std::int32_t(pathNode.size()) - 1) {
        ++currentnode;
        CheckNode();
    } else {
        // The scalar part comes first, so this is the identity rotation. It is set again on every
        // update while the ball rests.
        ball.SetRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        playButton->SetActive(true);
    }
}

void MaonPageMover::CheckNode() {
    if (!ready_) return;
    timer = 0.0f;
    // Starts from where the ball is now, not from the previous way-point, so the first segment
    // begins at its place in the scene. The target is copied as well: moving the way-point later
    // does not bend a running segment.
    startPosition = player->transform().position();
    currentPositionHolder = pathNode[Within(currentnode, pathNode)]->transform().position();
}

void MaonPageMover::CheckCamNode() {
    if (!ready_) return;
    timer = 0.0f;
    startCamPositon = cameraDummy->transform().position();
    currentCamPos = cameraNodes[Within(currentCamnode, cameraNodes)]->transform().position();
}

}  // namespace zen
