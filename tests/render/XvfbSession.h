#pragma once
// The real game in a real window on a virtual X display of its own, played with xdotool: the
// programs it starts, the pointer and keys it sends, and what the game leaves in its data folder.
#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Bitmap.h"
#include "tests/support/TempFolder.h"

namespace zen::test {

using Clock = std::chrono::steady_clock;

/// The window windowed runs open, in pixels.
inline constexpr int kWindowWidth = 540;
inline constexpr int kWindowHeight = 960;

/// Polls `done` every 50 ms until it holds or `limit` passes; true when it held.
bool WaitFor(const std::function<bool()>& done, Clock::duration limit);

/// The build folder: this test program lives in <build>/tests, the game in <build>/app.
std::filesystem::path BuildFolder();

/// A point of the engine's screen (origin at the bottom left) in window pixels (origin at the top left).
std::array<int, 2> WindowPoint(float screenX, float screenY);
/// The window pixel at the centre of `canvas`'s child `path`; a failure naming it when there is none.
std::array<int, 2> CentreOf(const engine::GameObject& canvas, const std::string& path);
/// The home scene's Play, once its fly-in has shown it, laid out headless on a screen of the window's size.
std::array<int, 2> HomePlayOnScreen();

/// A screenshot a test took (its path, empty when it was not saved) and the name it is kept under.
struct Screenshot {
    std::filesystem::path file;
    std::string name;
};
/// Copies each screenshot to <build>/screenshots/<folder>/ for a developer to look at and checks it
/// is a picture of the window's size that shows something; returns the pictures in order, or
/// nothing (after a failure naming it) when one is missing or unreadable.
std::optional<std::vector<render::Bitmap>> KeepScreenshots(const std::string& folder,
                                                           const std::vector<Screenshot>& shots);

/// A program this test started; stopped (SIGTERM, then SIGKILL) by its own PID at the latest when
/// this goes.
class Child {
public:
    /// Runs `argv` with `environment` over this process' environment (an empty value removes the
    /// variable), its output to `out`. It inherits the descriptors that are not close-on-exec.
    Child(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& environment,
          const std::filesystem::path& out);
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    [[nodiscard]] bool Running();
    /// Asks it to end and waits; its exit status, -1 when it did not exit by itself.
    int Stop();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

/// An Xvfb server on a display number it picks itself, with the game in a window on it.
class XvfbSession {
public:
    /// Starts Xvfb (log in <work>/xvfb.log) and the game on the game's content with the data folder
    /// <work>/data (output in <work>/game.out), and waits for its window; see failure().
    explicit XvfbSession(const TempFolder& work);

    /// Empty when the window is up, else what went wrong.
    [[nodiscard]] const std::string& failure() const { return failure_; }
    /// Ends the game; its exit status, -1 when it had to be killed.
    int StopGame() { return game_ ? game_->Stop() : -1; }

    [[nodiscard]] std::string Log() const { return work_.Read("data/zentrova.log"); }
    [[nodiscard]] int LogCount(const std::string& part) const;
    /// The integer setting `key` of prefs.json, or nothing.
    [[nodiscard]] std::optional<int> Setting(const std::string& key) const;

    /// Runs xdotool on the display; false when it failed.
    bool Xdotool(const std::string& args) const;
    void MoveTo(std::array<int, 2> at) const;
    /// Presses and releases the left button at `at`, a tenth of a second apart.
    void Click(std::array<int, 2> at) const;
    /// F12, then the file the game saved; empty when none came.
    std::filesystem::path Screenshot();

private:
    bool FindWindow();

    const TempFolder& work_;
    std::optional<Child> server_;
    std::string display_;
    std::optional<Child> game_;
    std::string window_;
    std::string failure_;
    int shots_ = 0;
};

}  // namespace zen::test
