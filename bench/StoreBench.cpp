// A store flush of a 64 KB value (one synchronous transaction) and a read back through a new
// connection, as a save followed by the next start does. Should stay under 10 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "SqliteStores.h"

namespace {

void BM_StoreFlushAndReadBack64K(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvel-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::filesystem::path dir = tmpl;
    {
        plat::SqliteStores stores(dir);
        plat::LocalStorePtr so = stores.open("/", "data0");
        plat::Bytes ba(64 * 1024);
        uint8_t n = 0;
        for (auto _ : state) {
            for (auto& b : ba) b = n++;
            so->set("ba", ba);
            if (stores.flush(*so) != plat::Stores::WRITTEN) {
                state.SkipWithError("flush failed");
                break;
            }
            plat::SqliteStores reader(dir);
            plat::LocalStorePtr back = reader.open("/", "data0");
            if (back->get("ba").toBytes().size() != ba.size()) {
                state.SkipWithError("read back failed");
                break;
            }
            benchmark::DoNotOptimize(back);
        }
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ba.size()));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StoreFlushAndReadBack64K)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
