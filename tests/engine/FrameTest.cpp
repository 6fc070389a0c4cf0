/*
 * Drives the engine frame by frame through a Harness and checks what a frame does with time, input
 * and queued work. Counters on small behaviours, or callbacks that append to a local list, record
 * what ran, and the tests compare those records after a known number of frames. The random source
 * is tested here too, although it needs no frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "tests/engine/Probe.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;

class FrameTest : public ::testing::Test {
protected:
    Harness harness;
};

TEST_F(FrameTest, FixedStepsFollowScaledTimeAtFiftyPerSecond) {
    auto& probe = GameObject::Create("P").AddComponent<Probe>();
    probe.quiet = true;
    harness.RunSeconds(1.0);
    // The first frame starts the behaviour, so its first fixed step is in frame two.
    EXPECT_NEAR(probe.fixedUpdates, 49, 1);
    // Later counts are taken from this baseline, so the one step of slack allowed above does not
    // carry over.
    const int before = probe.fixedUpdates;
    harness.RunSeconds(2.0);
    EXPECT_EQ(probe.fixedUpdates - before, 100);

    // Frames go on at scale 0, but no scaled time passes, so the count must stay at 100.
    engine::Time::SetTimeScale(0.0f);
    harness.RunSeconds(1.0);
    EXPECT_EQ(probe.fixedUpdates - before, 100);
    // Two real seconds at half speed are one scaled second, which adds 50 steps to the 100.
    engine::Time::SetTimeScale(0.5f);
    harness.RunSeconds(2.0);
    EXPECT_EQ(probe.fixedUpdates - before, 150);
}

TEST_F(FrameTest, ALongFrameTakesAtMostTheCappedNumberOfSteps) {
    auto& probe = GameObject::Create("P").AddComponent<Probe>();
    probe.quiet = true;
    // Gets the behaviour started first; otherwise the long frame would be its starting frame and
    // would not show the steps.
    harness.RunFrames(1);
    // Five seconds at 50 steps per second would ask for 250 steps in this one frame.
    harness.engine().Tick(5.0);
    EXPECT_EQ(probe.fixedUpdates, harness.engine().time().maxFixedStepsPerFrame);
    harness.RunFrames(1);
    // The time beyond the cap is dropped, not owed: if it were kept, this short frame would run a
    // whole batch again.
    EXPECT_LE(probe.fixedUpdates, harness.engine().time().maxFixedStepsPerFrame + 2);
}

TEST_F(FrameTest, DeltaTimeIsScaledAndUnscaledIsNot) {
    engine::Time::SetTimeScale(0.25f);
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.25f / 60.0f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 1.0f / 60.0f);
    // With the frame above this makes 60 frames of 1/60 s: one unscaled second and 0.25 scaled.
    harness.RunFrames(59);
    EXPECT_NEAR(engine::Time::time(), 0.25f, 1e-5f);
    EXPECT_NEAR(engine::Time::unscaledTime(), 1.0f, 1e-5f);
}

TEST_F(FrameTest, TimeScaleSurvivesASceneLoad) {
    harness.WriteContent("scenes/Empty.json", R"({"objects": [{"name": "Bare"}]})");
    engine::Time::SetTimeScale(0.0f);
    harness.engine().LoadScene("Empty");
    // The load is carried out during this frame, even though scaled time stands still.
    harness.RunFrames(1);
    EXPECT_EQ(harness.engine().activeSceneName(), "Empty");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(FrameTest, CallsPostedFromAnotherThreadRunAtTheStartOfTheNextFrame) {
    int calls = 0;
    std::thread worker([&] { engine::MainThread::Post([&] { ++calls; }); });
    // After the join the call has surely been posted, so the zero below shows that Post only
    // queues it and leaves it to the main thread.
    worker.join();
    EXPECT_EQ(calls, 0);
    harness.RunFrames(1);
    EXPECT_EQ(calls, 1);
    // A second frame shows that a delivered call has left the queue.
    harness.RunFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameTest, EveryDeliveryWaitRunsInTheOrderAddedBeforeThePostedCallsUntilRemoved) {
    std::vector<std::string> order;
    // The returned number is what RemoveDeliveryWait takes. The callbacks refer to the local list,
    // so both are removed before the test ends.
    const int first = engine::MainThread::AddDeliveryWait([&] { order.push_back("first"); });
    const int second = engine::MainThread::AddDeliveryWait([&] {
        order.push_back("second");
        // Posted while the waits are running, yet delivered in the same frame, because the posted
        // calls are taken after the last wait.
        engine::MainThread::Post([&] { order.push_back("posted"); });
    });
    harness.RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "posted"}));
    engine::MainThread::RemoveDeliveryWait(first);
    order.clear();
    harness.RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "posted"}));
    engine::MainThread::RemoveDeliveryWait(second);
    order.clear();
    harness.RunFrames(1);
    EXPECT_TRUE(order.empty());
}

// Reads the pointer the way the ball's steering does.
class PointerReader : public engine::Behaviour {
public:
    void Update() override {
        if (engine::Input::GetMouseButtonDown(0)) downs.push_back(engine::Input::mousePosition());
        if (engine::Input::GetMouseButton(0)) ++heldFrames;
        if (engine::Input::GetMouseButtonUp(0)) ++ups;
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++escapes;
        // Appends on every frame, so text that lasted one frame too long would show up twice.
        typed += engine::Input::inputString();
    }
    std::vector<engine::Vector3> downs;
    int heldFrames = 0;
    int ups = 0;
    int escapes = 0;
    std::string typed;
};

TEST_F(FrameTest, PointerKeysAndTextLastTheFrameTheyHappenIn) {
    auto& reader = GameObject::Create("Reader").AddComponent<PointerReader>();
    harness.RunFrames(1);
    harness.PointerDown({100, 200});
    harness.RunFrames(1);
    harness.PointerMove({150, 250});
    // Held for four frames in all: the one with the press and these three. The release comes
    // before the next frame, which therefore no longer counts.
    harness.RunFrames(3);
    harness.PointerUp({150, 250});
    harness.PressKey(engine::KeyCode::Escape);
    harness.TypeText("12");
    // The second frame would double the ups, escapes and text if any of them outlived its frame.
    harness.RunFrames(2);
    ASSERT_EQ(reader.downs.size(), 1u);
    EXPECT_EQ(reader.downs[0], engine::Vector3(100, 200, 0));
    EXPECT_EQ(reader.heldFrames, 4);
    EXPECT_EQ(reader.ups, 1);
    EXPECT_EQ(reader.escapes, 1);
    EXPECT_EQ(reader.typed, "12");
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vector3(150, 250, 0));
}

TEST_F(FrameTest, TheRandomSourceRepeatsForTheSameSeed) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 5; ++i) values.push_back(engine::Random::Range(-1.0f, 1.0f));
        values.push_back(static_cast<float>(engine::Random::Range(0, 10)));
        return values;
    };
    engine::Random::InitState(42);
    const auto first = draw();
    engine::Random::InitState(42);
    EXPECT_EQ(draw(), first);
    // One pair of bounds serves both kinds of draw: floats from -1 to 1 and the integer from 0 to
    // 10.
    for (float v : first) EXPECT_TRUE(v >= -1.0f && v <= 10.0f);
    // An empty range gives its lower bound.
    EXPECT_EQ(engine::Random::Range(3, 3), 3);
}

}  // namespace
}  // namespace zen::test
