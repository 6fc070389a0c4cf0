/*
 * Switches one symbol-drawing component on or off and keeps the choice in the settings store.
 * Awake applies the stored choice; a toggle flips the component's present state, stores the result
 * and then shows it, so screen and store agree.
 */
#include "game_flow/ColourSymbolsSwitch.h"

#include "meta/AudioManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace zen {

using engine::Prefs;

namespace {

constexpr const char* kKey = "ColourSymbols";

}  // namespace

void ColourSymbolsSwitch::Fields(engine::FieldVisitor& v) {
    v.Field("symbols", symbols);
    v.Field("caption", caption);
}

void ColourSymbolsSwitch::Operations(engine::OperationVisitor& v) {
    v.Operation("ToggleColourSymbols", [this] { ToggleColourSymbols(); });
}

void ColourSymbolsSwitch::Awake() {
    if (!symbols) {
        engine::Debug::LogError("ColourSymbolsSwitch '" + gameObject().path() + "': symbols is not set");
        return;
    }
    // A text reads as either default, an integer as itself.
    if (Prefs::HasKey(kKey) && Prefs::GetInt(kKey, 0) != Prefs::GetInt(kKey, 1)) {
        // A text makes the two reads give 0 and 1, which differ; a stored 1 gives 1 twice. The
        // text stays stored until a toggle replaces it.
        engine::Debug::LogError("settings key \"ColourSymbols\" holds a text, not 0 or 1; colour symbols stay off");
        Show(false);
        return;
    }
    Show(Prefs::GetInt(kKey, 0) != 0);
}

void ColourSymbolsSwitch::ToggleColourSymbols() {
    if (symbols) {
        const bool on = !symbols->enabled();
        Prefs::SetInt(kKey, on ? 1 : 0);
        Show(on);
    }
    if (AudioManager::instance) AudioManager::instance->ClickSound();
}

// Requires symbols to be set; its callers test that first.
void ColourSymbolsSwitch::Show(bool on) {
    symbols->SetEnabled(on);
    if (caption) caption->text = on ? "Symbols ON" : "Symbols OFF";
}

}  // namespace zen
