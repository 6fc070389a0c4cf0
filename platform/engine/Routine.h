#pragma once
// Routines: C++20 coroutines that run in steps separated by waits of game time or one frame.
//
// A routine's first step runs at once, inside the caller (initial_suspend never suspends). Once a
// behaviour keeps it (StartRoutine), the frame owns itself: it is destroyed when it ends, when it
// is stopped while waiting, or, if stopped while it is running, at its next suspension, so a
// routine that stops itself or its own component is never freed under its own feet.
#include <cstdint>

#include "platform/engine/Coroutine.h"

namespace zen::engine {

class Behaviour;
class RoutineScheduler;

struct RoutinePromise {
    enum class Wait { None, Seconds, Frame };

    RoutinePromise();
    ~RoutinePromise();

    class Routine get_return_object();
    coro::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(coro::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    /// Called by the awaiters; destroys the frame instead when it was stopped while running.
    void Suspend(coro::coroutine_handle<RoutinePromise> h, Wait wait, double seconds);
    /// Ends the routine now, or at its next suspension when it is the one running.
    void Stop();
    [[nodiscard]] coro::coroutine_handle<RoutinePromise> handle() {
        return coro::coroutine_handle<RoutinePromise>::from_promise(*this);
    }

    RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    std::uint64_t id = 0;
    bool running = true;   // the first step runs inside the call that creates the routine
    bool stopped = false;
    bool kept = false;     // StartRoutine took it: the frame owns itself
    Wait wait = Wait::None;
    double resumeAt = 0.0;       // scaled game time
    std::uint64_t waitFrame = 0; // frame in which the wait began
    std::int32_t slot = -1;      // index in the scheduler's wait list
};

/// Return type of routine functions: `Routine Countdown(int n) { co_await WaitForSeconds{1}; }`.
class Routine {
public:
    using promise_type = RoutinePromise;

    explicit Routine(coro::coroutine_handle<RoutinePromise> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine();

    [[nodiscard]] bool done() const { return !handle_ || handle_.done(); }

private:
    friend class Behaviour;
    coro::coroutine_handle<RoutinePromise> Release();
    coro::coroutine_handle<RoutinePromise> handle_;
};

/// Waits `seconds` of scaled game time; always at least until the next frame.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<RoutinePromise> h) const {
        h.promise().Suspend(h, RoutinePromise::Wait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits until the routines' turn in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<RoutinePromise> h) const {
        h.promise().Suspend(h, RoutinePromise::Wait::Frame, 0.0);
    }
    void await_resume() const noexcept {}
};

}  // namespace zen::engine
