// The real game in a real window, played through its own SDL input: a virtual X display, the
// zentrova program on the game's content and a fresh data folder, and xdotool moving, pressing and
// releasing the mouse where the scene content puts the controls. The player waits out the home
// scene's fly-in and presses its Play, wins level 1 along the track's edge, crashes on level 2's
// centre line and gives up; F12 keeps a picture of the home scene, the start screen, the ball
// mid-level, the win panel and the crash panel, copied to <build>/screenshots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Placement.h"
#include "tests/render/WindowedChecks.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace zen::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// This test program lives in <build>/tests; the game in <build>/app.
std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

/// Polls `done` every 50 ms until it holds or `limit` passes; true when it held.
bool WaitFor(const std::function<bool()>& done, Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

/// A program this test started; stopped (SIGTERM, then SIGKILL) by its own PID at the latest when
/// this goes.
class Child {
public:
    /// Runs `argv` with `environment` over this process' environment (an empty value removes the
    /// variable), its output to `out`. It inherits the descriptors that are not close-on-exec.
    Child(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& environment,
          const std::filesystem::path& out) {
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) {
            const std::string variable = *e;
            const bool replaced = std::any_of(environment.begin(), environment.end(),
                                              [&](const auto& set) { return variable.rfind(set.first + "=", 0) == 0; });
            if (!replaced) variables.push_back(variable);
        }
        for (const auto& [name, value] : environment)
            if (!value.empty()) variables.push_back(name + "=" + value);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        std::vector<char*> env;
        for (std::string& variable : variables) env.push_back(variable.data());
        env.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    [[nodiscard]] bool Running() {
        if (pid_ <= 0 || status_) return false;
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return false;
    }
    /// Asks it to end and waits; its exit status, -1 when it did not exit by itself.
    int Stop() {
        if (!Running()) return status_.value_or(-1);
        kill(pid_, SIGTERM);
        if (!WaitFor([this] { return !Running(); }, 10s)) {
            kill(pid_, SIGKILL);
            int raw = 0;
            waitpid(pid_, &raw, 0);
            status_ = -1;
        }
        return *status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

/// An Xvfb server on a display number it picks itself.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::filesystem::path& log) {
        // Xvfb writes its display number to the pipe's write end, which it inherits.
        int fds[2];
        if (pipe(fds) != 0) return;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                                 "1280x1024x24", "-nolisten", "tcp"},
                        std::vector<std::pair<std::string, std::string>>{}, log);
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }

    /// ":N", or empty when the server did not start.
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    std::optional<Child> server_;
    std::string name_;
};

/// Where the scene content puts what the player touches, in window pixels (origin at the top left).
struct Layout {
    std::array<int, 2> homePlay{};
    std::array<int, 2> play{};
    std::array<int, 2> noThanks{};
    int ballRow = 0;  // the ball's height on the screen at the start
};

std::array<int, 2> WindowPoint(float screenX, float screenY) {
    return {int(screenX + 0.5f), kHeight - int(screenY + 0.5f)};
}

std::array<int, 2> CentreOf(const engine::GameObject& canvas, const std::string& path) {
    const engine::GameObject* control = canvas.FindChild(path);
    if (!control) {
        ADD_FAILURE() << "the scene has no Canvas/" << path;
        return {};
    }
    const ui::ScreenRect rect = ui::ScreenRectOf(*control);
    return WindowPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The home scene's Play, once its fly-in has shown it, laid out headless on a screen of the window's size.
std::array<int, 2> HomePlayOnScreen() {
    Harness harness(ContentSource::Real);
    harness.engine().ScreenSize(kWidth, kHeight);
    harness.LoadScene("LevelLoader");
    const engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas || !canvas->FindChild("Play")) {
        ADD_FAILURE() << "the home scene needs a Canvas with a Play control";
        return {};
    }
    if (!harness.RunUntil([&] { return canvas->FindChild("Play")->activeSelf(); }, 10.0))
        ADD_FAILURE() << "the home scene's fly-in never shows Play";
    return CentreOf(*canvas, "Play");
}

