#include "meta/GooglePlayManager.h"

#include "platform/engine/Lifetime.h"

namespace zen {

// A scene that holds the manager may load many times; keeping every copy would pile them up.
void GooglePlayManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

// Signed out: the score is dropped; the next win submits the whole total again.
void GooglePlayManager::SubmitHighScore(std::int32_t) {}

}  // namespace zen
