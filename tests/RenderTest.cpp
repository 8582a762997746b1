// The real frame draws plain layers of fills, pictures and text under a bottom window band onto the
// 480 x 480 screen, which is written as a PNG and checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "Env.h"
#include "Game.h"
#include "ImageCodec.h"
#include "JGraphics.h"
#include "Main.h"
#include "support/FrameDriver.h"
#include "support/TestLayer.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

using test::TestLayer;
using G = JGraphics;

// A 16 x 16 logical picture (32 x 32 pixels): opaque yellow with a transparent left column.
plat::Bitmap picture() {
    plat::Bitmap b(32, 32, 0xFFFFFF00u);
    for (int y = 0; y < 32; ++y) b.setPixel(0, y, 0x00000000u);
    return b;
}

struct Box {
    int x0, y0, x1, y1;  // pixels, exclusive end
};

int count(const plat::Bitmap& b, Box r, uint32_t c) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += b.getPixel(x, y) == c;
    return n;
}

// Columns of r that hold any pixel other than bg: first and one past the last.
std::pair<int, int> inkColumns(const plat::Bitmap& b, Box r, uint32_t bg) {
    int lo = r.x1, hi = r.x0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (b.getPixel(x, y) != bg) {
                lo = std::min(lo, x);
                hi = std::max(hi, x + 1);
            }
    return {lo, hi};
}

TEST(Render, LayersUnderABottomBand) {
    ASSERT_TRUE(test::installText());
    Game::xmlStrings.reset();
    Main::lang = 1;
    test::FrameDriver fd;
    const plat::Bitmap pic = picture();
    int squeezed = -1, natural = -1;

    TestLayer back([](JGraphics* g, int x, int y, TestLayer& s) {
        g->setColor(G::BLACK);
        g->fillRect(x, y, s.getWidth(), s.getHeight());
    });
    back.init(0, 0, 240, 240);
    TestLayer fill([](JGraphics* g, int x, int y, TestLayer&) {
        g->setColor(G::RED);
        g->fillRect(x, y, 5, 5);
    });
    fill.init(10, 20, 5, 5);
    // Crosses the band's edge at 160: only its rows above the band are copied.
    TestLayer img([&](JGraphics* g, int x, int y, TestLayer&) { g->drawImage(&pic, x, y); });
    img.init(100, 152, 16, 16);
    TestLayer text([&](JGraphics* g, int x, int y, TestLayer&) {
        g->setParCol(65);
        g->setColorOfName(G::WHITE);
        g->drawString("Lumeri: dimmed white", x, y);
        g->fillRect(x + 200, y, 10, 10);  // fills are never dimmed
        g->setParCol(100);
        g->setColor(G::WHITE);
        g->drawString("Latin かなカナ 漢字", x, y + 20);
        natural = g->stringWidth("A squeezed line of text");
        squeezed = g->drawStringW("A squeezed line of text", x, y + 40, 80);
        g->setColor(G::GREEN);
        Main::lang = 3;  // simplified Chinese face
        g->drawString("简体中文 汉语", x, y + 60);
        Main::lang = 4;  // traditional Chinese face
        g->drawString("繁體中文 漢語", x + 110, y + 60);
        Main::lang = 1;
    });
    text.init(10, 40, 220, 100);
    // Under the band as well, but text and fills are not cut.
    TestLayer under([](JGraphics* g, int x, int y, TestLayer&) {
        g->setColor(G::WHITE);
        g->drawString("Text under the band", x, y);
        g->setColor(G::GREEN);
        g->fillRect(x + 180, y, 20, 20);
    });
    under.init(10, 200, 220, 30);
    // The window: only its top edge is painted, so anything copied beneath would show.
    TestLayer win([](JGraphics* g, int x, int y, TestLayer& s) {
        g->setColor(G::AQUA);
        g->fillRect(x, y, s.getWidth(), 2);
    });
    win.init(0, 160, 240, 80);
    for (TestLayer* l : {&back, &fill, &img, &text, &under, &win}) l->start();
    win.startClip();
    ASSERT_EQ(win.getClipNo(), 0);

    fd.frame();
    const plat::Bitmap& b = fd.game().getGrp()->getBitmapData();
    ASSERT_EQ(b.width(), 480);
    ASSERT_EQ(b.height(), 480);
    const std::string path = test::writePng(b, "render_layers.png");
    ASSERT_FALSE(path.empty());

    // fillRect(10, 20, 5, 5): pixels 20-29 across, 40-49 down.
    EXPECT_EQ(count(b, {20, 40, 30, 50}, 0xFFFF0000u), 100);
    EXPECT_EQ(b.getPixel(19, 40), 0xFF000000u);
    EXPECT_EQ(b.getPixel(30, 49), 0xFF000000u);
    EXPECT_EQ(b.getPixel(20, 50), 0xFF000000u);
    // The picture: rows 304-319 drawn, the transparent column shows the backdrop, rows from 320 cut.
    EXPECT_EQ(count(b, {201, 304, 232, 320}, 0xFFFFFF00u), 31 * 16);
    EXPECT_EQ(count(b, {200, 304, 201, 320}, 0xFF000000u), 16);
    EXPECT_EQ(b.getPixel(210, 320), 0xFF8888FFu);  // the window's edge
    EXPECT_EQ(count(b, {200, 324, 232, 336}, 0xFF000000u), 32 * 12);
    // Dimmed white text is 0xA5A5A5 where the glyphs are solid; no pure white in that line.
    const Box dim{20, 80, 400, 112};
    EXPECT_GT(count(b, dim, 0xFFA5A5A5u), 30);
    EXPECT_EQ(count(b, dim, 0xFFFFFFFFu), 0);
    EXPECT_EQ(count(b, {420, 80, 440, 100}, 0xFFFFFFFFu), 400);
    // The squeezed line keeps inside its 80 logical pixels.
    ASSERT_GT(natural, 80);
    EXPECT_TRUE(squeezed == 80 || squeezed == 79) << squeezed;
    auto [lo, hi] = inkColumns(b, {0, 160, 480, 190}, 0xFF000000u);
    EXPECT_GE(lo, 20);
    EXPECT_LE(hi, 20 + 2 * 80);
    EXPECT_GT(hi, 20 + 2 * 70);
    // Text and fills beneath the band are drawn all the same.
    EXPECT_GT(count(b, {20, 400, 360, 440}, 0xFFFFFFFFu), 30);
    EXPECT_EQ(count(b, {380, 400, 420, 440}, 0xFF00FF00u), 1600);
    // Chinese lines: green ink on both halves.
    EXPECT_GT(count(b, {20, 200, 220, 236}, 0xFF00FF00u), 30);
    EXPECT_GT(count(b, {240, 200, 460, 236}, 0xFF00FF00u), 30);

    // The file holds exactly the screen.
    std::optional<plat::Bitmap> back2 = plat::env().image->load(path);
    ASSERT_TRUE(back2.has_value());
    ASSERT_EQ(back2->width(), 480);
    EXPECT_TRUE(std::equal(b.data(), b.data() + 480 * 480, back2->data()));
    Main::lang = 0;
}

}  // namespace
}  // namespace orv
