// The window going behind others pauses the application: the pause hooks run, game time and game
// code stand still, and the window coming back resumes both.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "tests/engine/Probe.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;

class ApplicationPauseTest : public ::testing::Test {
protected:
    // The journal is shared by the tests of this program, so it is emptied first; otherwise the
    // hook counts would include entries of earlier tests.
    void SetUp() override { Journal().clear(); }

    // Only queues the event. The application notices the change when the harness next runs a
    // frame, so each call is followed by a run before anything is checked.
    void Focus(bool focused) {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Focus;
        e.focused = focused;
        harness.Queue(e);
    }
    // Counts journal entries such as "P.Paused", so the probe has to sit on an object named "P".
    int Hooks(const std::string& hook) const {
        return int(std::count(Journal().begin(), Journal().end(), "P." + hook));
    }

    Harness harness;
};

TEST_F(ApplicationPauseTest, FocusLostStopsGameTimeAndCodeUntilItComesBack) {
    auto& probe = GameObject::Create("P").AddComponent<Probe>();
    probe.quiet = true;
    bool waited = false;
    // The wait is 1 second: 0.5 passes before the pause and 0.6 after it, 1.1 in all. If the 3
    // paused seconds counted, it would be over too early.
    probe.StartRoutine(AfterSeconds(1.0f, waited));
    harness.RunSeconds(0.5);
    const double time = engine::Time::time();
    const int updates = probe.updates;
    const int steps = probe.fixedUpdates;

    Focus(false);
    harness.RunSeconds(3.0);
    EXPECT_TRUE(harness.engine().applicationPaused());
    EXPECT_EQ(Hooks("Paused"), 1);
    EXPECT_EQ(Hooks("Resumed"), 0);
    // Compared exactly, without a tolerance, because a paused clock must not advance at all. The
    // unscaled clock, in contrast, reaches 0.5 + 3.0 = 3.5.
    EXPECT_EQ(engine::Time::time(), time) << "game time went on while paused";
    EXPECT_EQ(probe.updates, updates);
    EXPECT_EQ(probe.fixedUpdates, steps);
    EXPECT_FALSE(waited) << "a routine's wait elapsed while paused";
    EXPECT_NEAR(engine::Time::unscaledTime(), 3.5f, 1e-4f) << "real time goes on";

    Focus(true);
    harness.RunFrames(1);
    EXPECT_FALSE(harness.engine().applicationPaused());
    EXPECT_EQ(Hooks("Resumed"), 1);
    harness.RunSeconds(0.6);
    EXPECT_GT(probe.updates, updates);
    EXPECT_GT(probe.fixedUpdates, steps);
    // One frame plus 0.6 seconds have run since the return, yet only 0.6 is expected: the frame
    // that takes the focus event adds no game time.
    EXPECT_NEAR(engine::Time::time(), time + 0.6, 1e-4);
    EXPECT_TRUE(waited);
}

// Hooks follow a change of state, not the events: of true, false, false, starting in front, only
// the first false counts, giving one Paused and no Resumed.
TEST_F(ApplicationPauseTest, FocusThatDoesNotChangeSendsNoHook) {
    GameObject::Create("P").AddComponent<Probe>().quiet = true;
    Focus(true);  // in front already
    harness.RunFrames(2);
    Focus(false);
    harness.RunFrames(2);
    Focus(false);
    harness.RunFrames(2);
    EXPECT_EQ(Hooks("Resumed"), 0);
    EXPECT_EQ(Hooks("Paused"), 1);
}

TEST_F(ApplicationPauseTest, PostedWorkAndInputWaitForTheReturn) {
    auto& probe = GameObject::Create("P").AddComponent<Probe>();
    probe.quiet = true;
    harness.RunFrames(2);
    Focus(false);
    // This frame lets the pause take effect, so the work and the key below arrive at an
    // application that is already paused.
    harness.RunFrames(1);
    bool ran = false;
    engine::MainThread::Post([&ran] { ran = true; });
    harness.PressKey(engine::KeyCode::Escape);
    harness.RunFrames(3);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(harness.engine().input().keysDown.any()) << "a paused game sees no key";
    Focus(true);
    harness.RunFrames(2);
    // Work posted during the pause is held back, not dropped, and runs once the window is in front
    // again.
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace zen::test
