// The loading bar through the real frame: creeping, pushes, the completion hold and its pause, and
// the strip's look.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "support/FrameDriver.h"
#include "support/TestLayer.h"
#include "task/TaskLoad.h"

namespace orv {
namespace {

struct Load : ::testing::Test {
    test::FrameDriver fd;
    TaskLoad& bar = *Main::taskLoad;
    // The bar width after each of n frames.
    std::vector<int> widths(int n) {
        std::vector<int> w;
        for (int i = 0; i < n; ++i) {
            fd.frame();
            w.push_back(bar.getWidth());
        }
        return w;
    }
};

TEST_F(Load, CreepsOneStepShortOfFull) {
    bar.init(100, "Loading");
    bar.start();
    EXPECT_TRUE(Main::sprLoad->isAlive());
    EXPECT_EQ(Main::sprLoad->getCd(), TaskLoad::PAINT_CD);
    EXPECT_GE(Main::sprLoad->getClipNo(), 0);
    const std::vector<int> w = widths(120);
    for (int k = 1; k <= 120; ++k) EXPECT_EQ(w[k - 1], 120 * std::min(k, 99) / 100) << "update " << k;
    EXPECT_EQ(w.back(), 118);
    EXPECT_FALSE(Bamen::isPause());
}

TEST_F(Load, PushesOnlyForwardAndNeverToFull) {
    bar.init(30, "Loading");
    bar.start();
    bar.setCnt(15);
    EXPECT_EQ(bar.getWidth(), 60);
    EXPECT_EQ(widths(1).back(), 64);
    bar.setCnt(3);  // narrower: the bar stays, the count goes back
    EXPECT_EQ(bar.getWidth(), 64);
    EXPECT_EQ(bar.getCnt(), 3);
    bar.setPar(100);
    EXPECT_EQ(bar.getWidth(), 64);
    bar.setPar(90);
    EXPECT_EQ(bar.getWidth(), 108);
    bar.init(100, "Loading");
    bar.setLimit(50);
    EXPECT_EQ(widths(80).back(), 60);
}

TEST_F(Load, ABudgetOfZeroCountsAsZero) {
    bar.init(0, "Loading");
    bar.start();
    bar.setCnt(5);
    bar.setPar(50);
    EXPECT_EQ(bar.getWidth(), 60);  // a percentage push does not divide by the budget
    bar.init(0, "Loading");
    bar.setCnt(5);
    EXPECT_EQ(widths(10).back(), 0);
    bar.setComp();
    EXPECT_EQ(bar.getWidth(), 120);
}

TEST_F(Load, CompletionHoldsThreeUpdatesUnderThePause) {
    test::TestLayer other;
    other.init(0, 100, 10, 10);
    other.start();
    bar.init(100, "Loading");
    bar.start();
    widths(10);
    bar.setComp();
    EXPECT_TRUE(Bamen::isPause());
    std::vector<bool> shown, paused;
    const int before = other.painted;
    for (int i = 0; i < 3; ++i) {
        fd.frame();
        shown.push_back(Main::sprLoad->isAlive());
        paused.push_back(Bamen::isPause());
        if (i < 2) {
            EXPECT_EQ(bar.getWidth(), 120);
        }
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(paused, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(other.painted, before + 1);  // every layer flagged once the strip has gone
    EXPECT_EQ(Main::sprLoad->getClipNo(), -1);
    EXPECT_FALSE(bar.isShown());
}

TEST_F(Load, StopDuringTheHoldReleasesThePause) {
    bar.init(10, "Loading");
    bar.start();
    bar.setComp();
    fd.frame();
    bar.stop();
    EXPECT_FALSE(Bamen::isPause());
    // Stopping a bar that is not shown changes nothing, and never clears a pause set by others.
    Bamen::setPause(true);
    bar.stop();
    EXPECT_TRUE(Bamen::isPause());
}

TEST_F(Load, StripLook) {
    bar.init(100, "");
    bar.start();
    bar.setPar(50);
    fd.frame();
    const plat::Bitmap& b = fd.game().getGrp()->getBitmapData();
    auto at = [&](int x, int y) { return b.getPixel(2 * x + 1, 2 * y + 1); };
    const uint32_t blue = 0xFF0000FFu, aqua = 0xFF8888FFu;
    const int bx = 240 - 2 - 120;
    EXPECT_EQ(at(1, 1), blue);
    EXPECT_EQ(at(239, 19), blue);
    EXPECT_EQ(at(bx + 1, 8), aqua);  // the filled part
    EXPECT_EQ(at(bx + 59, 8), aqua);
    EXPECT_EQ(at(bx + 61, 8), blue);  // beyond the bar, inside the outline
    // The outline (a line is as thin as the bitmap allows): its right side and its top.
    EXPECT_EQ(b.getPixel(2 * (bx + 120), 16), aqua);
    EXPECT_EQ(b.getPixel(2 * (bx + 100), 4), aqua);
    EXPECT_EQ(at(bx + 100, 15), blue);
}

}  // namespace
}  // namespace orv
