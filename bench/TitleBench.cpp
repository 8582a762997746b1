// From the app's first frame to the title menu, headless on the sample game, on a fresh store: the
// CPU time of everything the app does on the way (the start-up phases' frame waits count as frames
// run on the virtual clock, not as time). Target: under 300 ms.
#include <benchmark/benchmark.h>
#include <time.h>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "headless/HeadlessLoop.h"
#include "support/HostRun.h"
#include "support/TextSupport.h"

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_StartToTitleMenu(benchmark::State& state) {
    orv::test::installText();
    int64_t frames = 0;
    for (auto _ : state) {
        orv::Game::xmlStrings = nullptr;
        const double t0 = cpuSeconds();
        {
            orv::test::HostRun run;
            run.toIdle(1);
            // The start screen's item: the title menu follows a few frames later.
            run.loop().key(plat::key::ENTER, true);
            run.to(run.frameNo() + 1);
            run.loop().key(plat::key::ENTER, false);
            int n = 0;
            while (!(orv::Main::snMain &&
                     (orv::Main::snMain->getPhase() == 123 || orv::Main::snMain->getPhase() == 132)) &&
                   n++ < 1000)
                run.to(run.frameNo() + 1);
            if (n >= 1000) state.SkipWithError("no title menu");
            frames = run.frameNo();
            state.SetIterationTime(cpuSeconds() - t0);
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    orv::Game::xmlStrings = nullptr;
    orv::Main::clearData();
}
BENCHMARK(BM_StartToTitleMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
