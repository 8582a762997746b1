// A bestiary description wrapped into two lines: 80 Japanese characters without spaces, so every
// line breaks between characters, into the 228 pixels of a panel.
#include <benchmark/benchmark.h>

#include <string>

#include "JGraphics.h"
#include "Main.h"
#include "U16.h"
#include "support/FrameDriver.h"
#include "support/TextSupport.h"

namespace {

const std::string DESCRIPTION =
    "深い森の奥にすむ小さな獣。夜になると青く光る尾をふって仲間をよび、木の実を分けあって暮らす。"
    "おだやかな性格だが、住みかを荒らす者には群れで立ち向かう勇気をもつ。";

void BM_PaintTextCR(benchmark::State& state) {
    orv::test::installText();
    orv::test::FrameDriver fd({}, "ja");
    orv::Main::lang = 2;
    orv::JGraphics* grp = fd.game().getGrp();
    if (orv::u16::length(DESCRIPTION) != 80) state.SkipWithError("the description is not 80 characters");
    if (orv::Main::paintTextCR(grp, 6, 100, 228, 14, DESCRIPTION) != 2)
        state.SkipWithError("expected two lines");
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::Main::paintTextCR(grp, 6, 100, 228, 14, DESCRIPTION));
        benchmark::DoNotOptimize(grp->getBitmapData().data());
    }
    orv::Main::lang = 0;
}
BENCHMARK(BM_PaintTextCR)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
