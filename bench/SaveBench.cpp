// Slot save and slot load of a full play state (20 companions, 100 in storage, 127 warps), each a
// blob build or read plus one store transaction. Should stay under 5 ms each. BM_SaveKillStress
// is the long form of the kill test (500 kills); run it with --benchmark_filter=SaveKill.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "Main.h"
#include "Pal.h"
#include "support/SaveKill.h"
#include "support/SaveRun.h"
#include "support/SaveState.h"

namespace {

// mkdtemp writes the chosen name over the six X characters, so it needs a modifiable string. If it
// fails, the result is an empty path.
std::filesystem::path tempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvel-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// Fills each storage place with a new companion, replacing whatever it held, so the blob has no
// empty places there.
void fullState() {
    orv::test::fillSaveState(orv::Main::SUU_PAL, 0, orv::Main::MAX_WORP);
    orv::Main::setItem(orv::Main::NO_ITEM_CAPA, 90);
    for (auto& a : orv::Main::azks) {
        a = std::make_unique<orv::Pal>();
        a->init(5, "Kept", false);
    }
}

void BM_SaveDataFull(benchmark::State& state) {
    std::filesystem::path dir = tempFolder();
    {
        // The inner block ends the run before its folder is removed below.
        orv::test::SaveRun run(dir);
        fullState();
        for (auto _ : state) {
            orv::Main::saveData(3);
            // saveData returns no result here, so success is asked for separately. SkipWithError
            // does not leave the loop by itself, hence the break.
            if (!orv::Main::isSaveOk()) {
                state.SkipWithError("save failed");
                break;
            }
        }
    }
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, so cleaning up can't end the
    // benchmark program.
    std::filesystem::remove_all(dir, ec);
}
// Real time is used because a save also waits for the disk, and CPU time would leave that wait
// out.
BENCHMARK(BM_SaveDataFull)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadDataFull(benchmark::State& state) {
    std::filesystem::path dir = tempFolder();
    {
        orv::test::SaveRun run(dir);
        fullState();
        // Slot 3 is written once before timing starts, so that each load has a save to read.
        // loadData answers 0 on success.
        orv::Main::saveData(3);
        for (auto _ : state) {
            if (orv::Main::loadData(3) != 0) {
                state.SkipWithError("load failed");
                break;
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadDataFull)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SaveKillStress(benchmark::State& state) {
    std::filesystem::path dir = tempFolder();
    // The fixed seed starts the generator at the same point in each run, so a failing round is
    // easier to meet again.
    std::mt19937 rnd(2026);
    for (auto _ : state) {
        for (int k = 0; k < 500; ++k) {
            orv::test::KillRound r = orv::test::killRound(dir, rnd, 50000);
            if (r.rc != 0) {
                state.SkipWithError(("kill " + std::to_string(k) + ": " + r.what).c_str());
                // This leaves only the loop over rounds. The outer loop ends too, because the
                // benchmark is registered with a single iteration.
                break;
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveKillStress)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
