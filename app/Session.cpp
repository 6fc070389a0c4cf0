#include "app/Session.h"

#include <chrono>
#include <optional>

#include "app/BuildSettings.h"
#include "app/MainLoop.h"
#include "game_flow/GameComponents.h"
#include "platform/PlatformModules.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Prefs.h"
#include "tools/autoplay/Autoplay.h"

namespace zen::app {

namespace {

std::uint64_t Seed(const Options& options) {
    if (options.seed) return *options.seed;
    if (options.headless) return 1;
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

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

    engine::EngineConfig config;
    config.dataPath = options.dataDir;
    config.contentPath = options.contentDir;
    config.version = version;
    config.headless = options.headless;
    config.seed = Seed(options);
    engine::Engine engine(config);
    RegisterPlatformComponents();
    RegisterGameComponents();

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
    try {
        engine.LoadSceneNow(!options.scene.empty() ? options.scene
                            : options.autoplay     ? std::string("Game")
                                                   : FirstScene(options.contentDir));
    } catch (const engine::ContentError& e) {
        return fail(2, e.what());
    }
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
    engine.SetInputSource(recorder ? static_cast<engine::InputSource*>(&*recorder) : &player);

    int status = 0;
    if (options.headless) {
        RunHeadless(engine, options);
    } else if (!window->Run(options, err)) {
        status = 1;
    }
    engine.SendApplicationQuit();
    engine.SetInputSource(nullptr);

    // A table cut short by bad content would read as the bot's real results.
    if (engine.contentError()) return fail(2, *engine.contentError());
    if (options.levels) out << autoplay::FormatTable(bot->results()) << std::flush;
    if (status != 0) return status;
    if (recorder && recorder->failed())
        return fail(1, recorder->file().string() + ": cannot write the input recording");
    return 0;
}

}  // namespace zen::app
