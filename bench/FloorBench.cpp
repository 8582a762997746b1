// Generated floors: the largest cave (128 x 64 cells, 20,000 walker steps) built into the map with
// its tiles, stairs, boxes and scripts, and a 16 x 16-room maze carved and entered once.
#include <benchmark/benchmark.h>

#include "Main.h"
#include "Map.h"
#include "scene/SceneField.h"
#include "support/SampleData.h"
#include "support/TableEdit.h"

namespace {

using orv::Cell;
using orv::Main;
using orv::Map;
using orv::Row;
using orv::SceneField;

// Times two kinds of generated floor, a cave built into a map and a maze of rooms, each after the
// same one-time load of the sample tables. The cave run replaces shared tables in Main before
// timing starts, and those changes stay in place afterwards.
constexpr int FLOOR_MAP = 6;

// The static result makes the load happen once per process; a failed load is remembered, not tried
// again. The 160 values leave room for index 151, which the cave run sets.
bool ready() {
    static const bool ok = [] {
        if (!orv::test::loadSampleData()) return false;
        Main::vals.assign(160, 0);
        return true;
    }();
    return ok;
}

void BM_FloorLargestCave(benchmark::State& state) {
    if (!ready()) return state.SkipWithError("no sample data");
    Main::INF_RND = {Row{Cell::list({64, 32, 128, 64, 20000, 0, 0, -1, -1, -1}), Cell::list({0}),
                         Cell::num(20), Cell::list(std::vector<int>(31, 1)), Cell::list({23, 20})},
                     Row{Cell::list({64, 32, 128, 64, 20000, 1, -1, 0, -1, 12}), Cell::list({0}),
                         Cell::num(20), Cell(), Cell::list({23, 20})}};
    Row& m = Main::MAP_INF[FLOOR_MAP];
    m = orv::test::withCell(m, Main::MI_RND, Cell::list({0, 1}));
    Map map(240, 240, 256, 256, 96);
    Main::nowMap = FLOOR_MAP;
    for (auto _ : state) {
        // Reset before each build, so every iteration starts from the same value.
        Main::setVal(151, 0);
        SceneField::makeRndFloor(map, FLOOR_MAP, 0, 2);
        benchmark::DoNotOptimize(map.getSou(0, 5, 5));
    }
}
BENCHMARK(BM_FloorLargestCave)->Unit(benchmark::kMillisecond);

void BM_FloorMazeCarveAndEntry(benchmark::State& state) {
    if (!ready()) return state.SkipWithError("no sample data");
    for (auto _ : state) {
        SceneField::makeRandomMap2(0, 0, 16, 16, 0, 8, 8, 0);
        // Enters the maze just carved, so both steps count in each iteration's time.
        SceneField::intoRandomMap2(0, 0, -1, 0);
        benchmark::DoNotOptimize(SceneField::aryRoom.data());
    }
}
BENCHMARK(BM_FloorMazeCarveAndEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
