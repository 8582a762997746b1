// A whole battle on the sample tables, headless, from the start transition to the end of the battle
// thread: wall time and frames per battle. Target: mean frame under 0.25 ms on one core.
#include <benchmark/benchmark.h>

#include <chrono>

#include "scene/ThreadBtl.h"
#include "support/BattleRun.h"

namespace {

using namespace orv;

void BM_WholeBattle(benchmark::State& state) {
    int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<test::BattleRun>(std::map<std::string, std::string>{});
        auto t = run->start();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 40000 && !t->isEnded(); ++f) {
            run->fd->frame();
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        t.reset();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["frame_ms"] = frames ? seconds * 1000 / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_WholeBattle)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
