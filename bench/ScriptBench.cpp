// The interpreter's inner loop: one update of a loop of variable arithmetic and a comparison that
// runs 10,002 commands (target: under 0.5 ms).
#include <benchmark/benchmark.h>

#include "ByteArray.h"
#include "Script.h"
#include "srt/ScrAsm.h"

namespace {

void BM_ScriptUpdateArithmeticLoop(benchmark::State& state) {
    plat::ByteArray b = orv::ScrAsm::assemble(
        "top: CALC_VAL_ADD 0 1\n"
        "    CALC_VAL_MUL 1 var 0\n"
        "    IF_SMALLER top var 0 3334\n",
        "bench", nullptr);
    orv::Script srt(3, 2, 0);
    if (!srt.setByData(b)) return state.SkipWithError("did not load");
    for (auto _ : state) {
        srt.init();
        benchmark::DoNotOptimize(srt.update());
    }
    if (srt.getVal(0) != 3334) state.SkipWithError("the loop did not run to its end");
    state.SetItemsProcessed(state.iterations() * 3334 * 3);
}
BENCHMARK(BM_ScriptUpdateArithmeticLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
