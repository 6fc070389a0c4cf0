/*
 * Runs coroutine routines on a behaviour and checks when their steps run, what ends them and what
 * survives an error. Each test makes a host object, starts routines on it and then advances the
 * engine through the harness. A routine runs to its first wait inside the caller; later steps come
 * in the routine phase of a frame, in the order the routines were started. The expected counts
 * rest on that order and on 60 frames a second.
 */
#include <gtest/gtest.h>

#include "platform/engine/Lifetime.h"
#include "platform/engine/Time.h"
#include "tests/engine/Probe.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitForSeconds;

class Host : public engine::Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    Host& NewHost(const char* name = "Host") { return GameObject::Create(name).AddComponent<Host>(); }
    Harness harness;
};

// The coroutine keeps the log as a reference, so the vector must outlive the routine.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame{};
    log.push_back("second");
    co_await WaitForSeconds{0.5f};
    log.push_back("third");
}

TEST_F(RoutineTest, FirstStepRunsInsideTheCallerAndLaterStepsInTheRoutinePhase) {
    Host& host = NewHost();
    std::vector<std::string> log;
    host.StartRoutine(Steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    harness.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    // The 0.5 s wait begins inside frame 1, so that frame does not count towards it. It needs 30
    // more, and after 29 the third step is still due.
    harness.RunFrames(29);
    EXPECT_EQ(log.size(), 2u);
    harness.RunFrames(1);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(host.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitsCountGameTimeSoTimeScaleZeroFreezesThemAndOneResumes) {
    Host& host = NewHost();
    bool done = false;
    host.StartRoutine(AfterSeconds(1.0f, done));
    harness.RunSeconds(0.5);
    // Half of the wait is used up by now. The 5 s at scale zero add no game time, so 30 frames
    // remain: 29 are too few, one more ends it.
    engine::Time::SetTimeScale(0.0f);
    harness.RunSeconds(5.0);
    EXPECT_FALSE(done);
    engine::Time::SetTimeScale(1.0f);
    harness.RunFrames(29);
    EXPECT_FALSE(done);
    harness.RunFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AWaitOfOneSecondAt60FramesEndsOnTheSixtiethFrame) {
    Host& host = NewHost();
    bool done = false;
    host.StartRoutine(AfterSeconds(1.0f, done));
    // This wait begins before the first frame, so frame 1 counts in full.
    harness.RunFrames(59);
    EXPECT_FALSE(done);
    harness.RunFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOneAndAStaleHandleIsHarmless) {
    Host& host = NewHost();
    int a = 0;
    int b = 0;
    const RoutineHandle first = host.StartRoutine(CountFrames(a));
    host.StartRoutine(CountFrames(b));
    harness.RunFrames(2);
    host.StopRoutine(first);
    harness.RunFrames(2);
    // A counter ticks once at its start and once a frame: 1 + 2 before the stop, 1 + 4 for the one
    // left running.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host.StopRoutine(first);
    EXPECT_EQ(host.runningRoutineCount(), 1u);
}

// Calls StopAllRoutines on its own behaviour from inside a routine, then keeps running to its
// next suspension, which must then be its last.
Routine StopsEverything(Host& host, int& after) {
    co_await NextFrame{};
    host.StopAllRoutines();
    ++after;
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineTest, StopAllRoutinesFromInsideARunningRoutineIsSafe) {
    Host& host = NewHost();
    int other = 0;
    int after = 0;
    host.StartRoutine(CountFrames(other));
    // Must stand between the two counters: in frame 1 one has had its turn when everything is
    // stopped, the other has not.
    host.StartRoutine(StopsEverything(host, after));
    int later = 0;
    host.StartRoutine(CountFrames(later));
    harness.RunFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(other, 2);  // resumed once in the frame, before the stopping routine ran
    EXPECT_EQ(later, 1);  // stopped before its turn in that frame came
    EXPECT_EQ(host.runningRoutineCount(), 0u);
}

// The handle comes by reference because it is filled only after StartRoutine returns, when the
// first step is already over. That step must not use it.
Routine StopsItself(Host& host, RoutineHandle& self, int& steps) {
    ++steps;
    co_await NextFrame{};
    ++steps;
    host.StopRoutine(self);
    co_await WaitForSeconds{1.0f};
    ++steps;
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    Host& host = NewHost();
    RoutineHandle self;
    int steps = 0;
    self = host.StartRoutine(StopsItself(host, self, steps));
    harness.RunSeconds(2.0);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(host.runningRoutineCount(), 0u);
}

Routine DestroysItsOwnObject(Host& host, int& steps) {
    co_await NextFrame{};
    ++steps;
    engine::DestroyImmediate(host.gameObject());
    ++steps;  // the frame is still alive here; only `host` is gone
    co_await NextFrame{};
    ++steps;
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
    Host& host = NewHost();
    int steps = 0;
    host.StartRoutine(DestroysItsOwnObject(host, steps));
    harness.RunFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(GameObject::Find("Host"), nullptr);
}

Routine StopsAnother(Host& other, int& steps) {
    co_await NextFrame{};
    other.StopAllRoutines();
    ++steps;
}

TEST_F(RoutineTest, ARoutineStoppedByAnotherInTheSameFrameIsSkipped) {
    Host& stopper = NewHost("Stopper");
    Host& victim = NewHost("Victim");
    int steps = 0;
    int victimTicks = 0;
    // Started first, so it resumes first in frame 1, while the victim's turn in that frame is
    // still pending.
    stopper.StartRoutine(StopsAnother(victim, steps));
    victim.StartRoutine(CountFrames(victimTicks));
    harness.RunFrames(2);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(victimTicks, 1);
}

TEST_F(RoutineTest, AWaitBegunInTheRoutinePhaseWaitsForTheNextFrame) {
    Host& host = NewHost();
    int ticks = 0;
    harness.RunFrames(1);
    host.StartRoutine(CountFrames(ticks));
    // If a wait begun in the routine phase could end in the same pass, ticks would grow by more
    // than one a frame.
    for (int i = 1; i <= 5; ++i) {
        harness.RunFrames(1);
        EXPECT_EQ(ticks, 1 + i);
    }
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsWaitingRoutines) {
    Host& host = NewHost();
    bool done = false;
    host.StartRoutine(AfterSeconds(0.1f, done));
    // The wait would end after 6 frames; 60 follow, so a routine that outlived its owner would
    // show.
    engine::Destroy(host.gameObject());
    harness.RunSeconds(1.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(harness.engine().routines().waitingCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    Host& host = NewHost();
    host.gameObject().SetActive(false);
    int ticks = 0;
    // The start is refused, yet the body has already run to its first wait, hence the one tick.
    EXPECT_FALSE(host.StartRoutine(CountFrames(ticks)));
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(harness.log().Contains("a routine cannot start on the inactive object 'Host'"));
    EXPECT_EQ(harness.engine().routines().waitingCount(), 0u);
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("bad step");
}

TEST_F(RoutineTest, AnErrorInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    Host& host = NewHost();
    int ticks = 0;
    // Started before the counter, so the throw comes ahead of the counter's turn in frame 1, which
    // must still be given.
    host.StartRoutine(Throws());
    host.StartRoutine(CountFrames(ticks));
    harness.RunFrames(2);
    EXPECT_TRUE(harness.log().Contains("a routine ended with an error: bad step"));
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(host.runningRoutineCount(), 1u);
}

}  // namespace
}  // namespace zen::test
