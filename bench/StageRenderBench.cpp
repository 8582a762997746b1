// Drawing the whole stage for one presented frame (the game view freshly painted, and the pad
// buttons), beside the floor of a plain copy of the same number of bytes. The argument is the stage's height:
// 800 is the window's reference size (the view at a whole scale), 720 the headless stage (the view at 0.9).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "AppHost.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "headless/HeadlessLoop.h"

namespace {

void BM_RenderStage(benchmark::State& state) {
    plat::HeadlessLoop loop;
    loop.stage().setSize(480, static_cast<int>(state.range(0)));
    orv::AppHost host;
    loop.frames(70);  // past the show frame: the game view and the pad are on screen
    plat::Bitmap out(loop.stage().stageWidth(), loop.stage().stageHeight(), 0xFF000000u);
    plat::Bitmap& screen = orv::Main::game->getGrp()->getBitmapData();
    for (auto _ : state) {
        // The game paints its screen every frame: nothing known about it may be kept.
        benchmark::DoNotOptimize(screen.data());
        plat::renderTree(loop.stage(), out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RenderStage)->Arg(800)->Arg(720)->Unit(benchmark::kMicrosecond);

void BM_StageCopyFloor(benchmark::State& state) {
    const size_t n = size_t(480) * static_cast<size_t>(state.range(0));
    std::vector<uint32_t> from(n, 0xFF102030u), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StageCopyFloor)->Arg(800)->Arg(720)->Unit(benchmark::kMicrosecond);

}  // namespace
