#include "app/BuildSettings.h"

#include "platform/engine/BuildSettings.h"

namespace zen::app {

std::string FirstScene(const std::filesystem::path& contentDir) {
    return engine::BuildSetting(contentDir, "firstScene");
}

}  // namespace zen::app
