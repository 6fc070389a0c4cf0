#pragma once
// Work done on a worker thread and handed to the main loop at a frame that the game's unscaled
// clock decides, so that a headless run at its fixed frames sees the same outcome every time.
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"

namespace zen::sdk {

/// Runs `work` on a worker thread and gives its result to `done` on the main loop. With a
/// `delay`, that happens at the first frame whose unscaled game time is `delay` seconds past now,
/// waiting there for the worker if it has not finished; without one (a real network call, which
/// takes the time it takes), at the first frame after the worker finished.
///
/// A new engine forgets calls nobody will run: then `done` never runs, and the worker is waited
/// for when the forgotten call is dropped.
template <class Work, class Done>
void HandToMainLoop(Work work, std::optional<double> delay, Done done) {
    using Result = decltype(work());
    struct Pending {
        std::future<Result> result;
        std::optional<double> dueAt;
        Done done;

        [[nodiscard]] bool Due() const {
            if (dueAt) return engine::Engine::current().time().unscaledTime >= *dueAt;
            return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }
        static void Poll(std::shared_ptr<Pending> pending) {
            engine::MainThread::Post([pending = std::move(pending)]() mutable {
                if (!pending->Due()) return Poll(std::move(pending));
                pending->done(pending->result.get());
            });
        }
    };
    std::optional<double> dueAt;
    if (delay) dueAt = engine::Engine::current().time().unscaledTime + *delay;
    Pending::Poll(
        std::make_shared<Pending>(Pending{std::async(std::launch::async, std::move(work)), dueAt, std::move(done)}));
}

}  // namespace zen::sdk
