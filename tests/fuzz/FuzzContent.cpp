#include "tests/fuzz/FuzzContent.h"

#include <filesystem>
#include <string>

#include "game_flow/GameComponents.h"
#include "platform/PlatformModules.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/TempFolder.h"

namespace zen::fuzz {

namespace {

namespace fs = std::filesystem;

// What the seeds of the scene and template corpora name, copied from the shipped content. The whole
// content is not used: a mutated name must not reach a large level on every other input.
constexpr const char* kCopied[] = {"assets/materials", "assets/sprites/Button.png", "assets/audio/click.wav", "prefabs",
                                   "levels/LevelPrefabs/Level 1.json"};

fs::path CopyContent(const fs::path& root) {
    const fs::path shipped = ZEN_CONTENT_DIR;
    for (const char* part : kCopied) {
        fs::create_directories((root / part).parent_path());
        fs::copy(shipped / part, root / part, fs::copy_options::recursive);
    }
    test::WritePlain(root / "prefabs" / "Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})");
    return root;
}

engine::EngineConfig Config(const fs::path& folder, const fs::path& content) {
    engine::EngineConfig config;
    config.dataPath = folder / "data";
    config.contentPath = content;
    config.headless = true;
    fs::create_directories(config.dataPath);
    return config;
}

class ContentFixture {
public:
    ContentFixture() : root_(CopyContent(folder_.path() / "content")), engine_(Config(folder_.path(), root_)) {
        // Loaders log what they set aside (a missing sprite); on every input that would drown the fuzzer's output.
        engine::TheLog().SetEcho(false);
        RegisterPlatformComponents();
        RegisterGameComponents();
    }

    [[nodiscard]] const fs::path& root() const { return root_; }

private:
    test::TempFolder folder_{"fuzz-content"};
    fs::path root_;
    engine::Engine engine_;
};

}  // namespace

void FuzzContent(std::string_view bytes, ContentKind kind) {
    static const ContentFixture fixture;
    engine::ResourceStore store(fixture.root());
    const std::string text(bytes);
    const std::string source =
        kind == ContentKind::Scene ? "content/scenes/Fuzz.json" : "content/levels/LevelPrefabs/Level Fuzz.json";
    try {
        if (kind == ContentKind::Scene) {
            (void)engine::ParseScene(text, source, store);
        } else {
            (void)engine::ParseTemplate(text, source, store);
        }
    } catch (const engine::ContentError& e) {
        ExpectNamed(e.what(), source);
    }
}

}  // namespace zen::fuzz
