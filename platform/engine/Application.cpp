#include "platform/engine/Application.h"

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

std::filesystem::path Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "zentrova";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "zentrova";
    return std::filesystem::current_path() / "zentrova-data";
}

int Screen::width() { return Engine::current().config().screenWidth; }
int Screen::height() { return Engine::current().config().screenHeight; }
void Screen::SetSize(int w, int h) { Engine::current().ScreenSize(w, h); }
bool Screen::sleepAllowed = true;

}  // namespace zen::engine
