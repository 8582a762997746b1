// Reading the whole sample game data blob (English), as the loader does at start-up: time, and the
// peak of heap memory the read takes on top of the blob itself.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "GameData.h"
#include "Main.h"
#include "support/SampleData.h"

namespace {

std::atomic<size_t> heapNow{0};
std::atomic<size_t> heapPeak{0};

void* counted(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    size_t now = heapNow += malloc_usable_size(p);
    size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void uncounted(void* p) {
    if (!p) return;
    heapNow -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

// Every allocation of this program is counted so the read's peak can be measured.
void* operator new(size_t n) {
    return counted(n);
}
void* operator new[](size_t n) {
    return counted(n);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, size_t) noexcept {
    uncounted(p);
}

namespace {

void BM_ReadSampleBlob(benchmark::State& state) {
    plat::ByteArray blob = orv::test::sampleBlob(orv::test::sampleAssetRoot(), "en");
    if (blob.length() == 0) {
        state.SkipWithError("no sample data: build the assets first");
        return;
    }
    size_t peak = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        orv::Main::clearData();
        size_t base = heapNow.load();
        heapPeak.store(base);
        blob.setPosition(0);
        state.ResumeTiming();
        orv::GameData::read(blob);
        benchmark::DoNotOptimize(orv::Main::INF_ITM.data());
        state.PauseTiming();
        peak = std::max(peak, heapPeak.load() - base);
        kept = heapNow.load() - base;
        state.ResumeTiming();
    }
    state.counters["blob_bytes"] = static_cast<double>(blob.length());
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["tables_bytes"] = static_cast<double>(kept);
}
BENCHMARK(BM_ReadSampleBlob)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
