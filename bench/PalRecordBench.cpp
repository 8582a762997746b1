// Writing twenty fully populated companion records and reading them back, as a save does for the
// companion slots: target median under 50 microseconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "Main.h"
#include "Pal.h"
#include "support/SampleData.h"

namespace {

using orv::Main;
using orv::Pal;

void BM_PalRecords20(benchmark::State& state) {
    if (!orv::test::loadSampleData()) {
        state.SkipWithError("no sample data: build the assets first");
        return;
    }
    // The tables and the save version are set before any record is made, and the version then
    // stays the same for writing and reading.
    Main::initReki();
    Main::numVerSave = 2.45;
    std::vector<Pal> pals(20), back(20);
    for (int i = 0; i < 20; ++i) {
        Pal& p = pals[static_cast<size_t>(i)];
        p.init(i % 40, "Companion" + std::to_string(i), true);
        p.setLv(50);
        p.exp = 100000 + i;
        p.plus = i;
        // The values vary with both slot and companion, so the records differ. For companion 10,
        // slot 4 gets (12 + 10) % 140 = 22 and 4.
        for (int k = 0; k < Pal::SUU_MGC; ++k) p.setMgc(k, (k * 3 + i) % 140, k % 30);
        for (int k = 0; k < Pal::SUU_ITEM; ++k) p.setItem(k, 100 + k);
        p.setSick(2);
        p.auto_ = 1;
        p.zokus = {1, 0, 2, 0, 3, 0, 4, 0};
    }
    plat::ByteArray ba;
    for (auto _ : state) {
        // Emptying the array keeps passes from piling up, and it also makes the length after the
        // loop that of a single pass.
        ba.clear();
        for (const Pal& p : pals) p.writeBa(ba);
        // Writing leaves the position at the end, so it must go back to 0 before reading. The
        // records lie back to back, so readBa has to consume exactly what writeBa produced or the
        // later ones shift.
        ba.setPosition(0);
        for (Pal& p : back) p.readBa(ba);
        benchmark::DoNotOptimize(back.data());
    }
    state.counters["record_bytes"] = static_cast<double>(ba.length()) / 20;
    Main::clearData();
}
BENCHMARK(BM_PalRecords20)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
