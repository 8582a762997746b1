// One full paint pass of 50 layers covering the screen: a backdrop, picture tiles, fills, a zoomed and
// turned picture, two lines of text and a window with a bottom band.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "JGraphics.h"
#include "Layer.h"
#include "support/FrameDriver.h"
#include "support/TestLayer.h"
#include "support/TextSupport.h"

namespace {

using orv::JGraphics;
using orv::test::TestLayer;

// Makes an opaque gradient with a fully transparent disc in the middle, so that drawing it meets
// both kinds of pixel.
plat::Bitmap tile() {
    plat::Bitmap b(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // Compares squared distances from (48, 48), so the disc's radius is a little over 14
            // pixels. At (58, 58) the sum is 200, which is no longer inside.
            bool hole = (x - 48) * (x - 48) + (y - 48) * (y - 48) < 200;
            // The largest coordinate gives 95 * 2 = 190, which fits in eight bits, so red and
            // green can't spill into the channel above.
            b.setPixel(
                x, y, hole ? 0x00000000u : 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 2) << 8 | 0x40);
        }
    return b;
}

// The layers are declared after the driver and the picture, so they are destroyed first. Their
// bodies hold pic by reference and must not outlive it.
void BM_PaintPass(benchmark::State& state) {
    orv::test::installText();
    orv::test::FrameDriver fd;
    JGraphics* grp = fd.game().getGrp();
    const plat::Bitmap pic = tile();
    std::vector<std::unique_ptr<TestLayer>> layers;
    // Each layer is held by pointer, so the address returned here stays valid when the vector
    // grows. The window below relies on that.
    auto add = [&](int x, int y, int w, int h, TestLayer::Body body) {
        layers.push_back(std::make_unique<TestLayer>(std::move(body)));
        layers.back()->init(x, y, w, h);
        layers.back()->start();
        return layers.back().get();
    };
    add(0, 0, 240, 240, [](JGraphics* g, int x, int y, TestLayer& s) {
        g->setColor(JGraphics::BLACK);
        g->fillRect(x, y, s.getWidth(), s.getHeight());
    });
    // A grid of five by five cells, 48 on a side, fills the 240 by 240 area. Tile 7 lands at x =
    // 96, y = 48.
    for (int i = 0; i < 25; ++i)
        add(i % 5 * 48, i / 5 * 48, 48, 48,
            [&](JGraphics* g, int x, int y, TestLayer&) { g->drawImage(&pic, x, y); });
    // Squares of 24 sit centred in the first four rows of cells, with a margin of 12 on each side.
    // The body copies i because it runs long after the loop variable is gone, and odd numbers take
    // the fillRectA path.
    for (int i = 0; i < 20; ++i)
        add(i % 5 * 48 + 12, i / 5 * 48 + 12, 24, 24, [i](JGraphics* g, int x, int y, TestLayer& s) {
            g->setColor(JGraphics::getColorOfNo(i % 17));
            if (i % 2)
                g->fillRectA(x, y, s.getWidth(), s.getHeight(), 0.5);
            else
                g->fillRect(x, y, s.getWidth(), s.getHeight());
        });
    add(72, 40, 48, 48, [&](JGraphics* g, int x, int y, TestLayer&) {
        g->drawImageEx(&pic, x - 24, y - 24, 0, 0, 48, 48, 2, 2, std::numbers::pi / 6, 0, 0, 0, -64);
    });
    add(8, 168, 224, 20, [](JGraphics* g, int x, int y, TestLayer&) {
        g->setColor(JGraphics::WHITE);
        g->drawString("The party rests at the inn for 40 gold.", x, y);
    });
    add(8, 190, 224, 20, [](JGraphics* g, int x, int y, TestLayer&) {
        g->setColor(JGraphics::YELLOW);
        g->drawStringW("宿屋で休みますか？ 40ゴールドかかります。", x, y, 224);
    });
    TestLayer* win = add(0, 160, 240, 80, [](JGraphics* g, int x, int y, TestLayer& s) {
        g->setColor(JGraphics::AQUA);
        g->drawRect(x, y, s.getWidth() - 1, s.getHeight() - 1);
    });
    win->startPrio(60);
    win->startClip();
    // One backdrop, 25 tiles, 20 fills, one turned picture, two texts and one window make 50.
    // After SkipWithError the loop over state runs no pass, so a wrong scene is not timed.
    if (orv::Layer::getNodes()->count() != 50) state.SkipWithError("expected 50 layers");
    for (auto _ : state) {
        // Nothing in the scene changes between passes, so a repaint of everything is requested
        // before each paint to keep it a full one.
        orv::Layer::repaintAll();
        orv::Layer::paintSprite(grp);
        benchmark::DoNotOptimize(grp->getBitmapData().data());
    }
}
BENCHMARK(BM_PaintPass)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The floor the paint pass is measured against: one plain copy of the 480 x 480 screen.
void BM_ScreenCopyFloor(benchmark::State& state) {
    // That is 230,400 pixels of four bytes, so each pass copies 921,600 bytes.
    const size_t n = size_t(480) * 480;
    std::vector<uint32_t> from(n, 0xFF102030u), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScreenCopyFloor)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
