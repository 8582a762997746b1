// Drawing the whole stage for one presented frame: the game screen and the pad buttons.
#include <benchmark/benchmark.h>

#include "AppHost.h"
#include "headless/HeadlessLoop.h"

namespace {

void BM_RenderStage(benchmark::State& state) {
    plat::HeadlessLoop loop;
    orv::AppHost host;
    loop.frames(70);  // past the show frame: the game view and the pad are on screen
    plat::Bitmap out(loop.stage().stageWidth(), loop.stage().stageHeight(), 0xFF000000u);
    for (auto _ : state) {
        plat::renderTree(loop.stage(), out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RenderStage)->Unit(benchmark::kMillisecond);

}  // namespace
