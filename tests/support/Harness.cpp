/*
 * Drives one engine for a test: construction settles the content folder, starts the log capture
 * and builds the engine, after which a test loads a scene, queues input and ticks frames of fixed
 * length. Input goes through a scripted source, so a queued event does nothing until a frame runs.
 * The folders and the log capture belong to the harness and not to the engine, and so outlast a
 * restart.
 */
#include "tests/support/Harness.h"

#include <stdexcept>

#include "game_flow/GameComponents.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"

namespace zen::test {

std::filesystem::path Harness::GameContentPath() { return ZEN_CONTENT_DIR; }

Harness::Harness(ContentSource content)
    : Harness(content == ContentSource::Real ? GameContentPath() : std::filesystem::path()) {}

// An empty path, which the other constructor passes for Fixtures, selects a temporary folder of
// the test's own. The capture begins before the engine starts, so start-up lines are recorded too.
Harness::Harness(std::filesystem::path contentPath) : contentPath_(std::move(contentPath)) {
    if (contentPath_.empty()) {
        ownContent_ = std::make_unique<TempFolder>("content");
        contentPath_ = ownContent_->path();
    }
    log_ = std::make_unique<engine::LogCapture>();
    engine::TheLog().SetEcho(false);
    // Tests play on a network whatever the machine has; those about its absence say so.
    sdk::Device::SetNetworkReachable(true);
    StartEngine();
}

// The engine goes before the input source, to which it was given a bare pointer.
Harness::~Harness() {
    StopEngine();
    input_.reset();
    log_.reset();
    engine::TheLog().SetEcho(true);
}

void Harness::StartEngine() {
    engine::EngineConfig config;
    config.dataPath = data_.path();
    config.contentPath = contentPath_;
    config.version = "test";
    engine_ = std::make_unique<engine::Engine>(config);
    modules_ = std::make_unique<PlatformModules>(*engine_, true);
    RegisterGameComponents();
    engine::Time::SetTimeScale(1.0f);
    input_ = std::make_unique<engine::ScriptedInput>();
    engine_->SetInputSource(input_.get());
}

// The modules were built on a reference to the engine, so they must go while it still exists.
void Harness::StopEngine() {
    modules_.reset();
    engine_.reset();
}

// Input still queued is dropped, because StartEngine makes a new scripted source.
void Harness::Restart() {
    StopEngine();
    StartEngine();
}

void Harness::WriteContent(const std::string& relativePath, const std::string& text) {
    const auto file = contentPath_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    WritePlain(file, text);
}

void Harness::LoadScene(const std::string& name) { engine_->LoadSceneNow(name); }

void Harness::LoadSceneText(const std::string& json) { engine_->LoadSceneText(json, "test scene"); }

std::vector<std::string> Harness::Errors() const {
    std::vector<std::string> errors;
    for (const engine::LogLine& line : log_->lines())
        if (line.error) errors.push_back(line.text);
    return errors;
}

// Splits the path at its first slash: "Canvas/TryToLose" looks for the root "Canvas", then its
// child "TryToLose". A root without that child does not end the search, so a later root of the
// same name can still match.
engine::GameObject& Harness::Object(const std::string& path) {
    const auto slash = path.find('/');
    for (const auto& root : engine_->sceneRoots()) {
        if (root->name != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return *root;
        if (engine::GameObject* found = root->FindChild(path.substr(slash + 1))) return *found;
    }
    throw std::runtime_error("no object '" + path + "' in the scene");
}

void Harness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Tick(kFrameTime);
}

void Harness::RunSeconds(double seconds) {
    // Rounded, so that RunSeconds(1.0) is exactly 60 frames.
    RunFrames(static_cast<int>(seconds / kFrameTime + 0.5));
}

// Checks before each tick and once after the last: 0.5 seconds allows 30 ticks and up to 31
// checks, and a limit of 0 still checks once.
bool Harness::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / kFrameTime + 0.5);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        engine_->Tick(kFrameTime);
    }
    return done();
}

void Harness::Queue(engine::InputEvent event) {
    // Stamped with the time the next frame polls at, so that frame applies it.
    event.t = engine_->time().unscaledTime + kFrameTime;
    input_->Add(std::move(event));
}

void Harness::QueuePointer(engine::InputEvent::Kind kind, engine::Vector2 at) {
    engine::InputEvent e{};
    e.kind = kind;
    e.at = at;
    Queue(e);
}

void Harness::PointerDown(engine::Vector2 at) { QueuePointer(engine::InputEvent::Kind::Down, at); }
void Harness::PointerMove(engine::Vector2 to) { QueuePointer(engine::InputEvent::Kind::Move, to); }
void Harness::PointerUp(engine::Vector2 at) { QueuePointer(engine::InputEvent::Kind::Up, at); }

void Harness::PressKey(engine::KeyCode key) {
    engine::InputEvent e{};
    e.kind = engine::InputEvent::Kind::Key;
    e.key = key;
    Queue(e);
}

void Harness::TypeText(const std::string& text) {
    engine::InputEvent e{};
    e.kind = engine::InputEvent::Kind::Text;
    e.text = text;
    Queue(e);
}

void Harness::Click(const std::string& controlPath) {
    engine::InputEvent e{};
    e.kind = engine::InputEvent::Kind::Click;
    e.path = controlPath;
    Queue(e);
}

std::string Harness::ReadDataFile(const std::string& name) const { return data_.Read(name); }

}  // namespace zen::test
