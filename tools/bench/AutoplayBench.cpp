// The autoplay bot over every level of the level scene, headless, in one run: the wall time of
// the whole series and of its slowest level. One iteration is the series; the counters give the
// levels won without a crash, the total and the slowest level's seconds and its number.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game_flow/GameManager.h"
#include "platform/engine/Prefs.h"
#include "tests/support/Harness.h"
#include "tools/autoplay/Autoplay.h"

namespace {

constexpr double kSecondsPerLevel = 240.0;

void BM_AutoplayAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        zen::test::Harness harness{zen::test::ContentSource::Real};
        harness.LoadScene("Game");
        const int maxLevel = zen::GameManager::instance ? zen::GameManager::instance->maxLevel : 0;
        zen::autoplay::Autoplay bot(maxLevel);
        zen::engine::Prefs::SetInt("LastLevel", 1);
        const auto start = std::chrono::steady_clock::now();
        harness.LoadScene("Game");
        harness.engine().SetInputSource(&bot);
        if (!harness.RunUntil([&] { return bot.finished(); }, kSecondsPerLevel * maxLevel)) {
            state.SkipWithError("the bot did not finish the series");
            return;
        }
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const zen::autoplay::LevelResult* slowest = nullptr;
        int clean = 0;
        for (const zen::autoplay::LevelResult& result : bot.results()) {
            if (result.won && result.crashes == 0) ++clean;
            if (!slowest || result.wallSeconds > slowest->wallSeconds) slowest = &result;
        }
        state.SetIterationTime(total);
        state.counters["levels"] = double(bot.results().size());
        state.counters["clean_wins"] = clean;
        state.counters["total_s"] = total;
        if (slowest) {
            state.counters["slowest_level"] = slowest->level;
            state.counters["slowest_s"] = slowest->wallSeconds;
        }
    }
}
BENCHMARK(BM_AutoplayAllLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