// The level scene laid out the same way; the home scene's Play is added by the caller, one engine at a time.
Layout LayoutOfTheLevelScene() {
    Harness harness(ContentSource::Real);
    harness.engine().ScreenSize(kWidth, kHeight);
    harness.LoadScene("Game");
    harness.RunFrames(2);
    Layout layout;
    const engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    const engine::GameObject* ball = engine::GameObject::Find("Player");
    const render::Camera* camera = render::Camera::main();
    if (!canvas || !ball || !camera) {
        ADD_FAILURE() << "the level scene needs a Canvas, a Player and a main camera";
        return layout;
    }
    layout.play = CentreOf(*canvas, "PreGamePanel/Play");
    layout.noThanks = CentreOf(*canvas, "TryToLosePanel/NoThanks");
    const engine::Vector3 onScreen = camera->WorldToScreenPoint(ball->transform().position());
    layout.ballRow = WindowPoint(onScreen.x, onScreen.y)[1];
    return layout;
}

class Playthrough {
public:
    Playthrough(const TempFolder& work, std::string display) : work_(work), display_(std::move(display)) {}

    [[nodiscard]] std::string Log() const { return work_.Read("data/zentrova.log"); }
    [[nodiscard]] int LogCount(const std::string& part) const { return CountOf(Log(), part); }
    /// The integer setting `key` of prefs.json, or nothing.
    [[nodiscard]] std::optional<int> Setting(const std::string& key) const {
        const std::string prefs = work_.Read("data/prefs.json");
        std::smatch match;
        if (!std::regex_search(prefs, match, std::regex("\"" + key + "\"\\s*:\\s*(-?\\d+)"))) return std::nullopt;
        return std::stoi(match[1]);
    }

