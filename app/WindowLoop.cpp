#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "app/ContentErrorScreen.h"
#include "app/MainLoop.h"
#include "platform/engine/Host.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/StartUpLog.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/WindowInput.h"
#include "platform/render/WindowState.h"
#include "platform/sdk/Device.h"

namespace zen::app {

namespace {

using Clock = std::chrono::steady_clock;

// The first zentrova-<n>.png not yet in `folder`.
std::filesystem::path FreeScreenshotName(const std::filesystem::path& folder) {
    for (int n = 1;; ++n) {
        std::filesystem::path file = folder / ("zentrova-" + std::to_string(n) + ".png");
        std::error_code error;
        if (!std::filesystem::exists(file, error)) return file;
    }
}

// The player's screenshot key: the frame goes to <data>/screenshots, one log line either way. It is
// written under another name first, so whoever watches the folder never sees half a picture.
void SaveKeyScreenshot(const render::Bitmap& frame, const std::filesystem::path& dataPath) {
    const std::filesystem::path folder = dataPath / "screenshots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = FreeScreenshotName(folder);
    std::filesystem::path partial = file;
    partial += ".part";
    if (!error && render::WritePng(frame, partial)) {
        std::filesystem::rename(partial, file, error);
        if (!error) {
            engine::Debug::Log("screenshot saved to " + file.string());
            return;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    engine::Debug::LogError("cannot save the screenshot " + file.string() + (error ? ": " + error.message() : ""));
}

// How long the bad-content screen stays up when no player is there to close it.
constexpr double kUnattendedErrorSeconds = 3.0;

// In the data folder.
constexpr const char* kWindowStateFile = "window.json";

// A paused game only keeps its picture up and listens for the player's return: a few frames a
// second do, and leave the machine to what the player went to.
constexpr double kPausedFrameSeconds = 0.1;

bool Dismissed(const engine::InputState& input) { return input.pointerDown || input.keysDown.any(); }

}  // namespace

WindowedRun::WindowedRun(engine::Engine& engine) : engine_(engine) {}

WindowedRun::~WindowedRun() {
    sdk::Device::SetRumble({});
    sdk::Device::SetUrlOpener({});
    if (renderer_) engine_.RemoveModule(renderer_.get());
}

std::unique_ptr<WindowedRun> WindowedRun::Open(engine::Engine& engine, const Options& options,
                                               engine::InputSource* replay, std::ostream& err) {
    // The first frame's texts need the font's atlas: it is drawn while the window and the scene load.
    render::Font::LoadAhead(render::Font::DefaultFile());
    std::unique_ptr<WindowedRun> run(new WindowedRun(engine));
    // A size on the command line is a window of that size; else the window comes back as the
    // player left it.
    run->state_ = std::make_unique<render::WindowStateFile>(engine.config().dataPath / kWindowStateFile);
    const render::WindowState kept = options.window
                                         ? render::WindowState{options.window->first, options.window->second, false}
                                         : run->state_->Load({});
    render::WindowSettings settings;
    settings.width = kept.width;
    settings.height = kept.height;
    settings.fullscreen = kept.fullscreen;
    settings.title = engine.config().productName;
    try {
        run->window_ = std::make_unique<render::Window>(settings);
    } catch (const render::WindowError& e) {
        err << "zentrova: cannot open a window (" << e.what() << "); run with --headless\n";
        return nullptr;
    }
    engine::StartUpLog::Phase("window open");
    try {
        run->renderer_ = std::make_unique<render::Renderer>(options.renderPath);
    } catch (const render::RenderError& e) {
        err << "zentrova: cannot start the renderer: " << e.what() << '\n';
        return nullptr;
    }
    engine::StartUpLog::Phase("renderer made");
    run->input_ = std::make_unique<render::WindowInput>(*run->window_, replay);
    run->replayed_ = replay != nullptr;
    // The vibration reaches a plugged-in controller; the sdk layer itself knows nothing of SDL.
    sdk::Device::SetRumble([input = run->input_.get()] { input->Rumble(); });
    sdk::Device::SetUrlOpener(render::Window::OpenUrl);
    return run;
}

engine::InputSource& WindowedRun::input() { return *input_; }

bool WindowedRun::Run(const Options& options, std::ostream& out, std::ostream& err) {
    // The last module of the frame, so that what it draws is this frame's UI, laid out just before.
    engine_.AddModule(renderer_.get());
    const std::chrono::duration<double> period(1.0 / options.fps);
    const auto reached = [&](std::uint64_t frames) {
        return (options.frames && frames >= *options.frames) ||
               (options.seconds && engine_.time().unscaledTime >= *options.seconds);
    };
    // A run nobody plays by hand does not wait for a key on the bad-content screen.
    const bool unattended = replayed_ || options.frames || options.seconds;
    std::optional<double> errorShownAt;  // unscaled time the bad-content screen went up
    std::optional<render::Bitmap> lastFrame;
    std::uint64_t frames = 0;
    auto previous = Clock::now();
    auto next = previous;
    double frameTime = period.count();  // the first frame has none before it to measure
    while (errorShownAt || !reached(frames)) {
        engine_.Tick(frameTime);
        ++frames;
        const double played = engine_.time().unscaledTime;
        if (engine_.contentError() && !errorShownAt) {
            ShowContentError(engine_, *engine_.contentError());
            errorShownAt = played;
        }
        // The screen is drawn from the frame after it went up, so that frame is the first to close it.
        const bool screenDrawn = errorShownAt && played > *errorShownAt;
        const bool last =
            engine_.quitRequested() ||
            (errorShownAt ? screenDrawn && (Dismissed(engine_.input()) ||
                                            (unattended && played - *errorShownAt >= kUnattendedErrorSeconds))
                          : reached(frames));
        if (engine::Input::GetKeyDown(engine::KeyCode::F11)) window_->SetFullscreen(!window_->fullscreen());
        const bool keyShot = engine::Input::GetKeyDown(engine::KeyCode::F12);
        const bool lastShot = last && !options.screenshot.empty();
        if (keyShot || lastShot) {
            // Read before presenting: afterwards the back buffer holds nothing defined.
            render::Bitmap frame = renderer_->ReadFrame();
            if (keyShot) SaveKeyScreenshot(frame, engine_.config().dataPath);
            if (lastShot) lastFrame = std::move(frame);
        }
        window_->Present();
        engine::StartUpLog::Done("first frame shown");
        if (last) break;
        next += std::chrono::duration_cast<Clock::duration>(
            engine_.applicationPaused() ? std::max(period, std::chrono::duration<double>(kPausedFrameSeconds)) : period);
        const auto now = Clock::now();
        if (next < now - period) next = now;  // far behind: start afresh rather than rush
        engine::Host::SleepUntil(next);
        const auto start = Clock::now();
        frameTime = std::chrono::duration<double>(start - previous).count();
        previous = start;
    }
    const auto [width, height] = window_->windowedSize();
    state_->Save({width, height, window_->fullscreen()});
    if (options.screenshot.empty()) return true;
    if (lastFrame && render::WritePng(*lastFrame, options.screenshot)) {
        std::error_code ignored;
        out << "screenshot saved to " << std::filesystem::absolute(options.screenshot, ignored).string() << '\n';
        return true;
    }
    err << "zentrova: cannot write the screenshot " << options.screenshot.string()
        << (lastFrame ? "" : ": no frame was drawn") << '\n';
    return false;
}

}  // namespace zen::app
