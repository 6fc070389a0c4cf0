#pragma once
// The outcome of a backend operation that is still under way. The request runs on a worker thread;
// its end is handed to the main loop, so a routine polling IsCompleted once a frame sees it change
// between two frames. A continuation runs on a worker thread once the task has ended, however it
// ended, and gives a task of its own; what it throws faults that task.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/sdk/BackendValue.h"
#include "platform/sdk/WorkerHandOver.h"

namespace zen::sdk {

/// The result of a task that gives nothing but its end (a save).
using Nothing = std::monostate;

/// How a task ended, as its worker saw it.
template <class T>
struct TaskEnd {
    enum class State { completed, faulted, cancelled } state = State::faulted;
    std::optional<T> result;
    std::string error;

    static TaskEnd Cancelled() { return {State::cancelled, std::nullopt, "cancelled: the backend client was shut down"}; }
};

template <class T>
class BackendTask {
public:
    /// Runs `work` on a worker thread; its result completes the task, a BackendError or any other
    /// exception faults it with the message, and `cancelled()` true before or after it cancels it.
    template <class Work>
    static BackendTask Run(Work work, std::function<bool()> cancelled) {
        BackendTask task;
        HandToMainLoop(
            [work = std::move(work), cancelled = std::move(cancelled)]() mutable {
                if (cancelled()) return TaskEnd<T>::Cancelled();
                TaskEnd<T> end = Attempt(work);
                return cancelled() ? TaskEnd<T>::Cancelled() : end;
            },
            std::nullopt, [state = task.state_](TaskEnd<T> end) { Finish(state, std::move(end)); });
        return task;
    }

    [[nodiscard]] bool IsCompleted() const { return Read([](const State& s) { return s.end.has_value(); }); }
    [[nodiscard]] bool IsFaulted() const { return Ended(TaskEnd<T>::State::faulted); }
    [[nodiscard]] bool IsCanceled() const { return Ended(TaskEnd<T>::State::cancelled); }
    /// Why it faulted or was cancelled; empty otherwise.
    [[nodiscard]] std::string Error() const {
        return Read([](const State& s) { return s.end ? s.end->error : std::string(); });
    }
    /// The result of a task that completed without fault; throws BackendError otherwise.
    [[nodiscard]] T Result() const {
        return Read([](const State& s) {
            if (!s.end) throw BackendError("the task has not ended yet");
            if (!s.end->result) throw BackendError(s.end->error);
            return *s.end->result;
        });
    }

    /// Runs `next(this task)` on a worker thread once this task has ended.
    template <class Next>
    auto ContinueWith(Next next) const {
        using R = std::invoke_result_t<Next, BackendTask<T>>;
        using Out = std::conditional_t<std::is_void_v<R>, Nothing, R>;
        BackendTask<Out> after;
        // This task's state holds `start` until the task ends, so `start` holds that state only
        // weakly: a task that never ends (its engine was replaced first) is then freed, not kept
        // alive by itself. Whoever runs `start` holds the state.
        auto start = [antecedent = std::weak_ptr<State>(state_), next = std::move(next), state = after.state_]() mutable {
            HandToMainLoop(
                [antecedent = BackendTask(antecedent.lock()), next = std::move(next)]() mutable {
                    return BackendTask<Out>::Attempt([&] {
                        if constexpr (std::is_void_v<R>) {
                            next(antecedent);
                            return Nothing{};
                        } else {
                            return next(antecedent);
                        }
                    });
                },
                std::nullopt, [state](TaskEnd<Out> end) { BackendTask<Out>::Finish(state, std::move(end)); });
        };
        std::unique_lock lock(state_->mutex);
        if (!state_->end) {
            state_->continuations.push_back(std::move(start));
            return after;
        }
        lock.unlock();
        start();
        return after;
    }

private:
    template <class>
    friend class BackendTask;

    struct State {
        mutable std::mutex mutex;
        std::optional<TaskEnd<T>> end;
        std::vector<std::function<void()>> continuations;
    };

    BackendTask() : state_(std::make_shared<State>()) {}
    explicit BackendTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

    template <class Work>
    static TaskEnd<T> Attempt(Work&& work) {
        try {
            return {TaskEnd<T>::State::completed, work(), {}};
        } catch (const std::exception& e) {
            return {TaskEnd<T>::State::faulted, std::nullopt, e.what()};
        }
    }
    static void Finish(const std::shared_ptr<State>& state, TaskEnd<T> end) {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(state->mutex);
            state->end = std::move(end);
            continuations.swap(state->continuations);
        }
        for (auto& start : continuations) start();
    }
    template <class Fn>
    auto Read(Fn read) const {
        std::lock_guard lock(state_->mutex);
        return read(*state_);
    }
    [[nodiscard]] bool Ended(typename TaskEnd<T>::State how) const {
        return Read([how](const State& s) { return s.end && s.end->state == how; });
    }

    std::shared_ptr<State> state_;
};

}  // namespace zen::sdk
