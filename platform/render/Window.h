#pragma once
// The game's window with its OpenGL context, over SDL2. On Linux only a real display will do:
// SDL's offscreen driver is used only when SDL_VIDEODRIVER asks for it (tests, screenshots).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/engine/Math.h"

struct SDL_Window;

namespace zen::render {

/// The OpenGL the context speaks: desktop 3.3 core, or ES 3.0 as on phones (and in a browser, always).
enum class GlApi { Core, ES };

struct WindowSettings {
    int width = 540;  ///< portrait, like a phone
    int height = 960;
    std::string title = "Zentrova";
    GlApi api = GlApi::Core;
    bool vsync = true;  ///< where the driver offers it
    bool visible = true;
    bool fullscreen = false;  ///< over the whole display; a display that refuses keeps the window
};

/// No window could be opened; the message is SDL's reason.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A point of SDL's window events (origin top left, in the window's points) in screen pixels
/// (origin bottom left) of a drawable `pixels` big: on a high-density display a point is several pixels.
[[nodiscard]] engine::Vector2 ScreenPointOf(int x, int y, std::array<int, 2> points, std::array<int, 2> pixels);

class Window {
public:
    /// Opens the window with its context current and tells Screen its size; throws WindowError.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The drawable's size in pixels (more than the window's points on a high-density display).
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    /// A point of SDL's window events (origin top left) in screen pixels (origin bottom left).
    [[nodiscard]] engine::Vector2 ToScreenPoint(int x, int y) const;
    /// Tells Screen the drawable's size; WindowInput calls it after a resize.
    void SyncScreenSize();
    [[nodiscard]] bool fullscreen() const;
    /// Over the whole display (at its own resolution) or back in a window of the size it had; a
    /// display that refuses is one log line and the window stays as it is. False then.
    bool SetFullscreen(bool on);
    /// The window's size in points when it is not fullscreen: now, or before it went fullscreen.
    [[nodiscard]] std::array<int, 2> windowedSize() const { return windowedSize_; }
    /// Shows the frame drawn since the last call.
    void Present();
    [[nodiscard]] std::uint32_t id() const;
    /// Opens `url` with the desktop's browser; a failure is one log line.
    static void OpenUrl(const std::string& url);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::array<int, 2> windowedSize_{};
};

}  // namespace zen::render
