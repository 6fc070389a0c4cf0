#pragma once
// A component with an enabled switch, the lifecycle hooks the engine calls, and routines.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace zen::physics {
class Collider;
}

namespace zen::engine {

/// The per-frame hooks, as bits.
enum FrameHook : std::uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4 };

class Routine;
struct RoutinePromise;

/// Names a started routine so it can be stopped; stays harmless after the routine has ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    ~Behaviour() override;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Awake has run, the object is active in the hierarchy and the behaviour is enabled.
    [[nodiscard]] bool isActiveAndEnabled() const { return onEnabled_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine stops calling a per-frame hook once its empty version here has run, so an override
    // must not call these.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnTriggerEnter(physics::Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    /// Keeps a routine whose first step has already run; refused on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    [[nodiscard]] std::size_t runningRoutineCount() const { return routines_.size(); }

private:
    void HookIsEmpty(FrameHook hook);

    friend class GameObject;
    friend class Engine;
    friend struct RoutinePromise;

    bool enabled_ = true;
    bool awakened_ = false;
    bool onEnabled_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    std::int32_t slot_ = -1;  // index in the engine's behaviour list
    std::vector<RoutinePromise*> routines_;
};

}  // namespace zen::engine
