/*
 * Carries out the enabled switch, the empty per-frame hooks and the keeping of routines. A slot_
 * of 0 or more means the engine lists this behaviour, so the destructor takes it off that list.
 * The routine list holds plain pointers: StartRoutine adds one, and stopping a routine takes it
 * out again.
 */
#include "platform/engine/Behaviour.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"

namespace zen::engine {

Behaviour::~Behaviour() {
    StopAllRoutines();
    if (slot_ >= 0 && Engine::exists()) Engine::current().UnregisterBehaviour(*this);
}

void Behaviour::Update() { HookIsEmpty(kUpdateHook); }

void Behaviour::FixedUpdate() { HookIsEmpty(kFixedUpdateHook); }

void Behaviour::LateUpdate() { HookIsEmpty(kLateUpdateHook); }

void Behaviour::HookIsEmpty(FrameHook hook) {
    if (slot_ >= 0) Engine::current().SkipHook(*this, hook);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject& object = gameObject();
    // Until Awake has run, or while the object is inactive, the switch is recorded without calling
    // a hook.
    if (!awakened_ || !object.activeInHierarchy()) return;
    if (enabled && !onEnabled_) {
        // Set before the call, so an OnEnable that calls SetEnabled(false) still gets its
        // OnDisable.
        onEnabled_ = true;
        OnEnable();
    } else if (!enabled && onEnabled_) {
        onEnabled_ = false;
        OnDisable();
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    RoutinePromise& promise = handle.promise();
    // Ended or stopped during its first step: free the frame and return id 0.
    if (handle.done() || promise.stopped) {
        handle.destroy();
        return {};
    }
    if (!gameObject().activeInHierarchy()) {
        Debug::LogError("a routine cannot start on the inactive object '" + gameObject().path() + "'");
        handle.destroy();
        return {};
    }
    promise.owner = this;
    promise.kept = true;
    routines_.push_back(&promise);
    return {promise.id};
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    const auto it = std::find_if(routines_.begin(), routines_.end(),
                                 [&](const RoutinePromise* p) { return p->id == handle.id; });
    if (it != routines_.end()) (*it)->Stop();
}

void Behaviour::StopAllRoutines() {
    // Stop() takes each routine out of the list before it may destroy it.
    while (!routines_.empty()) routines_.back()->Stop();
}

}  // namespace zen::engine
