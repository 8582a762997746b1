// One task pass with the whole pool of 96 characters walking at random without pauses on an open
// map (pictures, steps, sequencers and the overlap refresh).
#include <benchmark/benchmark.h>

#include "Main.h"
#include "Map.h"
#include "Task.h"
#include "scene/SceneField.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "task/TaskChar.h"

namespace {

using orv::Map;

void BM_TaskPass96Walkers(benchmark::State& state) {
    orv::test::FrameDriver fd;
    orv::test::loadPlayState();
    Map map(240, 240, 256, 256, 96);
    orv::SceneField::map = &map;
    Map::Rows l0(64, std::vector<int>(64, 1)), l1(64, std::vector<int>(64, 255));
    map.initOld(l0, l1, nullptr, nullptr, nullptr, orv::Main::masinf[0], orv::Main::masinf[1], false);
    map.setVisible(true);
    map.setPosCenterMas(32, 32);
    for (int i = 0; i < 96; ++i) {
        const int sou = i / 32, no = i % 32;
        map.setEve(sou, no, 20 + (i % 12) * 2, 20 + (i / 12) * 3);
        map.setEvePtn(sou, no, 0, false, 6, 0, 0, 24, 32, 2, false, 0, 0, 1, 2, 0, nullptr);
    }
    map.updateAllEvent();
    map.start();
    for (auto _ : state) orv::Task::updateTask();
    orv::SceneField::map = nullptr;
    map.stopAllEvent();
    orv::Main::clearData();
}
BENCHMARK(BM_TaskPass96Walkers)->Unit(benchmark::kMicrosecond);

}  // namespace
