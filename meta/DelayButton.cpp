/*
 * Locks the object's button in OnEnable and leaves it to the Unlock routine to release it after
 * the wait.
 */
#include "meta/DelayButton.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace zen {

namespace {
constexpr float kLockSeconds = 0.5f;
}

void DelayButton::OnEnable() {
    auto* button = GetComponent<ui::Button>();
    if (!button) return;
    button->interactable = false;
    StartRoutine(Unlock());
}

engine::Routine DelayButton::Unlock() {
    co_await engine::WaitForSeconds{kLockSeconds};
    // Looked up again, since the button may have gone during the wait.
    if (auto* button = GetComponent<ui::Button>()) button->interactable = true;
}

}  // namespace zen
