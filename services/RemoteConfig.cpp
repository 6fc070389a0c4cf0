/*
 * Keeps three sets of key-to-text values: defaults, active values, and fetched values waiting for
 * activation. Fetch queries the source on a worker, Fetched stores the parsed answer on the main
 * loop, and Activate makes it current and writes it to the file that the constructor reads in a
 * later run. Answers and the kept file go through the same parser.
 */
#include "services/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/WorkerHandOver.h"
#include "services/HttpConfigSource.h"
#include "services/LocalConfigSource.h"

namespace zen {

namespace {

constexpr double kDefaultTimeout = 10.0;  // wall-clock seconds
constexpr double kDefaultLatency = 0.5;   // game-clock seconds

/// One JSON object of key -> text; a number or a boolean counts as its text. Nullopt with
/// `problem` set otherwise.
std::optional<RemoteConfig::Values> ParseValues(const std::string& bytes, std::string& problem) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::parse_error& e) {
        problem = "not JSON (byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range&) {
        // Well-formed JSON can still fail here: 1e999 fits no double.
        problem = "a number is out of range";
        return std::nullopt;
    }
    if (!document.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    RemoteConfig::Values values;
    // One null, array or nested object refuses the whole document: {"a":1,"b":null} yields no
    // values, not even a.
    for (const auto& [key, value] : document.items()) {
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values[key] = value.dump();
        else {
            problem = "\"" + engine::OneLine(key) + "\" is not a text, number or boolean";
            return std::nullopt;
        }
    }
    return values;
}

std::string FormatValues(const RemoteConfig::Values& values) { return nlohmann::json(values).dump(2) + "\n"; }

}  // namespace

void RemoteConfig::FetchTask::ContinueWith(std::function<void(bool fetched)> continuation) {
    // There is one continuation slot, so a second call before the fetch ends replaces the first.
    if (state_->ended)
        continuation(state_->fetched);
    else
        state_->continuation = std::move(continuation);
}

std::shared_ptr<RemoteConfig> RemoteConfig::Open(const std::filesystem::path& contentDir,
                                                 const std::filesystem::path& dataDir) {
    const std::string url = engine::OptionalBuildSetting(contentDir, "remoteConfigUrl");
    std::unique_ptr<RemoteConfigSource> source;
    if (url.empty()) {
        source = std::make_unique<LocalConfigSource>(
            dataDir / "remote_config.json",
            engine::BuildSettingSeconds(contentDir, "remoteConfigLatency", kDefaultLatency));
    } else if (url.starts_with("http://") || url.starts_with("https://")) {
        source = std::make_unique<HttpConfigSource>(
            url, engine::BuildSettingSeconds(contentDir, "remoteConfigTimeout", kDefaultTimeout));
    } else {
        throw engine::ContentError(
            "content/settings/build.json: \"remoteConfigUrl\" must start with http:// or https://");
    }
    return std::make_shared<RemoteConfig>(std::move(source), dataDir / "remote_config_active.json");
}

RemoteConfig::RemoteConfig(std::unique_ptr<RemoteConfigSource> source, std::filesystem::path activeFile)
    : source_(std::move(source)), activeFile_(std::move(activeFile)) {
    // A missing file stays silent, as on a first run; a refused or malformed one is logged and
    // leaves active_ empty.
    const engine::FileBytes read = engine::ReadRegularFile(activeFile_);
    if (read.state == engine::FileBytes::State::missing) return;
    std::string problem = read.problem;
    if (read.state == engine::FileBytes::State::read) {
        if (auto values = ParseValues(read.bytes, problem)) active_ = std::move(*values);
    }
    if (!problem.empty())
        engine::Debug::LogError("Remote configuration: " + activeFile_.filename().string() + " is unusable (" +
                                problem + "); the defaults hold until a fetch brings values");
}

void RemoteConfig::SetDefaults(const std::vector<std::pair<std::string, Default>>& defaults) {
    defaults_.clear();
    for (const auto& [key, value] : defaults) {
        if (const bool* flag = std::get_if<bool>(&value))
            defaults_[key] = *flag ? "true" : "false";
        else
            defaults_[key] = std::to_string(std::get<std::int32_t>(value));
    }
}

RemoteConfig::FetchTask RemoteConfig::Fetch() {
    FetchTask task;
    struct Outcome {
        std::optional<Values> values;
        std::string problem;
    };
    // Reachability is read on the calling thread and copied into the work. Offline yields neither
    // values nor a problem, so Fetched reports failure without a log line.
    const bool online = sdk::Device::IsNetworkReachable();
    auto work = [source = source_, online] {
        Outcome outcome;
        if (!online) return outcome;
        ConfigAnswer answer = source->Fetch();
        if (answer.answered)
            outcome.values = ParseValues(answer.body, outcome.problem);
        else
            outcome.problem = std::move(answer.problem);
        return outcome;
    };
    // The worker's closure holds the source, not the service; self keeps the service alive until
    // Fetched has run. shared_from_this throws unless a shared_ptr owns this object.
    sdk::HandToMainLoop(std::move(work), source_->latency(), [self = shared_from_this(), task](Outcome outcome) {
        self->Fetched(task, std::move(outcome.values), outcome.problem);
    });
    return task;
}

void RemoteConfig::Fetched(const FetchTask& task, std::optional<Values> values, const std::string& problem) {
    if (!problem.empty())
        engine::Debug::LogError("Remote configuration fetch from " + source_->name() +
                                " failed: " + engine::OneLine(problem));
    const bool fetched = values.has_value();
    // A failed fetch leaves earlier values still waiting for activation; a successful one replaces
    // them.
    if (fetched) fetched_ = std::move(values);
    FetchTask::State& state = *task.state_;
    state.ended = true;
    state.fetched = fetched;
    // The state is final before the call, so the continuation can call Activate straight away.
    // Emptying the slot first ensures the callback runs once and its captures are released.
    if (state.continuation) std::exchange(state.continuation, nullptr)(fetched);
}

bool RemoteConfig::Activate() {
    if (!fetched_) return false;
    // The set is replaced, not merged: a key absent from the new values falls back to its default.
    // If the write below fails, the values still hold for this run and the result stays true.
    active_ = std::move(*fetched_);
    fetched_.reset();
    std::string error;
    if (!engine::WriteFileAtomically(activeFile_, FormatValues(active_), error))
        engine::Debug::LogError("Remote configuration: the active values are not kept: " + error);
    return true;
}

std::string RemoteConfig::GetValue(const std::string& key) const {
    // An active value wins even if it is empty or unreadable as the caller's type; the default
    // answers only for an absent key.
    if (const auto active = active_.find(key); active != active_.end()) return active->second;
    if (const auto fallback = defaults_.find(key); fallback != defaults_.end()) return fallback->second;
    return {};
}

}  // namespace zen
