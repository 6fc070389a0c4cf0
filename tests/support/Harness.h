#pragma once
// The headless harness: a fresh engine on a fresh data folder, scenes from fixture text or the
// real content, frames ticked at a fixed 1/60 s, and the player's input at screen points.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputScript.h"
#include "platform/PlatformModules.h"
#include "platform/engine/Log.h"
#include "tests/support/TempFolder.h"

namespace zen::test {

enum class ContentSource {
    Fixtures,  ///< an empty content folder of the test's own, filled with WriteContent
    Real,      ///< the game's content folder
};

class Harness {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    explicit Harness(ContentSource content = ContentSource::Fixtures);
    /// The content folder `contentPath` (a ContentOverlay of the game's, say).
    explicit Harness(std::filesystem::path contentPath);
    /// The game's own content folder.
    [[nodiscard]] static std::filesystem::path GameContentPath();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] const std::filesystem::path& dataPath() const { return data_.path(); }
    [[nodiscard]] const std::filesystem::path& contentPath() const { return contentPath_; }
    /// Physics, UI events and the silent, recording sound backend of this run.
    [[nodiscard]] PlatformModules& modules() { return *modules_; }
    /// Log lines written since the harness started (or since the last Clear()).
    [[nodiscard]] engine::LogCapture& log() { return *log_; }
    /// The error lines among them.
    [[nodiscard]] std::vector<std::string> Errors() const;

    /// Writes a fixture file under the test's content folder ("scenes/Test.json").
    void WriteContent(const std::string& relativePath, const std::string& text);
    /// Loads a scene now, by name or from a scene file's text.
    void LoadScene(const std::string& name);
    void LoadSceneText(const std::string& json);
    /// An object of the running scene by path ("Canvas/TryToLose"), shown or hidden; throws when absent.
    [[nodiscard]] engine::GameObject& Object(const std::string& path);

    void RunFrames(int frames);
    /// Ticks whole frames until `seconds` of real time have passed.
    void RunSeconds(double seconds);
    /// Ticks until `done` holds or `maxSeconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    /// Input that the next frame sees, at screen pixels with the origin at the bottom left.
    void PointerDown(engine::Vector2 at);
    void PointerMove(engine::Vector2 to);
    void PointerUp(engine::Vector2 at);
    void PressKey(engine::KeyCode key);
    void TypeText(const std::string& text);
    void Click(const std::string& controlPath);
    /// Any scripted input (a key held, the stick, the window's focus) for the next frame.
    void Queue(engine::InputEvent event);

    /// Ends the engine and starts a new one on the same data and content folders, as a restart of
    /// the game would.
    void Restart();
    [[nodiscard]] std::string ReadDataFile(const std::string& name) const;

private:
    void StartEngine();
    void StopEngine();
    void QueuePointer(engine::InputEvent::Kind kind, engine::Vector2 at);

    TempFolder data_{"data"};
    std::unique_ptr<TempFolder> ownContent_;
    std::filesystem::path contentPath_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<PlatformModules> modules_;
    std::unique_ptr<engine::ScriptedInput> input_;
};

}  // namespace zen::test
