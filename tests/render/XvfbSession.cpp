/*
 * Starts Xvfb and the game as child processes, drives the game's window with xdotool and reads the
 * results from its log, settings and screenshots. XvfbSession's constructor goes step by step:
 * server, display number, game, window, focus. A step that fails before the focus leaves its
 * reason in failure_ and skips the rest, so a test must look at failure() first. Each Child owns
 * one process and keeps its exit status once it is reaped. Click positions come from a headless
 * layout of the same scene, turned into window pixels.
 */
#include "tests/render/XvfbSession.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <regex>
#include <thread>

#include "platform/ui/Placement.h"
#include "tests/render/WindowedChecks.h"
#include "tests/support/Harness.h"
#include "tests/support/ZentrovaProcess.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace zen::test {

using namespace std::chrono_literals;

// The condition is tested before the clock, so it runs at least once even with a limit of zero.
// The wait can overrun the limit by one 50 ms sleep and the time the condition itself takes.
bool WaitFor(const std::function<bool()>& done, Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Resolves Linux's link to the running program, so the result does not depend on the working
// folder: <build>/tests/program loses its last two parts.
std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::array<int, 2> WindowPoint(float screenX, float screenY) {
    // Adding 0.5 before the cut rounds to the nearest pixel. The screen point (270, 100.4) becomes
    // 270 across and 960 - 100 = 860 down.
    return {int(screenX + 0.5f), kWindowHeight - int(screenY + 0.5f)};
}

std::array<int, 2> CentreOf(const engine::GameObject& canvas, const std::string& path) {
    const engine::GameObject* control = canvas.FindChild(path);
    if (!control) {
        ADD_FAILURE() << "the scene has no Canvas/" << path;
        // The failure does not stop the test, so the caller goes on with the point (0, 0).
        return {};
    }
    const render::ScreenRect rect = ui::ScreenRectOf(*control);
    return WindowPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

std::array<int, 2> HomePlayOnScreen() {
    Harness harness(ContentSource::Real);
    // Set before the scene is loaded, so that the layout is computed for the window's size and its
    // points match the window's pixels.
    harness.engine().ScreenSize(kWindowWidth, kWindowHeight);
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

std::optional<std::vector<render::Bitmap>> KeepScreenshots(const std::string& folder,
                                                           const std::vector<Screenshot>& shots) {
    const std::filesystem::path kept = BuildFolder() / "screenshots" / folder;
    std::filesystem::create_directories(kept);
    std::vector<render::Bitmap> pictures;
    for (const Screenshot& shot : shots) {
        if (shot.file.empty()) {
            ADD_FAILURE() << shot.name << " was not saved";
            return std::nullopt;
        }
        // Copied before it is read, so a picture that turns out unreadable is still kept for a
        // look. Overwriting is needed because an earlier run's copy would otherwise make copy_file
        // throw.
        std::filesystem::copy_file(shot.file, kept / shot.name, std::filesystem::copy_options::overwrite_existing);
        const auto picture = ReadPicture(shot.file);
        if (!picture) {
            ADD_FAILURE() << shot.name;
            return std::nullopt;
        }
        EXPECT_EQ(picture->width, kWindowWidth) << shot.name;
        EXPECT_EQ(picture->height, kWindowHeight) << shot.name;
        EXPECT_TRUE(ShowsSomething(*picture)) << shot.name;
        pictures.push_back(*picture);
    }
    std::cout << folder << " screenshots: " << kept.string() << '\n';
    return pictures;
}

Child::Child(const std::vector<std::string>& argv,
             const std::vector<std::pair<std::string, std::string>>& environment, const std::filesystem::path& out) {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string variable = *e;
        // The "=" belongs to the comparison: replacing DISPLAY must not also remove a variable
        // such as DISPLAY_MODE.
        const bool replaced = std::any_of(environment.begin(), environment.end(),
                                          [&](const auto& set) { return variable.rfind(set.first + "=", 0) == 0; });
        if (!replaced) variables.push_back(variable);
    }
    // Overridden variables were left out above, so skipping an empty value here is what removes
    // the variable.
    for (const auto& [name, value] : environment)
        if (!value.empty()) variables.push_back(name + "=" + value);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // Holds pointers into the strings of `variables`, which must not change until the spawn is
    // done. Both pointer lists end with a null, as exec expects.
    std::vector<char*> env;
    for (std::string& variable : variables) env.push_back(variable.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after descriptor 1 is opened, so errors join the output in the same file and share its
    // write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // On failure the PID is unspecified; -1 keeps Running and Stop from waiting for or signalling
    // some other process.
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

bool Child::Running() {
    // Once the status is known the process has been reaped and its PID may be reused, so it must
    // not be waited for again.
    if (pid_ <= 0 || status_) return false;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
    // An exit code is kept as it is; an end by a signal becomes -1.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return false;
}

int Child::Stop() {
    // Running also collects the status of a child that has already ended. This makes a second
    // Stop, such as the destructor's, return the same status without sending a signal.
    if (!Running()) return status_.value_or(-1);
    kill(pid_, SIGTERM);
    if (!WaitFor([this] { return !Running(); }, 10s)) {
        kill(pid_, SIGKILL);
        int raw = 0;
        // SIGKILL cannot be caught, so this wait may block; it also reaps the process.
        waitpid(pid_, &raw, 0);
        status_ = -1;
    }
    return *status_;
}

// Keeps a reference to the folder, which must outlive the session.
XvfbSession::XvfbSession(const TempFolder& work) : work_(work) {
    // Xvfb writes its display number to the pipe's write end, which it inherits.
    int fds[2];
    if (pipe(fds) != 0) {
        failure_ = "no pipe for Xvfb's display number";
        return;
    }
    // Only the read end is closed on exec. The write end has to stay open in Xvfb, under the
    // number given to it on the command line.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                             "1280x1024x24", "-nolisten", "tcp"},
                    std::vector<std::pair<std::string, std::string>>{}, work.path() / "xvfb.log");
    // With this copy closed, Xvfb holds the write end, and if it dies early the read below sees
    // the end of the pipe instead of waiting out the 10 seconds.
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not start: " + work.Read("xvfb.log");
        return;
    }
    // The bytes "99" and a newline from the pipe give the display ":99".
    display_ = ":" + number;
    // Never SDL's offscreen driver: these runs are about the real window and its events.
    game_.emplace(OnTestedRenderPath({(BuildFolder() / "app" / "zentrova").string(), "--content-dir",
                                      Harness::GameContentPath().string(), "--data-dir",
                                      (work.path() / "data").string(), "--window",
                                      std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)}),
                  std::vector<std::pair<std::string, std::string>>{{"DISPLAY", display_}, {"SDL_VIDEODRIVER", ""}},
                  work.path() / "game.out");
    // Tells only whether the process was spawned. A game that exits soon afterwards shows up as a
    // missing window below.
    if (!game_->started()) {
        failure_ = "the game did not start";
        return;
    }
    if (!FindWindow()) {
        failure_ = "no game window: " + work.Read("game.out");
        return;
    }
    // No window manager runs on this display to hand out the focus, and keys such as F12 go to the
    // focused window.
    Xdotool("windowfocus --sync " + window_);
}

int XvfbSession::LogCount(const std::string& part) const { return CountOf(Log(), part); }

std::optional<int> XvfbSession::Setting(const std::string& key) const {
    const std::string prefs = work_.Read("data/prefs.json");
    std::smatch match;
    // The key becomes part of the pattern unescaped, so it should be a plain name. An entry "key":
    // -3 gives -3.
    if (!std::regex_search(prefs, match, std::regex("\"" + key + "\"\\s*:\\s*(-?\\d+)"))) return std::nullopt;
    return std::stoi(match[1]);
}

bool XvfbSession::Xdotool(const std::string& args) const {
    return std::system(("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

bool XvfbSession::FindWindow() {
    return WaitFor(
        [this] {
            // The anchors demand the exact title. No match leaves nothing to read, so window_
            // stays empty and the search is repeated, for up to 20 seconds.
            FILE* found = popen(("DISPLAY=" + display_ + " xdotool search --name '^Zentrova$' 2>/dev/null").c_str(), "r");
            if (!found) return false;
            char line[64] = {};
            const bool read = std::fgets(line, sizeof line, found) != nullptr;
            pclose(found);
            window_ = read ? std::string(line, std::strcspn(line, "\n")) : "";
            return !window_.empty();
        },
        20s);
}

void XvfbSession::MoveTo(std::array<int, 2> at) const {
    Xdotool("mousemove --window " + window_ + " " + std::to_string(at[0]) + " " + std::to_string(at[1]));
}

void XvfbSession::Click(std::array<int, 2> at) const {
    // The button goes down wherever the pointer is, so the move comes first.
    MoveTo(at);
    Xdotool("mousedown 1");
    std::this_thread::sleep_for(100ms);
    Xdotool("mouseup 1");
}

std::filesystem::path XvfbSession::Screenshot() {
    // Counted before the key is sent, or a quick save could be missed. Messages of earlier
    // screenshots stay in the log, so only a higher count proves a new one.
    const int before = LogCount("screenshot saved to ");
    Xdotool("key F12");
    if (!WaitFor([&] { return LogCount("screenshot saved to ") > before; }, 20s)) return {};
    // Follows the game's own numbering, which starts at 1 in a fresh data folder. An F12 sent by
    // other means would put the two out of step.
    ++shots_;
    return work_.path() / "data" / "screenshots" / ("zentrova-" + std::to_string(shots_) + ".png");
}

}  // namespace zen::test
