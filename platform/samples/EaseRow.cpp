/*
 * Runs one endless routine that tweens the children by `height`, waits, then flips the direction.
 */
#include "platform/samples/EaseRow.h"

#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"

namespace zen::samples {

void EaseRow::Start() { StartRoutine(Swing()); }

engine::Routine EaseRow::Swing() {
    const float pause = 0.5f;
    for (float direction = 1.0f;; direction = -direction) {
        for (std::size_t i = 0; i < transform().childCount(); ++i) {
            engine::Transform& child = transform().GetChild(i);
            const engine::Vector3 to = child.localPosition() + engine::Vector3(0.0f, height * direction, 0.0f);
            engine::Tween::LocalMove(child, to, duration)
                .SetEase(static_cast<engine::Ease>(static_cast<int>(i) % engine::kEaseCount));
        }
        // The next target is measured from where a child then stands, so the wait, 1.5 + 0.5 = 2
        // seconds by default, outlasts the move.
        co_await engine::WaitForSeconds{duration + pause};
    }
}

}  // namespace zen::samples
