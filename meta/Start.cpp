/*
 * Writes the stored level number on the object's TextMesh as the scene wakes.
 */
#include "meta/Start.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/TextMesh.h"

namespace zen {

void StageLabel::Awake() {
    // Other scenes leave before the TextMesh check, so a missing label is reported only in scene
    // "11". Without a stored level the text reads "stage 11".
    if (engine::Engine::current().activeSceneName() != "11") return;
    auto* label = GetComponent<render::TextMesh>();
    if (!label) {
        engine::Debug::LogError("Start on '" + gameObject().path() + "' needs a TextMesh to write the stage on");
        return;
    }
    label->text = "stage " + std::to_string(engine::Prefs::GetInt("LastLevel", kDefaultLevel));
}

}  // namespace zen
