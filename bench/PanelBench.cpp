// Full redraws of the panels and rows that repaint on every cursor move: a four-row page of the
// party list (pictures, gauges) and a companion's status page.
#include <benchmark/benchmark.h>

#include <array>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"
#include "task/MenuItem.h"

namespace {

// Loads what both panels need and fills party slots 0 to 3. On false the skip has already been
// reported, and the caller only has to return.
bool ready(benchmark::State& state) {
    orv::test::installText();
    if (!orv::test::loadSampleData()) {
        state.SkipWithError("no sample data");
        return false;
    }
    orv::test::loadPlayState();
    orv::Main::lang = 1;
    orv::Game::loadString((orv::test::sampleAssetRoot() / "xml/110/str_en.xml").string());
    for (int i = 0; i < 4; ++i) orv::test::joinPal(i, 4 + i, 10 + i, i);
    return true;
}

// The driver is built before ready loads the tables, and it lives to the end because grp is taken
// from its game.
void BM_PartyListPage(benchmark::State& state) {
    orv::test::FrameDriver fd;
    if (!ready(state)) return;
    orv::JGraphics* grp = fd.game().getGrp();
    std::array<orv::MenuItem, 4> items;
    for (int i = 0; i < 4; ++i) items[static_cast<size_t>(i)].setCd(i);
    for (auto _ : state) {
        // The rows start at y = 4, 62, 120 and 178, and the last ends at 236, so all four fit in
        // the 240 high screen without overlapping.
        for (int i = 0; i < 4; ++i)
            orv::Main::paintMenu1(grp, 1000, 4, 4 + 58 * i, 232, 58, 0, i, i, &items[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(grp->getBitmapData().data());
    }
    orv::Main::clearData();
}
BENCHMARK(BM_PartyListPage)->Unit(benchmark::kMicrosecond);

void BM_StatusPage(benchmark::State& state) {
    orv::test::FrameDriver fd;
    if (!ready(state)) return;
    orv::JGraphics* grp = fd.game().getGrp();
    for (auto _ : state) {
        // One call paints the whole 240 by 240 page, where the list needs a call for each row.
        orv::Main::paintSprite(grp, 0, 0, 240, 240, 1102);
        benchmark::DoNotOptimize(grp->getBitmapData().data());
    }
    orv::Main::clearData();
}
BENCHMARK(BM_StatusPage)->Unit(benchmark::kMicrosecond);

}  // namespace
