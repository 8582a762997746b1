// The map's drawing on the sample world with the sample tile sheets: a full repaint of the view, the
// start of one scroll step (the copy of the old picture and the entering strip), the dungeon
// overview of the largest map, and the decoding of the largest sample event block (target: under
// 0.1 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "Main.h"
#include "Map.h"
#include "support/SampleMap.h"

namespace {

using orv::Main;
using orv::Map;

bool ready() {
    static const bool ok = orv::test::loadSampleData() && orv::test::loadTileSheets();
    return ok;
}

void enterWorld(Map& map) {
    map.init(Main::mapdt.at(0).get(), Main::getBitmapData(1), Main::getBitmapData(0), Main::getBitmapData(2),
             Main::masinf[0], Main::masinf[1], true, 0);
    map.setPosCenterMas(29, 28);
}

void BM_MapPaintAllWorld(benchmark::State& state) {
    if (!ready()) return state.SkipWithError("no sample data");
    Map map(240, 240, 256, 256, 96);
    enterWorld(map);
    for (auto _ : state) map.paintAll();
}
BENCHMARK(BM_MapPaintAllWorld)->Unit(benchmark::kMicrosecond);

void BM_MapScrollStepStart(benchmark::State& state) {
    if (!ready()) return state.SkipWithError("no sample data");
    Map map(240, 240, 256, 256, 96);
    enterWorld(map);
    map.paintAll();
    int dir = 0;
    for (auto _ : state) {
        map.startScroll(dir, 4);
        state.PauseTiming();
        map.stopScroll();
        dir = (dir + 1) % 4;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapScrollStepStart)->Unit(benchmark::kMicrosecond);

void BM_MapDecodeLargestEventBlock(benchmark::State& state) {
    if (!ready()) return state.SkipWithError("no sample data");
    size_t big = 0;
    for (size_t i = 0; i < Main::mapeve.size(); ++i)
        if (Main::mapeve[i] &&
            (!Main::mapeve[big] || Main::mapeve[i]->length() > Main::mapeve[big]->length()))
            big = i;
    if (big >= Main::mapeve.size() || !Main::mapeve[big]) return state.SkipWithError("no event block");
    Map map(240, 240, 256, 256, 96);
    map.init(Main::mapdt.at(big).get(), Main::getBitmapData(1), Main::getBitmapData(0),
             Main::getBitmapData(2), Main::masinf[0], Main::masinf[1], false, static_cast<int>(big));
    for (auto _ : state) {
        Main::setEveByData(&map, Main::mapeve[big].get());
        state.PauseTiming();
        map.stopAllEvent();
        map.clearChr();
        state.ResumeTiming();
    }
    state.SetLabel("map " + std::to_string(big) + ", " + std::to_string(Main::mapeve[big]->length()) +
                   " bytes");
}
BENCHMARK(BM_MapDecodeLargestEventBlock)->Unit(benchmark::kMicrosecond);

void BM_MapMakeDungMap256(benchmark::State& state) {
    if (!ready()) return state.SkipWithError("no sample data");
    Map map(240, 240, 256, 256, 96);
    Map::Rows l0(256, std::vector<int>(256)), l1(256, std::vector<int>(256, 255));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Rock, floors and walls of a cave tile set, and a box and stairs here and there.
            l0[y][x] = (x / 3 + y / 4) % 3 == 0 ? 9 : (x + y) % 2 ? 32 : 33;
            if ((x * 7 + y * 3) % 97 == 0) l0[y][x] = 49;
            if ((x * 5 + y * 11) % 131 == 0) l1[y][x] = (x + y) % 2 ? 217 : 233;
        }
    map.initOld(l0, l1, Main::getBitmapData(1), Main::getBitmapData(0), Main::getBitmapData(2),
                Main::masinf[0], Main::masinf[1], false);
    for (auto _ : state) benchmark::DoNotOptimize(map.makeDungMap());
}
BENCHMARK(BM_MapMakeDungMap256)->Unit(benchmark::kMillisecond);

}  // namespace
