// Opening the main menu's item screen with all 256 items obtained: the frame in which the seven
// kind lists are rebuilt, sorted and their menus built, with its paint pass. Target: under 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Bamen.h"
#include "Main.h"
#include "scene/SceneField.h"
#include "scene/SceneMainMenu.h"
#include "support/FieldPlay.h"

namespace {

using orv::test::FieldPlay;

int menuPhase() {
    orv::SceneMainMenu* m = orv::SceneField::getMenu();
    return m && orv::Bamen::getNowScene() == m ? m->getPhase() : -1;
}

void BM_OpenItemScreen(benchmark::State& state) {
    FieldPlay play;
    play.newGame();
    for (int i = 0; i < orv::Main::SUU_KIND_ITEM; ++i) orv::Main::setItem(i, 1 + i % 99);
    play.placeAt(0, 31, 30);
    play.start();
    play.tap(orv::test::KEY_SOFT1);
    for (int i = 0; i < 120 && menuPhase() != 10; ++i) play.frame();
    if (menuPhase() != 10) {
        state.SkipWithError("no main menu");
        return;
    }
    for (auto _ : state) {
        // The cursor is on the items entry; the frame that leaves the entry list builds the screen.
        play.driver().key(orv::test::KEY_ENTER, true);
        double last = 0;
        for (int i = 0; i < 10 && menuPhase() != 302; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            play.frame();
            last = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            play.driver().key(orv::test::KEY_ENTER, false);
        }
        if (menuPhase() != 302) {
            state.SkipWithError("no item screen");
            break;
        }
        state.SetIterationTime(last);
        play.frame();
        play.tap(orv::test::KEY_SOFT1);
        if (menuPhase() != 10) {
            state.SkipWithError("not back on the entry list");
            break;
        }
    }
    size_t listed = 0;
    for (const auto& l : orv::Main::aryItmSort) listed += l.size();
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_OpenItemScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
