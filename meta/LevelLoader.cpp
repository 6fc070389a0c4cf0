/*
 * Starts the home music on waking and answers Play with the click sound, the hidden effects, the
 * cover and the load of the level scene. SwitchOn decides from the stored settings whether each
 * sound may play.
 */
#include "meta/LevelLoader.h"

#include <cstddef>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace zen {

namespace {

constexpr std::size_t kHiddenEffects = 2;

/// A switch of the sound settings: on when never stored or stored as exactly 1.
bool SwitchOn(std::string_view key) {
    // The key test makes sound the default for a new player; a stored 0 or 2 both read as off.
    return !engine::Prefs::HasKey(key) || engine::Prefs::GetInt(key) == 1;
}

}  // namespace

void LevelLoader::Fields(engine::FieldVisitor& v) {
    v.Field("blackPanel", blackPanel);
    v.Field("bg", bg);
    v.Field("clicksound", clicksound);
    v.Field("particle", particle);
}

void LevelLoader::Operations(engine::OperationVisitor& v) { v.Operation("PlayButton", [this] { PlayButton(); }); }

void LevelLoader::Awake() {
    if (particle.size() < kHiddenEffects)
        engine::Debug::LogError("LevelLoader on '" + gameObject().path() +
                                "': \"particle\" needs the two effects that Play hides");
    if (bg && SwitchOn("AudioValue")) bg->Play();
}

void LevelLoader::PlayButton() {
    if (clicksound && SwitchOn("SoundValue")) clicksound->Play();
    // Awake only reports a list that is too short, so the size is tested here too, and single
    // entries may be unset.
    for (std::size_t i = 0; i < kHiddenEffects && i < particle.size(); ++i)
        if (particle[i]) particle[i]->SetActive(false);
    // Shown before the load is requested, so that the cover is already up when loading begins.
    if (blackPanel) blackPanel->SetActive(true);
    engine::Engine::current().LoadScene("Game");
}

}  // namespace zen
