/*
 * Restarts game time at normal speed once a notice is dismissed, then destroys its object.
 */
#include "meta/NativeMessageHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Time.h"

namespace zen {

void NativeMessageHandler::OnDismissed() {
    engine::Time::SetTimeScale(1.0f);
    engine::Destroy(gameObject());
}

}  // namespace zen
