#include "meta/GooglePlayManager.h"

#include "platform/engine/Lifetime.h"

namespace zen {

void GooglePlayManager::Awake() {
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

// Signed out: the score is dropped; the next win submits the whole total again.
void GooglePlayManager::SubmitHighScore(std::int32_t) {}

}  // namespace zen
