// The sample game's whole play-through headless, battles included: every segment of the story from
// the title to the ending, each continued from the save the one before wrote, on Normal. Reports
// frames per second over the whole run (target: 5000 or more).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "support/PlayStory.h"
#include "support/TempDir.h"

namespace {

using namespace orv;

void BM_WholePlayThrough(benchmark::State& state) {
    int64_t frames = 0, battles = 0;
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        test::TempDir root;
        for (const std::string& seg : test::storySegments()) {
            const auto dir = test::segmentFolder(root.path(), seg);
            test::PlayThrough p(dir, {false, 1});
            const auto t0 = std::chrono::steady_clock::now();
            const std::clock_t c0 = std::clock();
            const std::string err = test::playSegment(p, seg);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
            if (!err.empty()) {
                state.SkipWithError(("segment " + seg + ": " + err).c_str());
                return;
            }
            frames += p.run.frameNo();
            battles += p.won + p.lost;
        }
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["battles"] =
        benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kAvgIterations);
    state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
    // On a busy machine the wall clock runs on while the play waits for a core.
    state.counters["cpu_fps"] = cpu > 0 ? static_cast<double>(frames) / cpu : 0;
}
BENCHMARK(BM_WholePlayThrough)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
