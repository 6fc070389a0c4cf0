#pragma once
// Facts about the running application and the switches it offers the game.
#include <filesystem>
#include <string>

namespace zen::engine {

class Application {
public:
    /// The data folder: --data-dir, else $XDG_DATA_HOME/zentrova (~/.local/share/zentrova).
    [[nodiscard]] static const std::filesystem::path& persistentDataPath();
    /// Where scenes, level templates and assets are read from.
    [[nodiscard]] static const std::filesystem::path& contentPath();
    [[nodiscard]] static const std::string& version();
    [[nodiscard]] static const std::string& productName();
    [[nodiscard]] static bool isHeadless();
    /// Ends the main loop after the current frame.
    static void Quit();
    [[nodiscard]] static bool quitRequested();
    /// The data folder a player gets when no --data-dir is given: $XDG_DATA_HOME/zentrova, else
    /// .local/share/zentrova in $HOME, else in the account's home folder from the user database.
    /// Relative variables are ignored, as the XDG rules ask. Empty when no home folder is known.
    [[nodiscard]] static std::filesystem::path DefaultDataPath();
};

class Screen {
public:
    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    /// Set by the window when it opens or is resized; headless keeps the configured size.
    static void SetSize(int width, int height);
    static bool sleepAllowed;  ///< the screen may dim while the game runs
};

}  // namespace zen::engine
