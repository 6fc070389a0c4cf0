#pragma once
// The engine: owns the running scene, the object lifecycle and the frame.
//
// One Engine exists at a time (the game's, or a test's); the static facades (Time, Input, Prefs,
// GameObject::Find, ...) reach it through Engine::current(). One Tick is one frame:
//   1 main-thread queue, 2 input, 3 fixed steps (FixedUpdate, physics, trigger events),
//   4 Start then Update, 5 routines, 6 tweens, 7 LateUpdate and the modules' frame work (UI, render),
//   8 end of frame: pending destroys, then a pending scene load.
// While the application is paused (its window behind others or minimised) a frame only polls the
// input and does the modules' frame work (the picture stays up): no game code runs and game time
// stands still, as on a phone whose game went to the background.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SteeringFinger.h"
#include "platform/engine/Time.h"

namespace zen::engine {

class Behaviour;
enum FrameHook : std::uint8_t;  // defined in Behaviour.h
class Component;
class GameObject;
class PrefsStore;
class ResourceStore;
class Tweener;

struct EngineConfig {
    std::filesystem::path dataPath;
    std::filesystem::path contentPath;
    std::string version;
    std::string productName = "Zentrova";
    bool headless = true;
    int screenWidth = 540;
    int screenHeight = 960;
    std::uint64_t seed = 1;
};

/// A platform layer that takes part in the frame (physics, UI, renderer, audio).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// One physics step of `dt` seconds, then its trigger events.
    virtual void FixedStep(float /*dt*/) {}
    /// After LateUpdate: layout, drawing.
    virtual void EndOfUpdate() {}
    /// A UI control named by its object path was clicked by a script; true when it was found.
    virtual bool Click(const std::string& /*path*/) { return false; }
    /// The frame's input is in, before any game code reads it: a modal layer answers the keys
    /// meant for it and takes them out, so the game beneath never sees them.
    virtual void InputPolled(InputState& /*input*/) {}
    /// The scene is about to be replaced.
    virtual void SceneUnloading() {}
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    [[nodiscard]] static Engine& current();
    [[nodiscard]] static bool exists();

    /// Runs one frame that took `frameTime` real seconds.
    void Tick(double frameTime);

    /// Replaces the running scene at the end of the frame.
    void LoadScene(std::string name);
    /// Replaces the running scene now (start-up, tools); throws ContentError on bad content and
    /// then leaves the running scene as it was.
    void LoadSceneNow(const std::string& name);
    /// Like LoadSceneNow, from a scene file's text; `source` names it in messages.
    void LoadSceneText(const std::string& text, const std::string& source);
    /// Destroys every object, kept ones too, with their hooks; the engine stays usable.
    void UnloadScene();
    [[nodiscard]] const std::string& activeSceneName() const { return sceneName_; }
    [[nodiscard]] int sceneLoadCount() const { return sceneLoads_; }
    /// Set when a scene load at the end of a frame failed, or content that game code asked for
    /// could not be loaded: the first one-line message since the scene loaded. The loops end
    /// the run on it.
    [[nodiscard]] const std::optional<std::string>& contentError() const { return contentError_; }
    /// Logs bad content and keeps it as the contentError() when none is kept yet.
    void ReportContentError(const std::string& message);

    [[nodiscard]] const EngineConfig& config() const { return config_; }
    [[nodiscard]] TimeState& time() { return time_; }
    [[nodiscard]] RoutineScheduler& routines() { return routines_; }
    [[nodiscard]] Tweener& tweens() { return *tweens_; }
    [[nodiscard]] InputState& input() { return input_; }
    [[nodiscard]] PrefsStore& prefs() { return *prefs_; }
    [[nodiscard]] ResourceStore& resources() { return *resources_; }
    [[nodiscard]] RandomSource& random() { return random_; }

    void SetInputSource(InputSource* source) { inputSource_ = source; }
    void AddModule(EngineModule* module) { modules_.push_back(module); }
    void RemoveModule(EngineModule* module);
    [[nodiscard]] const std::vector<EngineModule*>& modules() const { return modules_; }

    /// Root objects of the running scene, then those kept across loads.
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& sceneRoots() const { return roots_; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& keptRoots() const { return kept_; }
    /// Every behaviour that has woken up, in wake-up order (null where one was destroyed).
    [[nodiscard]] const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    void ScreenSize(int width, int height) {
        config_.screenWidth = width;
        config_.screenHeight = height;
    }
    void RequestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    /// Sends OnApplicationPause / OnApplicationQuit to every live behaviour.
    void SendApplicationPause(bool paused);
    /// Paused from the frame whose input says the window went behind, until one says it came back.
    [[nodiscard]] bool applicationPaused() const { return applicationPaused_; }
    void SendApplicationQuit();

    // Object lifetime, used by GameObject, Behaviour and the free functions of Lifetime.h.
    void AddRoot(std::unique_ptr<GameObject> root);
    [[nodiscard]] std::unique_ptr<GameObject> ReleaseRoot(GameObject& root);
    void KeepAcrossLoads(GameObject& root);
    void RegisterBehaviour(Behaviour& behaviour);
    void UnregisterBehaviour(Behaviour& behaviour);
    /// The behaviour's own version of the hook does nothing: it is not called again.
    void SkipHook(const Behaviour& behaviour, FrameHook hook);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);

private:
    /// Pauses or resumes the application when this frame's input says the window went or came.
    void FollowWindowFocus();
    void FixedSteps();
    void RunStarts();
    void RunHook(FrameHook hook, void (Behaviour::*call)());
    void EndOfFrame();
    void ProcessDestroys();
    void ReplaceScene(std::vector<std::unique_ptr<GameObject>> objects, const std::string& name);
    void CompactBehaviours();

    EngineConfig config_;
    TimeState time_;
    RoutineScheduler routines_;
    RandomSource random_;
    InputState input_;
    InputSource* inputSource_ = nullptr;
    SteeringFinger steering_;
    std::vector<EngineModule*> modules_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<Tweener> tweens_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> kept_;
    std::vector<Behaviour*> behaviours_;
    std::vector<std::uint8_t> skippedHooks_;  // per entry of behaviours_, FrameHook bits
    std::vector<Behaviour*> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool behaviourHoles_ = false;

    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    std::optional<std::string> contentError_;
    int sceneLoads_ = 0;
    bool quitRequested_ = false;
    bool applicationPaused_ = false;
};

}  // namespace zen::engine
