/*
 * Lets a typed number choose the level: LevelClick() parses the text, stores it under "LastLevel"
 * and reloads the scene. Text that does not parse changes nothing.
 */
#include "meta/TestingScript.h"

#include <charconv>

#include "game_flow/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace zen {

void TestingScript::Fields(engine::FieldVisitor& v) { v.Field("levelText", levelText); }

void TestingScript::Operations(engine::OperationVisitor& v) { v.Operation("LevelClick", [this] { LevelClick(); }); }

std::optional<std::int32_t> TestingScript::ParseLevel(std::string_view text) {
    // std::from_chars accepts no plus sign, so one is stripped here: "+12" gives 12, while "++12"
    // fails. It skips no spaces either, so " 12" is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    // Anything left over, or a number beyond 32 bits, is not a level number.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (level < kFirstLevel || level > kLastLevel) return std::nullopt;
    return level;
}

void TestingScript::LevelClick() {
    if (!levelText) return;
    const std::optional<std::int32_t> level = ParseLevel(levelText->text);
    if (!level) return;
    // Stored before the reload, so whatever reads "LastLevel" during loading, as StageLabel does,
    // finds the new number.
    engine::Prefs::SetInt("LastLevel", *level);
    if (GameManager::instance)
        GameManager::instance->ReloadScene();
    else
        engine::Debug::LogError("TestingScript on '" + gameObject().path() + "': no level scene controller to reload");
}

}  // namespace zen
