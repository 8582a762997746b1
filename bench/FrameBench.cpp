// One frame of the real frame order with a full task pool, a full scene stack and eight threads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Bamen.h"
#include "Task.h"
#include "co/Thread.h"
#include "support/FrameDriver.h"

namespace {

// Fills the frame driver with 100 tasks, 20 scenes and 8 threads whose own work is next to
// nothing, so the measured time is mostly the cost of running them. All are started before the
// timed loop.
struct Busy : orv::Task {
    int n = 0;
    void update() override { ++n; }
};

struct Idle : orv::Bamen {
    bool update() override { return true; }
};

struct Loop : plat::co::Thread {
    int n = 0;
    void run() override { step(); }
    void step() {
        ++n;
        // Names itself as the next step, so the thread does not run out of work.
        NEXT(step);
    }
};

void BM_Frame(benchmark::State& state) {
    // Declared first, so it outlives everything started below.
    orv::test::FrameDriver fd;
    std::vector<std::unique_ptr<Busy>> tasks(100);
    for (auto& t : tasks) {
        t = std::make_unique<Busy>();
        t->start();
    }
    std::vector<std::unique_ptr<Idle>> scenes(20);
    for (auto& s : scenes) {
        s = std::make_unique<Idle>();
        s->start();
    }
    std::vector<std::shared_ptr<Loop>> threads(8);
    for (auto& th : threads) {
        th = std::make_shared<Loop>();
        th->start();
    }
    for (auto _ : state) fd.frame();
}
BENCHMARK(BM_Frame);

}  // namespace

BENCHMARK_MAIN();
