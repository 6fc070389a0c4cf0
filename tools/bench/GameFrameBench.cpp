// One headless frame of the level scene in play, on template 10 and on the longest template of
// 1..maxLevel (the one whose Finish lies furthest, read from the content, so that the choice
// follows the content as it grows). The level is stored as "LastLevel", the run started with
// StartGame, and a finger held down and swaying from side to side, so the ball steers across the
// course all the time. The ball is in ghost mode, so it never crashes (a crash would leave frames
// with nothing moving); the run restarts, untimed, before the finish.
//
// After the frames, the same world's physics step alone: the ball rolls straight on at the
// camera's speed through what is left of the course, and nothing else runs. The counters give both
// medians, their ratio, the heap allocations per frame and how many colliders' poses a step
// worked out again because their transforms changed.
//
// The "events" runs also report four analytics events in every frame, inside the timed part (a real
// run reports a few per level): with collection off, what building them costs; with it on, what
// handing them to the analytics writer adds, its thread busy beside the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "ball_course/Player.h"
#include "game_flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/Analytics.h"
#include "services/GameAnalytics.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Harness.h"

namespace {

using Clock = std::chrono::steady_clock;
using zen::engine::Vector2;

constexpr int kTemplateTen = 10;
constexpr float kPhysicsStep = 0.02f;
constexpr float kFinishMargin = 20.0f;  // restart this far before the finish
constexpr float kSway = 200.0f;         // pixels either side of the screen's middle

// The player's finger: pressed at the start of each run, then held and swaying. Polled by the
// engine every frame in place of the harness' script, so that the frames allocate nothing for it.
class SwayingFinger final : public zen::engine::InputSource {
public:
    void Press() { pressed_ = false; }
    void Poll(zen::engine::InputState& state, double) override {
        const Vector2 at{270.0f + kSway * std::sin(0.05f * float(frame_++)), 300.0f};
        if (pressed_) {
            state.MovePointer(at);
        } else {
            state.PressPointer(at);
            pressed_ = true;
        }
    }

private:
    bool pressed_ = false;
    long frame_ = 0;
};

// The level scene loaded afresh and its run started, the ball a ghost.
zen::Player& StartRun(zen::test::Harness& harness, SwayingFinger& finger) {
    harness.LoadScene("Game");
    harness.RunFrames(2);
    zen::GameManager::instance->StartGame();
    zen::Player& player = *zen::engine::GameObject::Find("Player")->GetComponent<zen::Player>();
    player.ghostMode = true;
    finger.Press();
    return player;
}

[[nodiscard]] bool NearTheFinish(const zen::Player& player) {
    return player.transform().position().z > zen::GameManager::instance->levelLength - kFinishMargin;
}

// The template, of 1..maxLevel, whose Finish lies furthest from its root.
[[nodiscard]] int LongestTemplate() {
    zen::test::Harness harness(zen::test::ContentSource::Real);
    harness.LoadScene("Game");
    const int maxLevel = zen::GameManager::instance->maxLevel;
    int longest = 1;
    float longestLength = 0.0f;
    for (int level = 1; level <= maxLevel; ++level) {
        const zen::engine::Prefab prefab = zen::engine::Resources::Load("LevelPrefabs/Level " + std::to_string(level));
        if (!prefab) continue;
        const zen::engine::Transform* finish = prefab.root()->transform().Find("Finish");
        if (!finish) continue;
        const float length = finish->position().z - prefab.root()->transform().position().z;
        if (length > longestLength) {
            longest = level;
            longestLength = length;
        }
    }
    return longest;
}

[[nodiscard]] double MedianMicroseconds(std::vector<double>& samples) {
    const auto middle = samples.begin() + std::ptrdiff_t(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle * 1e6;
}

enum class Course { TemplateTen, Longest };
enum class Reporting { None, CollectionOff, CollectionOn };

// What a crash, a paid continue, a screen and a coin reward report, all at once.
void ReportEvents(const std::string& level) {
    zen::GameAnalytics::LevelEndFail(level);
    zen::GameAnalytics::SpendVirtualCurrency("ContinueWithCoins", 1, "diamonds", 100);
    zen::GameAnalytics::TrackData("PlayerShop");
    zen::GameAnalytics::EarnVirtualCurrency("Ads_Reward", 50);
}

void BM_GameFrame(benchmark::State& state, Course course, Reporting reporting) {
    const int level = course == Course::TemplateTen ? kTemplateTen : LongestTemplate();
    zen::test::Harness harness(zen::test::ContentSource::Real);
    zen::engine::Prefs::SetInt("LastLevel", level);
    SwayingFinger finger;
    harness.engine().SetInputSource(&finger);
    zen::Player* player = &StartRun(harness, finger);
    harness.RunFrames(60);  // past the starts, the first routines and the first contacts

    const float levelLength = zen::GameManager::instance->levelLength;
    zen::physics::PhysicsWorld& physics = harness.modules().physics();
    std::uint64_t framePosesRead = 0;
    std::vector<double> frameSeconds;
    std::uint64_t allocations = 0;
    int restarts = 0;
    const std::string levelNum = std::to_string(level);
    // After each load: the scene's start-up switches collection on.
    const auto setCollection = [reporting] {
        zen::sdk::Analytics::SetAnalyticsCollectionEnabled(reporting != Reporting::CollectionOff);
    };
    setCollection();
    for (auto _ : state) {
        if (NearTheFinish(*player) || !zen::GameManager::instance->gameIsRunning) {
            state.PauseTiming();
            player = &StartRun(harness, finger);
            harness.RunFrames(60);
            setCollection();
            ++restarts;
            state.ResumeTiming();
        }
        const std::uint64_t allocationsBefore = zen::test::AllocationCount();
        const std::uint64_t posesReadBefore = physics.posesRead();
        const auto start = Clock::now();
        if (reporting != Reporting::None) ReportEvents(levelNum);
        harness.engine().Tick(zen::test::Harness::kFrameTime);
        frameSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        allocations += zen::test::AllocationCount() - allocationsBefore;
        framePosesRead += physics.posesRead() - posesReadBefore;
    }
    const double frames = double(frameSeconds.size());
    const double frameMedian = MedianMicroseconds(frameSeconds);

    // The same world, physics alone.
    player = &StartRun(harness, finger);
    harness.RunFrames(60);
    const zen::engine::Vector3 start = player->transform().position();
    player->rigidbody->SetVelocity({0.0f, 0.0f, 6.0f});
    std::vector<double> stepSeconds;
    const std::uint64_t posesReadBefore = physics.posesRead();
    for (std::size_t i = 0; i < std::max<std::size_t>(frameSeconds.size(), 1000); ++i) {
        if (NearTheFinish(*player)) player->transform().SetPosition(start);
        const auto t0 = Clock::now();
        physics.FixedStep(kPhysicsStep);
        stepSeconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const double steps = double(stepSeconds.size());
    const double stepMedian = MedianMicroseconds(stepSeconds);

    state.counters["level"] = level;
    state.counters["level_length"] = levelLength;
    state.counters["colliders"] = double(physics.colliderCount());
    state.counters["poses_read_per_frame"] = double(framePosesRead) / frames;
    state.counters["poses_read_per_step"] = double(physics.posesRead() - posesReadBefore) / steps;
    state.counters["frame_median_us"] = frameMedian;
    state.counters["physics_step_median_us"] = stepMedian;
    state.counters["ratio"] = frameMedian / stepMedian;
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["restarts"] = restarts;
    harness.engine().SetInputSource(nullptr);
    zen::sdk::Analytics::SetAnalyticsCollectionEnabled(true);
}

BENCHMARK_CAPTURE(BM_GameFrame, template10, Course::TemplateTen, Reporting::None)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_GameFrame, template10_events_not_collected, Course::TemplateTen, Reporting::CollectionOff)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_GameFrame, template10_events, Course::TemplateTen, Reporting::CollectionOn)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_GameFrame, longest, Course::Longest, Reporting::None)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
