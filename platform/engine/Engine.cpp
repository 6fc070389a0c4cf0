/*
 * Runs the game frame by frame. Tick moves the clock, reads the input, takes the behaviours
 * through fixed steps, first starts, updates, routines, tweens and late updates, and closes with
 * EndOfFrame, where queued destroys and a requested scene change are carried out. Root objects are
 * owned by two lists, and a scene change empties only one of them. Behaviours stand in a flat list
 * beside an equally long list of hook flags, and a behaviour's slot_ is its index in both. A
 * destroyed behaviour therefore leaves a gap, which is closed at the end of the frame when no hook
 * loop is running.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/ContentLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StartUpLog.h"
#include "platform/engine/Tween.h"
#include "platform/engine/UnsavedFiles.h"

namespace zen::engine {

namespace {
// Set by the constructor and cleared as the destructor's last step, so hooks that run while the
// scene is torn down can still call Engine::current().
Engine* currentEngine = nullptr;
}  // namespace

// The seed is read from config_, not from the moved-from parameter, so config_ has to stay
// declared before random_.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    assert(!currentEngine && "only one engine at a time");
    currentEngine = this;
    MainThread::Clear();
    TheLog().SetFile(config_.dataPath.empty() ? std::filesystem::path() : config_.dataPath / "zentrova.log");
    prefs_ = std::make_unique<PrefsStore>(config_.dataPath / "prefs.json");
    resources_ = std::make_unique<ResourceStore>(config_.contentPath);
    tweens_ = std::make_unique<Tweener>();
    behaviours_.reserve(1024);
    skippedHooks_.reserve(1024);
    startQueue_.reserve(1024);
}

Engine::~Engine() {
    // Tear the scene down with its hooks while every subsystem still stands.
    UnloadScene();
    tweens_->Clear();
    resources_.reset();
    MainThread::Clear();
    TheLog().SetFile({});
    currentEngine = nullptr;
}

Engine& Engine::current() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

// The frame that regains focus runs in full but with a deltaTime of 0, because the delta is worked
// out before the input is polled; posted work is drained from the next Tick on.
void Engine::Tick(double frameTime) {
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(frameTime);
    const double timeBefore = t.time;
    // The cap comes before the scale: a frame of 0.5 s with a maximum of 0.1 and a timeScale of 2
    // gives 0.2. unscaledTime takes the whole 0.5 and also runs on through a pause.
    t.deltaTime =
        applicationPaused_ ? 0.0f : std::min(static_cast<float>(frameTime), t.maximumDeltaTime) * t.timeScale;
    t.unscaledTime += frameTime;
    t.time += t.deltaTime;
    routines_.SetClock(t.frameCount, t.time);

    // What other threads posted waits for the game to come back.
    if (!applicationPaused_) MainThread::Drain();
    UnsavedFiles::RetryWhenDue();

    input_.BeginFrame();
    if (inputSource_) inputSource_->Poll(input_, t.unscaledTime);
    FollowWindowFocus();
    if (applicationPaused_) {
        // The frame that paused ends here too, without the game time it began with.
        t.time = timeBefore;
        t.deltaTime = 0.0f;
        routines_.SetClock(t.frameCount, t.time);
        input_.BeginFrame();  // nothing the player did reaches a paused game
        for (EngineModule* m : modules_) m->EndOfUpdate();
        EndOfFrame();
        return;
    }
    steering_.Apply(input_, t.unscaledDeltaTime, config_.screenWidth, config_.screenHeight);
    // Modules are asked in list order, and the first that accepts the path ends the search.
    for (const std::string& path : input_.clicks) {
        const bool found =
            std::any_of(modules_.begin(), modules_.end(), [&](EngineModule* m) { return m->Click(path); });
        if (!found) Debug::LogError("input: no clickable control at '" + path + "'");
    }
    for (EngineModule* m : modules_) m->InputPolled(input_);

    // Fixed steps come before the starts, so a new behaviour gets Start and Update in this frame
    // but FixedUpdate no earlier than the next. LateUpdate sees what the routines and tweens have
    // changed.
    FixedSteps();
    RunStarts();
    RunHook(kUpdateHook, &Behaviour::Update);
    routines_.ResumeDue(t.frameCount, t.time);
    tweens_->Advance(t.deltaTime);
    RunHook(kLateUpdateHook, &Behaviour::LateUpdate);
    for (EngineModule* m : modules_) m->EndOfUpdate();
    EndOfFrame();
}

// Acts only when the reported focus contradicts the present state: focused while paused resumes,
// unfocused while running pauses. With no focus reported the state stays as it is.
void Engine::FollowWindowFocus() {
    if (!input_.focused || *input_.focused != applicationPaused_) return;
    applicationPaused_ = !*input_.focused;
    SendApplicationPause(applicationPaused_);
}

void Engine::FixedSteps() {
    TimeState& t = time_;
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    const float frameDelta = t.deltaTime;
    // The small tolerance lets a step run when rounding has left the sum a hair short of it.
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
        t.inFixedStep = true;
        // Hooks that read deltaTime during a step see the step's length; the frame's own value is
        // put back after each step.
        t.deltaTime = t.fixedDeltaTime;
        RunHook(kFixedUpdateHook, &Behaviour::FixedUpdate);
        for (EngineModule* m : modules_) m->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
    // A long frame drops the steps it could not take instead of piling them up.
    if (steps == t.maxFixedStepsPerFrame) t.fixedAccumulator = std::min(t.fixedAccumulator, double(t.fixedDeltaTime));
}

void Engine::RunStarts() {
    // Behaviours that wake up during a Start get theirs in the same pass (the loop re-reads the size).
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        // A behaviour that is disabled now stays in the queue and gets its Start in a later frame,
        // once it is enabled.
        if (!b || b->started_ || !b->onEnabled_) continue;
        b->started_ = true;
        // The entry is emptied before the call, and b is not touched afterwards, so a Start may
        // destroy its own behaviour.
        startQueue_[i] = nullptr;
        b->Start();
    }
    std::erase_if(startQueue_, [](const Behaviour* b) { return !b || b->started_; });
}

// The count is taken once, so behaviours registered by a hook wait for the next run. Access goes
// by index because such a registration can reallocate both lists.
void Engine::RunHook(FrameHook hook, void (Behaviour::*call)()) {
    // Most behaviours leave most hooks empty; their flags are read without touching them.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (skippedHooks_[i] & hook) continue;
        Behaviour* b = behaviours_[i];
        if (b && b->onEnabled_ && b->started_) (b->*call)();
    }
}

void Engine::EndOfFrame() {
    ProcessDestroys();
    if (pendingScene_) {
        const std::string name = std::move(*pendingScene_);
        // Cleared before loading, so a LoadScene called from an Awake of the new scene is kept for
        // the next frame's end.
        pendingScene_.reset();
        try {
            // An error while reading or parsing is thrown before ReplaceScene, so the running
            // scene stays in place.
            LoadSceneNow(name);
        } catch (const ContentError& e) {
            ReportContentError(e.what());
        }
        // A second copy of a kept singleton destroys itself in Awake; it goes before any Start.
        ProcessDestroys();
    }
    if (behaviourHoles_) CompactBehaviours();
}

// Each list is moved into a local before its loop, since a hook may queue more while it runs; the
// outer loop then picks those up. Entries whose get() gives null are skipped.
void Engine::ProcessDestroys() {
    // Destroys queued by OnDestroy hooks run in the same pass.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : components)
            if (Component* component = c.get()) DestroyNow(*component);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& o : objects)
            if (GameObject* object = o.get()) DestroyNow(*object);
    }
}

// Closes the gaps in place and keeps the order: [A, gap, B] becomes [A, B], and B's slot_ goes
// from 2 to 1. The flags must move together with the pointers.
void Engine::CompactBehaviours() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b) continue;
        b->slot_ = static_cast<std::int32_t>(kept);
        behaviours_[kept] = b;
        skippedHooks_[kept++] = skippedHooks_[i];
    }
    behaviours_.resize(kept);
    skippedHooks_.resize(kept);
    behaviourHoles_ = false;
}

// Takes the kept objects too, unlike ReplaceScene. Each round looks at the list afresh, as hooks
// may change it.
void Engine::UnloadScene() {
    while (!roots_.empty()) DestroyNow(*roots_.back());
    while (!kept_.empty()) DestroyNow(*kept_.back());
    ProcessDestroys();
}

// Every message is logged, but only the first is remembered until ReplaceScene resets it.
void Engine::ReportContentError(const std::string& message) {
    Debug::LogError(message);
    if (!contentError_) contentError_ = message;
}

// Only notes the name; EndOfFrame does the change. Of several calls in one frame the last one
// counts.
void Engine::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void Engine::LoadSceneNow(const std::string& name) {
    std::vector<std::unique_ptr<GameObject>> objects;
    {
        const StartUpLog::Part timed("scene file");
        const ContentFile scene = resources_->ReadScene(name);
        objects = ParseScene(scene.text, scene.source, *resources_);
    }
    const StartUpLog::Part timed("scene objects");
    ReplaceScene(std::move(objects), name);
}

// Replaces the scene at once instead of at the frame's end, and lets a ContentError from parsing
// reach the caller.
void Engine::LoadSceneText(const std::string& text, const std::string& source) {
    ReplaceScene(ParseScene(text, source, *resources_), source);
}

void Engine::ReplaceScene(std::vector<std::unique_ptr<GameObject>> objects, const std::string& name) {
    for (EngineModule* m : modules_) m->SceneUnloading();
    while (!roots_.empty()) DestroyNow(*roots_.back());
    sceneName_ = name;
    ++sceneLoads_;
    contentError_.reset();
    // All objects join before any wakes, so an Awake can find any object of its scene.
    std::vector<GameObject*> joined;
    for (auto& object : objects) {
        joined.push_back(object.get());
        object->RecomputeActive(true);
        roots_.push_back(std::move(object));
    }
    // An Awake may already have queued a later root for destruction; that root never goes live.
    for (GameObject* object : joined)
        if (!object->destroyPending_) object->GoLive();
}

// An object that is already live only has its active state passed down; it does not go live a
// second time.
void Engine::AddRoot(std::unique_ptr<GameObject> root) {
    GameObject& added = *root;
    roots_.push_back(std::move(root));
    if (added.live_) {
        added.PropagateActive(true);
    } else {
        added.RecomputeActive(true);
        added.GoLive();
    }
}

// Hands ownership to the caller, or returns null when the object is in neither list.
std::unique_ptr<GameObject> Engine::ReleaseRoot(GameObject& root) {
    for (auto* list : {&roots_, &kept_}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->get() != &root) continue;
            auto owned = std::move(*it);
            list->erase(it);
            return owned;
        }
    }
    return nullptr;
}

// The lists own whole trees, so the root above the object is what moves. A root already kept is
// not found in roots_, and nothing happens.
void Engine::KeepAcrossLoads(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() != root) continue;
        kept_.push_back(std::move(*it));
        roots_.erase(it);
        return;
    }
}

void Engine::RegisterBehaviour(Behaviour& behaviour) {
    behaviour.slot_ = static_cast<std::int32_t>(behaviours_.size());
    behaviours_.push_back(&behaviour);
    skippedHooks_.push_back(0);
    startQueue_.push_back(&behaviour);
}

// The behaviour must be registered, since a slot_ of -1 would become a huge index.
void Engine::SkipHook(const Behaviour& behaviour, FrameHook hook) {
    skippedHooks_[static_cast<std::size_t>(behaviour.slot_)] |= hook;
}

// Entries are set to null instead of erased, so loops over these lists keep their indexes. A
// second call returns at once because slot_ is then -1.
void Engine::UnregisterBehaviour(Behaviour& behaviour) {
    if (behaviour.slot_ < 0) return;
    behaviours_[static_cast<std::size_t>(behaviour.slot_)] = nullptr;
    behaviour.slot_ = -1;
    behaviourHoles_ = true;
    std::replace(startQueue_.begin(), startQueue_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
}

// The flag is set at once, but RunHook does not read it, so the object's behaviours can still get
// hooks until ProcessDestroys.
void Engine::QueueDestroy(GameObject& object) {
    object.destroyPending_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::QueueDestroy(Component& component) { destroyComponents_.emplace_back(&component); }

namespace {

void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (const auto& child : root.children()) CollectTree(*child, out);
}

}  // namespace

// All OnDisable calls in the tree come before the first OnDestroy, and nothing is freed until both
// passes are over. A tree that never went live is freed without hooks.
void Engine::DestroyNow(GameObject& object) {
    if (object.live_) {
        std::vector<GameObject*> tree;
        CollectTree(object, tree);
        for (GameObject* o : tree) o->destroyPending_ = true;
        for (GameObject* o : tree) {
            for (auto& c : o->components_) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                if (!b) continue;
                // Cleared before the call, so the hook already finds its behaviour disabled and
                // cannot be sent OnDisable twice.
                if (b->onEnabled_) {
                    b->onEnabled_ = false;
                    b->OnDisable();
                }
                b->StopAllRoutines();
            }
        }
        for (GameObject* o : tree) {
            for (auto& c : o->components_) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                if (b && b->awakened_) b->OnDestroy();
                if (b) UnregisterBehaviour(*b);
            }
        }
    }
    // Ownership is taken out of the parent's or root list first, so the destructors run when the
    // tree is no longer listed there.
    std::unique_ptr<GameObject> owned;
    if (GameObject* parent = object.parent_) {
        auto& siblings = parent->children_;
        const auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &object; });
        if (it == siblings.end()) return;
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = ReleaseRoot(object);
    }
    // `owned` frees the tree here.
}

void Engine::DestroyNow(Component& component) {
    GameObject& object = component.gameObject();
    if (&component == &object.transform()) {
        Debug::LogError("a Transform cannot be destroyed on its own; destroy '" + object.path() + "' instead");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (b->onEnabled_) {
            b->onEnabled_ = false;
            b->OnDisable();
        }
        b->StopAllRoutines();
        if (b->awakened_) b->OnDestroy();
        UnregisterBehaviour(*b);
    }
    auto& list = object.components_;
    // Looked up only after the hooks, which may have changed the component list.
    const auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Engine::RemoveModule(EngineModule* module) { std::erase(modules_, module); }

// Unlike RunHook, this also reaches behaviours that have not had their Start and those registered
// during the loop, as the size is read again each round.
void Engine::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && b->onEnabled_) b->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && b->onEnabled_) b->OnApplicationQuit();
}

}  // namespace zen::engine
