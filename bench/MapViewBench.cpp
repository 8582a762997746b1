// One frame of the world view in style 1 with every marker kind at its most: the 21 story hints,
// the 16 ships and 20 labelled places on the world map, and the party.
#include <benchmark/benchmark.h>

#include "Game.h"
#include "Main.h"
#include "scene/SceneField.h"
#include "support/FieldPlay.h"

namespace {

using orv::Main;
using orv::test::FieldPlay;

void BM_WorldViewFrame(benchmark::State& state) {
    FieldPlay play;
    play.newGame();
    Main::addItem(Main::NO_ITEM_MAP, 1);
    Main::setVal(Main::VAL_MAP_TYPE, 1);
    for (const auto& h : Main::HINTS) Main::setFlg(h[0], true);
    for (int i = 0; i < Main::SUU_SHIP; ++i) {
        Main::shipMaps[static_cast<size_t>(i)] = 0;
        Main::shipXs[static_cast<size_t>(i)] = 5 * i;
        Main::shipYs[static_cast<size_t>(i)] = 100;
    }
    Main::worps.clear();
    for (int i = 0; i < 20; ++i) Main::worps.push_back({0, 5 + 5 * i, 10 + 4 * i, 1 + i % 5, 0, 0});
    play.placeAt(0, 31, 27);
    play.start(30);
    play.tap(orv::test::KEY_SOFT2);
    play.frame();
    if (FieldPlay::phase() != 125 || !Main::taskMaps || Main::taskMaps->size() != 21 + 16 + 20 + 1) {
        state.SkipWithError("the world view did not open with every marker");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(play.frame());
}
BENCHMARK(BM_WorldViewFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
