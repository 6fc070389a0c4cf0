/*
 * Manages how long a coroutine's frame lives between its owner, the scheduler and a Routine
 * handle. Suspend registers a wait with the scheduler, while Stop and the end of the body decide
 * from the `running` and `kept` flags whether the frame is destroyed at once.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace zen::engine {

RoutinePromise::RoutinePromise() : scheduler(&Engine::current().routines()), id(scheduler->NextId()) {}

RoutinePromise::~RoutinePromise() {
    // Withdraws the promise from the scheduler and from its owner's list, so that neither is left
    // with a pointer into a destroyed frame.
    if (slot >= 0) scheduler->RemoveWait(*this);
    if (owner) std::erase(owner->routines_, this);
}

Routine RoutinePromise::get_return_object() { return Routine(handle()); }

void RoutinePromise::FinalAwaiter::await_suspend(coro::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    p.running = false;
    // A kept frame destroys itself here, and `p` is gone afterwards. Otherwise it stays suspended
    // until its holder, such as a Routine, destroys it.
    if (p.kept) h.destroy();
}

void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("a routine ended with an error: ") + e.what());
    } catch (...) {
        Debug::LogError("a routine ended with an unknown error");
    }
}

void RoutinePromise::Suspend(coro::coroutine_handle<RoutinePromise> h, Wait kind, double seconds) {
    running = false;
    if (stopped) {
        // Stopped while it ran: now that it has given control back it can go.
        if (kept) h.destroy();
        return;
    }
    wait = kind;
    waitFrame = scheduler->frame();
    resumeAt = scheduler->gameTime() + seconds;
    scheduler->AddWait(*this);
}

void RoutinePromise::Stop() {
    if (stopped) return;
    stopped = true;
    if (owner) {
        std::erase(owner->routines_, this);
        owner = nullptr;
    }
    // A running coroutine must not be destroyed. When a routine stops itself, only the flag is
    // set, and a kept frame goes at its next Suspend or at its end.
    if (!running) handle().destroy();
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Clears the handle so that the destructor leaves the frame alone; destroying it is then up to
// others.
coro::coroutine_handle<RoutinePromise> Routine::Release() {
    auto h = handle_;
    handle_ = {};
    return h;
}

}  // namespace zen::engine
