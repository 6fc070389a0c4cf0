/*
 * Gives game code static access to the running engine's settings and works out the default data
 * folder from the environment. The accessors forward to Engine::current(), so they need an engine;
 * DefaultDataPath uses none and can be called before one exists.
 */
#include "platform/engine/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/engine/Engine.h"

namespace zen::engine {

const std::filesystem::path& Application::persistentDataPath() { return Engine::current().config().dataPath; }
const std::filesystem::path& Application::contentPath() { return Engine::current().config().contentPath; }
const std::string& Application::version() { return Engine::current().config().version; }
const std::string& Application::productName() { return Engine::current().config().productName; }
bool Application::isHeadless() { return Engine::current().config().headless; }
void Application::Quit() { Engine::current().RequestQuit(); }
bool Application::quitRequested() { return Engine::current().quitRequested(); }

namespace {
// An unset variable and a relative path both become the empty path, so callers have one case to
// test: "data" gives empty, "/srv/data" is kept.
std::filesystem::path AbsoluteOrEmpty(const char* folder) {
    std::filesystem::path path = folder ? folder : "";
    return path.is_absolute() ? path : std::filesystem::path();
}

// Services and cron jobs may run without HOME; the user database still knows the account's home.
std::filesystem::path HomeFolder() {
    if (std::filesystem::path home = AbsoluteOrEmpty(std::getenv("HOME")); !home.empty()) return home;
    // The result is null for a user id without an entry in the database, which ends as an empty
    // path.
    const passwd* account = getpwuid(getuid());
    return AbsoluteOrEmpty(account ? account->pw_dir : nullptr);
}
}  // namespace

std::filesystem::path Application::DefaultDataPath() {
    if (std::filesystem::path xdg = AbsoluteOrEmpty(std::getenv("XDG_DATA_HOME")); !xdg.empty())
        return xdg / "zentrova";
    const std::filesystem::path home = HomeFolder();
    // An empty home is returned as it is; appending to it would give a relative ".local/share"
    // path under the working directory.
    return home.empty() ? home : home / ".local" / "share" / "zentrova";
}

int Screen::width() { return Engine::current().config().screenWidth; }
int Screen::height() { return Engine::current().config().screenHeight; }
void Screen::SetSize(int w, int h) { Engine::current().ScreenSize(w, h); }
bool Screen::sleepAllowed = true;

}  // namespace zen::engine