    /// Runs xdotool on the display; false when it failed.
    bool Xdotool(const std::string& args) const {
        return std::system(("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
    }
    /// The game's window id, once it is there.
    bool FindWindow() {
        return WaitFor(
            [this] {
                FILE* found =
                    popen(("DISPLAY=" + display_ + " xdotool search --name '^Zentrova$' 2>/dev/null").c_str(), "r");
                if (!found) return false;
                char line[64] = {};
                const bool read = std::fgets(line, sizeof line, found) != nullptr;
                pclose(found);
                window_ = read ? std::string(line, std::strcspn(line, "\n")) : "";
                return !window_.empty();
            },
            20s);
    }
    void MoveTo(std::array<int, 2> at) const {
        Xdotool("mousemove --window " + window_ + " " + std::to_string(at[0]) + " " + std::to_string(at[1]));
    }
    void Click(std::array<int, 2> at) const {
        MoveTo(at);
        Xdotool("mousedown 1");
        std::this_thread::sleep_for(100ms);
        Xdotool("mouseup 1");
    }
    /// F12, then the file the game saved; empty when none came.
    std::filesystem::path Screenshot() {
        const int before = LogCount("screenshot saved to ");
        Xdotool("key F12");
        if (!WaitFor([&] { return LogCount("screenshot saved to ") > before; }, 20s)) return {};
        ++shots_;
        return work_.path() / "data" / "screenshots" / ("zentrova-" + std::to_string(shots_) + ".png");
    }
    void Focus() const { Xdotool("windowfocus --sync " + window_); }

private:
    const TempFolder& work_;
    std::string display_;
    std::string window_;
    int shots_ = 0;
};

TEST(PlaythroughTest, StartWinCrashAndGiveUpWithTheMouse) {
    if (!Installed("Xvfb") || !Installed("xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
    Layout layout = LayoutOfTheLevelScene();
    layout.homePlay = HomePlayOnScreen();
    ASSERT_FALSE(::testing::Test::HasFailure());

    TempFolder work("playthrough");
    VirtualDisplay display(work.path() / "xvfb.log");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start: " << work.Read("xvfb.log");
    // Never SDL's offscreen driver: this run is about the real window and its events.
    Child game({(BuildFolder() / "app" / "zentrova").string(), "--content-dir", Harness::GameContentPath().string(),
                "--data-dir", (work.path() / "data").string(), "--window", "540x960"},
               {{"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", ""}}, work.path() / "game.out");
    ASSERT_TRUE(game.started());
    Playthrough player(work, display.name());
    ASSERT_TRUE(player.FindWindow()) << work.Read("game.out");
    player.Focus();

    // The application opens on the home scene; its fly-in takes 2.5 s before Play shows.
    std::this_thread::sleep_for(3500ms);
    std::vector<std::filesystem::path> shots;
    shots.push_back(player.Screenshot());  // the home scene at rest
    // The level scene's first launch finds no progress file; its start screen is up from the frame
    // that says so.
    ASSERT_TRUE(WaitFor(
        [&] {
            player.Click(layout.homePlay);
            return WaitFor([&] { return player.LogCount("file not exist") == 1; }, 1s);
        },
        20s))
        << "the home scene's Play was not pressed: " << player.Log();
    shots.push_back(player.Screenshot());  // the start screen of level 1

    player.Click(layout.play);
    ASSERT_TRUE(WaitFor([&] { return player.LogCount("RequestBanner - ") == 1; }, 10s)) << "Play was not pressed";
    // Past the first wall, through its blue part, before the pillars.
    std::this_thread::sleep_for(5500ms);
    shots.push_back(player.Screenshot());  // the ball mid-level

    // Level 1's walls and obstacles leave the track's edge free: hold the finger and drag all the
    // way right, and the ball rides the edge to the finish.
    player.MoveTo({1, layout.ballRow});
    player.Xdotool("mousedown 1");
    std::this_thread::sleep_for(200ms);  // the press and the drag in frames of their own
    for (int x = 60; x < kWidth; x += 60) {
        player.MoveTo({x, layout.ballRow});
        std::this_thread::sleep_for(30ms);
    }
    player.MoveTo({kWidth - 2, layout.ballRow});
    ASSERT_TRUE(WaitFor([&] { return player.Setting("LastLevel") == 2; }, 60s)) << player.Log();
    shots.push_back(player.Screenshot());  // the win panel, up for a second before the cover fades in
    player.Xdotool("mouseup 1");
    // Counted a second later, as the next level's load starts.
    EXPECT_TRUE(WaitFor([&] { return player.Setting("ContinueLevelCount") == 1; }, 5s)) << player.Log();
    EXPECT_EQ(player.LogCount("Device vibrates"), 0) << "no crash on the way";

    // Level 2 loads; Play again once its start screen is up.
    ASSERT_TRUE(WaitFor(
        [&] {
            player.Click(layout.play);
            return WaitFor([&] { return player.LogCount("RequestBanner - ") == 2; }, 400ms);
        },
        20s))
        << "Play of level 2 was not pressed";
    // No finger: the ball rolls along the centre line into level 2's first wall, red in the middle.
    ASSERT_TRUE(WaitFor([&] { return player.LogCount("Device vibrates") == 1; }, 30s)) << "no crash";
    const auto crashed = Clock::now();
    std::this_thread::sleep_for(2s);
    shots.push_back(player.Screenshot());  // the crash panel, the countdown at 8

    // The give-up control shows with the 6, four seconds after the crash; the countdown itself
    // would end the run at eleven.
    std::this_thread::sleep_until(crashed + 4500ms);
    ASSERT_TRUE(WaitFor(
        [&] {
            player.Click(layout.noThanks);
            return WaitFor([&] { return player.Setting("ContinueLevelCount") == 0; }, 500ms);
        },
        4s))
        << "No thanks was not pressed";
    EXPECT_LT(Clock::now() - crashed, 9s);
    EXPECT_EQ(player.Setting("LastLevel"), 2) << "giving up replays the level";

    EXPECT_EQ(game.Stop(), 0) << work.Read("game.out");
    EXPECT_EQ(player.LogCount("error: "), 0) << player.Log();

    const std::array<const char*, 5> names = {"home.png", "start.png", "mid-level.png", "win.png", "crash.png"};
    ASSERT_EQ(shots.size(), names.size());
    const std::filesystem::path kept = BuildFolder() / "screenshots" / "playthrough";
    std::filesystem::create_directories(kept);
    std::vector<render::Bitmap> pictures;
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_FALSE(shots[i].empty()) << names[i] << " was not saved";
        std::filesystem::copy_file(shots[i], kept / names[i], std::filesystem::copy_options::overwrite_existing);
        const auto picture = ReadPicture(shots[i]);
        ASSERT_TRUE(picture) << names[i];
        EXPECT_EQ(picture->width, kWidth) << names[i];
        EXPECT_EQ(picture->height, kHeight) << names[i];
        EXPECT_TRUE(ShowsSomething(*picture)) << names[i];
        pictures.push_back(*picture);
    }
    std::cout << "playthrough screenshots: " << kept.string() << '\n';
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(DifferentShare(pictures[i], pictures[j]), 0.2) << names[i] << " and " << names[j];
}

}  // namespace
}  // namespace zen::test
