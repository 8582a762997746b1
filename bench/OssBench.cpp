// Building the office's recommended fusions with 160 distinct candidate jobs: 20 in the party,
// 100 in storage, 40 waiting at the office. Target: median under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Main.h"
#include "Pal.h"
#include "scene/ThreadJob.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"

namespace {

using orv::Main;

// Setup runs once, outside the timed loop, so only readyOss is measured. Each of the three groups
// gets its own job range: 0 to 19, 20 to 119 and 120 to 159, and an overlap would lower the number
// of distinct candidates.
void BM_ReadyOss(benchmark::State& state) {
    orv::test::FrameDriver fd;
    orv::test::loadPlayState();
    for (int slot = 0; slot < Main::SUU_PAL; ++slot) orv::test::joinPal(slot, slot, 60);
    for (int at = 0; at < Main::SUU_AZK; ++at) {
        auto p = std::make_unique<orv::Pal>();
        p->init(Main::SUU_PAL + at, "S" + std::to_string(at), true);
        p->setLv(60);
        Main::azks[static_cast<size_t>(at)] = std::move(p);
    }
    int waiting = 0;
    // Both counters step together, since a job with a negative getNoZkn ends the benchmark and is
    // not passed over. The forty jobs must therefore be consecutive.
    for (int job = Main::SUU_PAL + Main::SUU_AZK; waiting < 40; ++job) {
        if (Main::getNoZkn(job) < 0) {
            state.SkipWithError("too few bestiary jobs");
            return;
        }
        Main::onEne(job, Main::IS_ENE_RES);
        ++waiting;
    }
    for (auto _ : state) {
        orv::ThreadJob::readyOss();
        benchmark::DoNotOptimize(orv::ThreadJob::aryOss.data());
    }
    // The counters describe the lists left by the last pass, so they are read before clearData.
    state.counters["candidates"] = static_cast<double>(orv::ThreadJob::ossJobs.size());
    state.counters["rows"] = static_cast<double>(orv::ThreadJob::ossRows.size());
    Main::clearData();
}
BENCHMARK(BM_ReadyOss)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
