/*
 * Holds pointers to waiting routines in waits_, where a routine's slot is its own index.
 * RemoveWait only nulls the entry, so the other indexes stay valid while ResumeDue walks the list,
 * and Compact closes the gaps afterwards.
 */
#include "platform/engine/RoutineScheduler.h"

#include "platform/engine/Routine.h"

namespace zen::engine {

namespace {
// Waits are compared against a sum of frame times; this keeps 60 frames of 1/60 s equal to 1 s.
constexpr double kTimeSlack = 1e-6;
}

void RoutineScheduler::AddWait(RoutinePromise& routine) {
    routine.slot = static_cast<std::int32_t>(waits_.size());
    waits_.push_back(&routine);
    ++waiting_;
}

void RoutineScheduler::RemoveWait(RoutinePromise& routine) {
    waits_[static_cast<std::size_t>(routine.slot)] = nullptr;
    routine.slot = -1;
    --waiting_;
    holes_ = true;
}

void RoutineScheduler::ResumeDue(std::uint64_t frame, double gameTime) {
    SetClock(frame, gameTime);
    // The count is fixed first, so waits added by resumed routines land past the end of this pass.
    const std::size_t count = waits_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutinePromise* routine = waits_[i];
        if (!routine || routine->waitFrame >= frame) continue;
        if (routine->wait == RoutinePromise::Wait::Seconds && gameTime + kTimeSlack < routine->resumeAt) continue;
        // Taken off the list before it resumes, because the routine may wait again at once and
        // take a new slot.
        RemoveWait(*routine);
        routine->wait = RoutinePromise::Wait::None;
        routine->running = true;
        routine->handle().resume();  // may destroy `routine`; it is not touched again
    }
    if (holes_) Compact();
}

void RoutineScheduler::Compact() {
    std::size_t kept = 0;
    for (RoutinePromise* routine : waits_) {
        if (!routine) continue;
        // With [A, null, C], C moves from slot 2 to slot 1.
        routine->slot = static_cast<std::int32_t>(kept);
        waits_[kept++] = routine;
    }
    waits_.resize(kept);
    holes_ = false;
}

}  // namespace zen::engine
