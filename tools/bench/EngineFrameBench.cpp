// One headless frame over scenes of 100, 1,000 and 10,000 objects, each with an updating
// behaviour; every tenth object also has a routine waiting and every tenth a tween running.
// Reports the time per object and the heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Harness.h"

namespace {

using namespace zen::engine;

class Drifter : public Behaviour {
public:
    void Update() override { ++frames; }
    int frames = 0;
};

Routine Blink(GameObject& object) {
    for (;;) {
        co_await WaitForSeconds{0.5f};
        object.layer ^= 1;
    }
}

void BuildScene(int objects) {
    for (int i = 0; i < objects; ++i) {
        GameObject& object = GameObject::Create("Object");
        object.transform().SetPosition({float(i % 10), 0.0f, float(i)});
        auto& drifter = object.AddComponent<Drifter>();
        if (i % 10 == 3) drifter.StartRoutine(Blink(object));
        // Long enough to run through the whole measurement.
        if (i % 10 == 7) Tween::Move(object.transform(), {0.0f, 5.0f, float(i)}, 1.0e6f);
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    zen::test::Harness harness;
    BuildScene(objects);
    harness.RunFrames(120);  // past every start and the first routine waits

    const std::uint64_t allocationsBefore = zen::test::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        harness.engine().Tick(zen::test::Harness::kFrameTime);
        ++frames;
    }
    const double allocations = double(zen::test::AllocationCount() - allocationsBefore);
    state.counters["objects"] = objects;
    state.counters["ns_per_object"] =
        benchmark::Counter(double(frames) * objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = allocations / double(frames);
}

BENCHMARK(BM_HeadlessFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
