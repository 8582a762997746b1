// One AI choice of an enemy with 10 magic entries against 10 living opponents: target median
// under 20 microseconds.
#include <benchmark/benchmark.h>

#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "support/SampleData.h"

namespace {

using orv::Battler;
using orv::Main;

void BM_AutoAction10x10(benchmark::State& state) {
    if (!orv::test::loadSampleData()) {
        state.SkipWithError("no sample data: build the assets first");
        return;
    }
    Main::easyHard = 0;
    Battler::make();
    Battler::clear();
    // Single and group damage, ailments, a stat lowering, heals and the dispel.
    const int mgcs[10] = {5, 6, 7, 8, 9, 12, 13, 20, 0, 16};
    Battler& a = Battler::setEne(0, 50, 1, 0, 0, true);
    a.sts[Main::STS_MMP] = 999;
    a.setHpMp(1, 999);
    for (int i = 0; i < 10; ++i) a.mgcs[static_cast<size_t>(i)] = mgcs[i];
    for (int i = 1; i < 10; ++i) Battler::setEne(1, 30, 1, i, 1, true).setHpMp(0, 40);
    for (int i = 0; i < 10; ++i) Battler::setEne(i % 3, 30, 0, i, i % 3, true);
    orv::Game::MersenneTwisterInitialize(7);
    for (auto _ : state) {
        Battler::autoAction(1, 0, 0);
        benchmark::DoNotOptimize(a.action);
        a.clearHisMgc();
    }
}
BENCHMARK(BM_AutoAction10x10)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
