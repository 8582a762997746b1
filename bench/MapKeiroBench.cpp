// The whole-map touch route search on an open 256 x 256 map, the target 99 steps away (the longest
// route it finds).
#include <benchmark/benchmark.h>

#include "Map.h"

namespace {

using orv::Map;

void BM_MapGetKeiroNewOpen256(benchmark::State& state) {
    Map map(240, 240, 256, 256, 96);
    Map::TipInf t0(256, {0, 0}), t1(256, {0, 0});
    Map::Rows l0(256, std::vector<int>(256, 0)), l1(256, std::vector<int>(256, 255));
    map.initOld(l0, l1, nullptr, nullptr, nullptr, t0, t1, false);
    for (auto _ : state) {
        Map::Keiro k = map.getKeiroNew(100, 100, 150, 149, false, false, false);
        if (k.size() != 99) return state.SkipWithError("no route of 99 steps");
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(BM_MapGetKeiroNewOpen256)->Unit(benchmark::kMicrosecond);

}  // namespace
