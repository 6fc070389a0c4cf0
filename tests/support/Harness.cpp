#include "tests/support/Harness.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/engine/Time.h"

namespace zen::test {

namespace {

std::filesystem::path FreshFolder(const std::string& kind) {
    static std::mt19937_64 names{std::random_device{}()};
    auto folder = std::filesystem::temp_directory_path() / ("zentrova-test-" + kind + "-" + std::to_string(names()));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

Harness::Harness(ContentSource content) : dataPath_(FreshFolder("data")) {
    if (content == ContentSource::Real) {
        contentPath_ = ZEN_CONTENT_DIR;
    } else {
        ownContent_ = FreshFolder("content");
        contentPath_ = ownContent_;
    }
    log_ = std::make_unique<engine::LogCapture>();
    engine::TheLog().SetEcho(false);
    StartEngine();
}

Harness::~Harness() {
    engine_.reset();
    input_.reset();
    log_.reset();
    engine::TheLog().SetEcho(true);
    std::error_code ignored;
    std::filesystem::remove_all(dataPath_, ignored);
    if (!ownContent_.empty()) std::filesystem::remove_all(ownContent_, ignored);
}

void Harness::StartEngine() {
    engine::EngineConfig config;
    config.dataPath = dataPath_;
    config.contentPath = contentPath_;
    config.version = "test";
    engine_ = std::make_unique<engine::Engine>(config);
    engine::Time::SetTimeScale(1.0f);
    input_ = std::make_unique<engine::ScriptedInput>();
    engine_->SetInputSource(input_.get());
}

void Harness::Restart() {
    engine_.reset();
    StartEngine();
}

void Harness::WriteContent(const std::string& relativePath, const std::string& text) {
    const auto file = contentPath_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void Harness::LoadScene(const std::string& name) { engine_->LoadSceneNow(name); }

void Harness::LoadSceneText(const std::string& json) { engine_->LoadSceneText(json, "test scene"); }

void Harness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Tick(kFrameTime);
}

void Harness::RunSeconds(double seconds) {
    // Rounded, so that RunSeconds(1.0) is exactly 60 frames.
    RunFrames(static_cast<int>(seconds / kFrameTime + 0.5));
}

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

void Harness::PointerDown(engine::Vector2 at) {
    engine::InputEvent e{};
    e.kind = engine::InputEvent::Kind::Down;
    e.at = at;
    Queue(e);
}

void Harness::PointerMove(engine::Vector2 to) {
    engine::InputEvent e{};
    e.kind = engine::InputEvent::Kind::Move;
    e.at = to;
    Queue(e);
}

void Harness::PointerUp(engine::Vector2 at) {
    engine::InputEvent e{};
    e.kind = engine::InputEvent::Kind::Up;
    e.at = at;
    Queue(e);
}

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

std::string Harness::ReadDataFile(const std::string& name) const {
    std::ifstream file(dataPath_ / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace zen::test
