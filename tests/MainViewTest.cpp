// The registry's picture slots, the window skin cut from the system picture, and window painting.
#include <gtest/gtest.h>

#include "JGraphics.h"
#include "Main.h"
#include "support/FrameDriver.h"
#include "support/SysPicture.h"

namespace orv {
namespace {

// These tests compare painted pixels with the picture they must come from. SetUp installs the
// system picture, from which the window skin is cut, and the painting functions then copy that
// skin or fill with plain colours. Pictures are stored at twice their logical size, so px doubles
// both coordinates and reads one stored pixel of each block of four.
struct View : ::testing::Test {
    test::FrameDriver fd;
    void SetUp() override { test::installSysPicture(); }
    // Logical pixel (x, y) of a picture stored at twice its size.
    static uint32_t px(const plat::Bitmap* b, int x, int y) { return b->getPixel(2 * x, 2 * y); }
};

// An empty slot 0 returns null without a log entry, while slot 42 logs two.
TEST_F(View, SlotsAndTheirBreadcrumbs) {
    Main::logs.clear();
    EXPECT_EQ(Main::getBitmapData(0), nullptr);
    EXPECT_EQ(Main::getLogs(), "");
    EXPECT_EQ(Main::getBitmapData(42), nullptr);
    EXPECT_EQ(Main::getLogs(), "getBitmapData(42)=NULL,getBitmap(42)=NULL,");
    EXPECT_EQ(Main::getBitmapData(-1), nullptr);
    plat::Bitmap tiny(2, 1);
    // Doubling turns the pixel at (1, 0) into the block from (2, 0) to (3, 1), so (3, 1) must
    // carry its colour.
    tiny.setPixel(1, 0, 0xFF123456u);
    Main::setBitmapData(0, tiny);
    const plat::Bitmap* b = Main::getBitmapData(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), 4);
    EXPECT_EQ(b->height(), 2);
    EXPECT_EQ(b->getPixel(3, 1), 0xFF123456u);
    EXPECT_EQ(b->getPixel(1, 1), 0x00FFFFFFu);  // a clear pixel leaves the transparent canvas
}

TEST_F(View, SkinIsCutFromTheSystemPicture) {
    const plat::Bitmap* sys = Main::getBitmapData(Main::NO_IMG_SYS);
    const plat::Bitmap* win = Main::getBitmapData(Main::NO_IMG_WIN);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->width(), 480);
    struct Map {
        int x, y, sx, sy;
    };
    // Frame pixels come from a 12 by 12 block at (120, 84) whose corners are 4 wide: x 236 is the
    // first of the last four, so it reads 120 + 8 = 128. Between corners the columns repeat every
    // 4, so 100 reads 124 and 101 reads 125. The inside fits a pattern repeating every 84 rows: 90
    // reads 6 and 200 reads 200 - 168 = 32.
    for (Map m : {Map{0, 0, 120, 84},
                  {6, 6, 126, 6},
                  {3, 3, 123, 87},
                  {100, 0, 124, 84},
                  {101, 237, 125, 93},
                  {0, 100, 120, 88},
                  {237, 100, 129, 88},
                  {239, 239, 131, 95},
                  {236, 0, 128, 84},
                  {50, 90, 122, 6},
                  {50, 200, 122, 32}})
        EXPECT_EQ(px(win, m.x, m.y), px(sys, m.sx, m.sy)) << m.x << "," << m.y;
    // No system picture, no skin.
    Main::imgs[Main::NO_IMG_SYS].reset();
    EXPECT_EQ(Main::makeWinBmp(), nullptr);
}

TEST_F(View, WindowsTakeTheSkinAtTheirOwnScreenPosition) {
    const plat::Bitmap* win = Main::getBitmapData(Main::NO_IMG_WIN);
    JGraphics g(240, 240);
    Main::paintWin2(&g, 0, 0, 240, 240, 0);
    int diff = 0;
    // Walks all stored pixels, including the odd ones that px skips.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x) diff += g.getBitmapData().getPixel(x, y) != win->getPixel(x, y);
    EXPECT_EQ(diff, 0);

    JGraphics h(240, 240);
    const plat::Bitmap& b = h.getBitmapData();
    Main::paintWin2(&h, 20, 30, 100, 50, 0);
    EXPECT_EQ(px(&b, 60, 60), px(win, 60, 60));  // background fixed to the screen
    EXPECT_EQ(px(&b, 20, 30), px(win, 0, 0));    // corners
    EXPECT_EQ(px(&b, 119, 79), px(win, 239, 239));
    // Edges follow the window, not the screen: 60 - 20 = 40. The right edge counts from the far
    // side, so 117, two left of 119, reads 237.
    EXPECT_EQ(px(&b, 60, 30), px(win, 40, 0));  // edges copied in one piece
    EXPECT_EQ(px(&b, 117, 60), px(win, 237, 34));
    EXPECT_EQ(px(&b, 19, 60), 0xFFFFFFFFu);  // nothing outside
    // These kinds replace only the background with a plain colour; the frame still comes from the
    // skin.
    for (auto [kind, col] : {std::pair{-1, 0xFF000000u}, {2, 0xFFA04669u}, {4, 0xFF46A050u}}) {
        Main::paintWin2(&h, 20, 30, 100, 50, kind);
        EXPECT_EQ(px(&b, 60, 60), col) << kind;
        EXPECT_EQ(px(&b, 20, 30), px(win, 0, 0)) << kind;
    }
    // A wiped cell shows the skin again with no seam.
    Main::paintWinBack(&h, 50, 50, 20, 10);
    EXPECT_EQ(px(&b, 50, 50), px(win, 50, 50));
    EXPECT_EQ(px(&b, 69, 59), px(win, 69, 59));
    // The wiped cell ends at x 69, so x 70 keeps the colour of kind 4, the last one painted.
    EXPECT_EQ(px(&b, 70, 59), 0xFF46A050u);
}

// Code 1000 paints a skin window and 2000 a bar. An unknown code leaves the white canvas as it
// was.
TEST_F(View, PaintCodesOfTheWindowAndTheBar) {
    JGraphics g(240, 240);
    Main::paintSprite(&g, 0, 160, 240, 80, 1000);
    const plat::Bitmap* win = Main::getBitmapData(Main::NO_IMG_WIN);
    EXPECT_EQ(px(&g.getBitmapData(), 0, 160), px(win, 0, 0));
    EXPECT_EQ(px(&g.getBitmapData(), 100, 200), px(win, 100, 200));
    Main::paintSprite(&g, 0, 0, 240, 20, 2000);
    EXPECT_EQ(px(&g.getBitmapData(), 0, 0), 0xFF0000FFu);
    Main::paintSprite(&g, 0, 40, 10, 10, 12345);
    EXPECT_EQ(px(&g.getBitmapData(), 0, 40), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace orv
