#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Gl.h"

namespace zen::render {

namespace {

[[noreturn]] void Fail() {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(reason.empty() ? "unknown SDL error" : reason);
}

void AskForContext(GlApi api) {
    const bool es = api == GlApi::ES;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
}

}  // namespace

Window::Window(const WindowSettings& settings) {
#ifdef __linux__
    // Without a display SDL would quietly fall back to drawing nowhere; SDL_VIDEODRIVER still
    // overrides this default. Wayland is tried only where it runs: probing for it prints to stderr.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11",
                            SDL_HINT_DEFAULT);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail();
    // A browser makes WebGL 2 contexts only, which are OpenGL ES 3.0; asking for more fails.
    const GlApi api = kWebGl ? GlApi::ES : settings.api;
    AskForContext(api);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // With an alpha channel a software driver's back buffer reads back as a plain copy (the bloom
    // reads it every frame); a display without such a buffer still gets a window. Every blend keeps
    // the cleared alpha of 1, so a compositing desktop never shows the window see-through.
    for (int alpha : {8, 0}) {
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alpha);
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags);
        if (window_) break;
    }
    if (!window_) Fail();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ && api == GlApi::Core) {
        // A driver without desktop GL 3.3 may still speak ES 3.0, which the shaders are written for too.
        engine::Debug::LogError(std::string("render: no OpenGL 3.3 core context (") + SDL_GetError() +
                                "); trying OpenGL ES 3.0");
        AskForContext(GlApi::ES);
        context_ = SDL_GL_CreateContext(window_);
    }
    if (!context_) {
        SDL_DestroyWindow(window_);
        Fail();
    }
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    windowedSize_ = {settings.width, settings.height};
    if (settings.fullscreen) SetFullscreen(true);
    SyncScreenSize();
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::pixelWidth() const {
    int width = 0;
    SDL_GL_GetDrawableSize(window_, &width, nullptr);
    return width;
}

int Window::pixelHeight() const {
    int height = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &height);
    return height;
}

engine::Vector2 ScreenPointOf(int x, int y, std::array<int, 2> points, std::array<int, 2> pixels) {
    const float scaleX = points[0] > 0 ? float(pixels[0]) / float(points[0]) : 1.0f;
    const float scaleY = points[1] > 0 ? float(pixels[1]) / float(points[1]) : 1.0f;
    return {float(x) * scaleX, float(pixels[1] - 1) - float(y) * scaleY};
}

engine::Vector2 Window::ToScreenPoint(int x, int y) const {
    std::array<int, 2> points{};
    SDL_GetWindowSize(window_, &points[0], &points[1]);
    return ScreenPointOf(x, y, points, {pixelWidth(), pixelHeight()});
}

void Window::SyncScreenSize() {
    if (!fullscreen()) SDL_GetWindowSize(window_, &windowedSize_[0], &windowedSize_[1]);
    if (engine::Engine::exists()) engine::Screen::SetSize(pixelWidth(), pixelHeight());
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::SetFullscreen(bool on) {
    if (on == fullscreen()) return true;
    if (on) SDL_GetWindowSize(window_, &windowedSize_[0], &windowedSize_[1]);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Debug::LogError(std::string("the display refuses ") + (on ? "fullscreen" : "to leave fullscreen") +
                                " (" + SDL_GetError() + "); the game goes on as it was");
        return false;
    }
    // A window that started fullscreen has no windowed size of its own to go back to.
    if (!on) SDL_SetWindowSize(window_, windowedSize_[0], windowedSize_[1]);
    SyncScreenSize();
    return true;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

std::uint32_t Window::id() const { return SDL_GetWindowID(window_); }

void Window::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) engine::Debug::LogError("cannot open " + url + ": " + SDL_GetError());
}

}  // namespace zen::render
