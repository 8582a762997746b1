// Box layers: outlines that grow outwards with their thickness, opacity and its clamp.
#include <gtest/gtest.h>

#include "JGraphics.h"
#include "Layer.h"
#include "layer/LayerBox.h"

namespace orv {
namespace {

// Draws a box layer into an off-screen JGraphics and checks single pixels. A box is set up,
// started and painted through Layer::paintSprite; after a later change the tests call repaint
// before painting again. The fixture prepares the layers and a black background first.
struct Box : ::testing::Test {
    JGraphics g{240, 240};
    LayerBox box;
    void SetUp() override {
        Layer::make(50);
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
    }
    // The bitmap has two pixels per logical unit, hence the doubling.
    uint32_t at(int x, int y) const { return g.getBitmapData().getPixel(2 * x, 2 * y); }
};

// The box covers 10 to 29. Thickness 3 adds rings at 9 and 8, and at 30 and 31, so 7, 32 and the
// inside stay black.
TEST_F(Box, ThickOutlineGrowsOutwards) {
    box.initBox(LayerBox::ASRT_DRAW, 10, 10, 20, 20, JGraphics::RED);
    box.setThick(3);
    box.start();
    Layer::paintSprite(&g);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(at(10 - i, 10 - i), 0xFFFF0000u) << i;
        EXPECT_EQ(at(29 + i, 29 + i), 0xFFFF0000u) << i;
        EXPECT_EQ(at(20, 10 - i), 0xFFFF0000u) << i;
    }
    EXPECT_EQ(at(7, 7), 0xFF000000u);
    EXPECT_EQ(at(32, 32), 0xFF000000u);
    EXPECT_EQ(at(11, 11), 0xFF000000u);
    EXPECT_EQ(at(28, 28), 0xFF000000u);
}

TEST_F(Box, OpacityFromNothingToReplace) {
    box.initBox(LayerBox::ASRT_FILL, 0, 0, 10, 10, JGraphics::WHITE);
    box.start();
    for (auto [alpha, want] :
         {std::pair{0, 0xFF000000u}, {-5, 0xFF000000u}, {255, 0xFFFFFFFFu}, {999, 0xFFFFFFFFu}}) {
        // Without a fresh background, a box at opacity 0 would leave the earlier pixels standing.
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
        box.setAlpha(alpha);
        EXPECT_EQ(box.getAlpha(), std::clamp(alpha, 0, 255));
        box.repaint();
        Layer::paintSprite(&g);
        EXPECT_EQ(at(5, 5), want) << alpha;
    }
    g.setColor(JGraphics::BLACK);
    g.fillRect(0, 0, 240, 240);
    box.setAlpha(128);
    box.repaint();
    Layer::paintSprite(&g);
    const uint32_t half = at(5, 5) & 0xFF;
    EXPECT_GT(half, 100u);
    EXPECT_LT(half, 155u);
    // Any kind other than the outline fills.
    box.setAsrt(7);
    // Full opacity again, so that blue replaces the grey completely.
    box.setAlpha(255);
    box.setColor(JGraphics::BLUE);
    box.repaint();
    Layer::paintSprite(&g);
    EXPECT_EQ(at(5, 5), 0xFF0000FFu);
}

}  // namespace
}  // namespace orv
