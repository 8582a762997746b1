// A full page of message text typed out at the fastest speed: the text layer's paint of that frame.
#include <benchmark/benchmark.h>

#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "layer/LayerMsg.h"
#include "support/TextSupport.h"

namespace {

// Four full lines with a colour change and a name insert, as a talk in the event window shows.
constexpr const char* PAGE =
    "The ferry leaves at dawn, \\C[15]\\N\\C[14]; bring the\\nlantern oil and the map of the eastern "
    "reef.\\nThe tide turns twice before noon, so do not\\nlinger at the old pier after the bell rings.";

void BM_MsgPageFastest(benchmark::State& state) {
    orv::test::installText();
    orv::Layer::make(50);
    orv::Main::playerNm = "Tavi";
    orv::JGraphics g(240, 240);
    orv::LayerMsg m;
    m.initMsg(PAGE, 6, 166, 228, 68);
    m.start();
    int drawn = 0;
    for (auto _ : state) {
        m.startMsg(0);
        orv::Layer::paintSprite(&g);
        drawn = m.getSuuMoji();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["chars"] = drawn;
    orv::Main::playerNm.clear();
}
BENCHMARK(BM_MsgPageFastest)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
