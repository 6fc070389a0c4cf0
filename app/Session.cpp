#include "app/Session.h"

#include <chrono>
#include <optional>

#include "app/BuildSettings.h"
#include "app/MainLoop.h"
#include "app/NetworkSwitch.h"
#include "app/RunSummary.h"
#include "game_flow/GameComponents.h"
#include "platform/PlatformModules.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/StartUpLog.h"
#include "platform/engine/UnsavedFiles.h"
#include "platform/sdk/Analytics.h"
#include "tools/autoplay/Autoplay.h"

namespace zen::app {

namespace {

std::uint64_t Seed(const Options& options) {
    if (options.seed) return *options.seed;
    if (options.headless) return 1;
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

/// While it lives, the log's alerts (a save that failed, a special file set aside) go to `err` as
/// the run's own lines: a headless run echoes nothing else of the log.
class AlertsTo {
public:
    explicit AlertsTo(std::ostream& err) {
        engine::TheLog().SetAlertHandler([&err](std::string_view text) { err << "zentrova: " << text << '\n'; });
    }
    ~AlertsTo() { engine::TheLog().SetAlertHandler({}); }
    AlertsTo(const AlertsTo&) = delete;
    AlertsTo& operator=(const AlertsTo&) = delete;
};

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ignored;
    return std::filesystem::equivalent(a, b, ignored);
}

}  // namespace

int RunSession(const Options& options, const std::string& version, std::ostream& out, std::ostream& err) {
    auto fail = [&err](int status, const std::string& line) {
        err << "zentrova: " << line << '\n';
        return status;
    };

    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error || !std::filesystem::is_directory(options.dataDir))
        return fail(1, "cannot create the data folder '" + options.dataDir.string() + "'" +
                           (error ? ": " + error.message() : ""));

    engine::ScriptedInput script;
    if (!options.inputScript.empty()) {
        try {
            script = engine::ScriptedInput::Load(options.inputScript);
        } catch (const engine::InputScriptError& e) {
            return fail(2, e.what());
        }
    }
    if (!options.recordFile.empty() && !options.inputScript.empty() &&
        SameFile(options.inputScript, options.recordFile))
        return fail(2, "--record would overwrite the --input script " + options.inputScript.string());

    engine::StartUpLog::Begin(options.logStartup);
    std::optional<AlertsTo> alerts;
    if (options.headless) alerts.emplace(err);
    NetworkSwitch::Begin(options.offline);
    engine::EngineConfig config;
    config.dataPath = options.dataDir;
    config.contentPath = options.contentDir;
    config.version = version;
    config.headless = options.headless;
    config.seed = Seed(options);
    engine::Engine engine(config);
    RegisterPlatformComponents();
    RegisterGameComponents();
    engine::StartUpLog::Phase("engine made");

    std::optional<autoplay::Autoplay> bot;
    if (options.autoplay) {
        bot.emplace(options.levels ? std::optional<int>(options.levels->second) : std::nullopt);
        if (options.levels) engine::Prefs::SetInt("LastLevel", options.levels->first);
    }
    engine::InputSource* replay = bot ? static_cast<engine::InputSource*>(&*bot)
                                      : options.inputScript.empty() ? nullptr : &script;

    // With a window, the player is its mouse and keyboard unless the bot or an input script plays.
    // The window opens before the sound device, so a run without a display stops with that one message.
    std::unique_ptr<WindowedRun> window;
    if (!options.headless) {
        window = WindowedRun::Open(engine, options, replay, err);
        if (!window) return 2;
    }
    PlatformModules modules(engine, options.headless);
    engine::StartUpLog::Phase("services and sound device ready");
    std::string firstScene;
    try {
        firstScene = !options.scene.empty() ? options.scene
                     : options.autoplay     ? std::string("Game")
                                            : FirstScene(options.contentDir);
        engine.LoadSceneNow(firstScene);
    } catch (const engine::ContentError& e) {
        return fail(2, e.what());
    }
    engine::StartUpLog::Phase("scene " + firstScene + " loaded");
    engine::InputSource& player = window ? window->input() : replay ? *replay : script;

    // Opened only once everything else is known good, so a failed start leaves no empty recording.
    std::optional<engine::InputRecorder> recorder;
    if (!options.recordFile.empty()) {
        try {
            recorder.emplace(player, options.recordFile);
        } catch (const engine::InputScriptError& e) {
            return fail(2, e.what());
        }
    }
    NetworkSwitch network(recorder ? static_cast<engine::InputSource&>(*recorder) : player, options.offline);
    engine.SetInputSource(&network);

    int status = 0;
    std::string summary;
    if (options.headless) {
        const auto started = std::chrono::steady_clock::now();
        const std::uint64_t frames = RunHeadless(engine, options);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        summary = RunSummary(engine, frames, wall.count());
    } else if (!window->Run(options, out, err)) {
        status = 1;
    }
    engine.SendApplicationQuit();
    engine::StartUpLog::PeakMemory();
    engine.SetInputSource(nullptr);
    // The run's analytics events are in their file, or listed as unsaved, before the last try.
    sdk::Analytics::Flush();
    // A last try for the saves that failed, now that the game has saved what it saves at quit.
    engine::UnsavedFiles::RetryAll();

    // A table cut short by bad content would read as the bot's real results.
    if (engine.contentError()) return fail(2, *engine.contentError());
    if (options.levels) out << autoplay::FormatTable(bot->results());
    if (!summary.empty()) out << summary << '\n';
    out << std::flush;
    if (status != 0) return status;
    if (recorder && recorder->failed())
        return fail(1, recorder->file().string() + ": cannot write the input recording");
    const std::vector<engine::UnsavedFile> unsaved = engine::UnsavedFiles::List();
    for (const engine::UnsavedFile& file : unsaved)
        fail(1, file.file.string() + " was not saved (" + file.reason + "); its newest content is lost");
    return unsaved.empty() ? 0 : 1;
}

}  // namespace zen::app
