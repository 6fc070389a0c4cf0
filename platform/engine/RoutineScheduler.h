#pragma once
// Keeps the waiting routines and resumes those that are due, once per frame.
#include <cstdint>
#include <vector>

namespace zen::engine {

struct RoutinePromise;

class RoutineScheduler {
public:
    RoutineScheduler() { waits_.reserve(256); }

    void AddWait(RoutinePromise& routine);
    void RemoveWait(RoutinePromise& routine);
    /// Resumes every routine whose wait was due when the call began; routines that another one
    /// stops meanwhile are skipped, and waits begun during the call wait for a later frame.
    void ResumeDue(std::uint64_t frame, double gameTime);
    [[nodiscard]] std::uint64_t NextId() { return ++lastId_; }
    [[nodiscard]] std::uint64_t frame() const { return frame_; }
    [[nodiscard]] double gameTime() const { return gameTime_; }
    void SetClock(std::uint64_t frame, double gameTime) {
        frame_ = frame;
        gameTime_ = gameTime;
    }
    [[nodiscard]] std::size_t waitingCount() const { return waiting_; }

private:
    void Compact();

    std::vector<RoutinePromise*> waits_;
    std::size_t waiting_ = 0;
    bool holes_ = false;
    std::uint64_t lastId_ = 0;
    std::uint64_t frame_ = 0;
    double gameTime_ = 0.0;
};

}  // namespace zen::engine
