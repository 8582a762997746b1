// The whole start-up load on the sample files, headless, sound on and every monster picture loaded
// at once: the frames it takes and the CPU time of the loading itself (the cost of the frames'
// own work, measured on idle frames, taken out).
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>

#include "AssetRoot.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "scene/SceneThread.h"
#include "scene/ThreadLoad.h"
#include "support/FrameDriver.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_FullStartUpLoad(benchmark::State& state) {
    orv::test::installText();
    plat::AssetRoot root(orv::test::sampleAssetRoot());
    plat::env().assets = &root;
    int64_t frames = 0;
    double totalCpu = 0, idleCpu = 0;
    for (auto _ : state) {
        orv::Game::xmlStrings = nullptr;
        orv::Main::flgSound = true;
        orv::Main::flgIkkatsu = true;
        orv::test::FrameDriver fd;
        // The frame's own cost without a loader.
        const int idle = 20;
        double t0 = cpuSeconds();
        fd.frame(idle);
        const double perFrame = (cpuSeconds() - t0) / idle;

        orv::SceneThread host;
        auto loader = std::make_shared<orv::ThreadLoad>(nullptr);
        host.init(loader);
        host.start();
        int n = 0;
        t0 = cpuSeconds();
        while (!loader->isEnded() && n < 10000) {
            fd.frame();
            ++n;
        }
        const double total = cpuSeconds() - t0;
        if (!loader->isEnded() || orv::Main::bmpEneNo.size() != 160)
            state.SkipWithError("the load did not finish");
        frames = n;
        totalCpu = total;
        idleCpu = perFrame * n;
        state.SetIterationTime(total - idleCpu > 0 ? total - idleCpu : 0);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["total_cpu_ms"] = totalCpu * 1e3;
    state.counters["frame_work_ms"] = idleCpu * 1e3;
    orv::Main::flgSound = false;
    orv::Main::flgIkkatsu = false;
    orv::Game::xmlStrings = nullptr;
    orv::Main::clearData();
    plat::env().assets = nullptr;
}
BENCHMARK(BM_FullStartUpLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
