/*
 * Reads the identifiers from the build settings, turning an achievement index into its console
 * name first.
 */
#include "meta/GPGSIds.h"

#include <cassert>

#include "platform/engine/Application.h"
#include "platform/sdk/GameServicesSettings.h"

namespace zen {

std::string GPGSIds::Id(std::string_view name) {
    return sdk::GameServicesId(engine::Application::contentPath(), std::string(name));
}

std::string GPGSIds::Achievement(int index) {
    // Checked only in builds with assertions, so callers must keep the index in range.
    assert(index >= 0 && index < kAchievementCount && "achievement index out of the table");
    return Id(kAchievementNames[static_cast<std::size_t>(index)]);
}

}  // namespace zen
