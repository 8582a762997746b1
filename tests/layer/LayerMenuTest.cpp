// The menu window: cell and bar geometry, the partial repaints, the three looks, the text cells,
// and PNGs of the looks drawn through the real frame.
#include "layer/LayerMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Bamen.h"
#include "JGraphics.h"
#include "Main.h"
#include "layer/LayerMenuText.h"
#include "support/FrameDriver.h"
#include "support/SysPicture.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int CD = 88;
constexpr int DOWN = 3;

struct Windows : ::testing::Test {
    test::FrameDriver fd;
    LayerMenu win;
    TaskMenuNormal* m = nullptr;
    std::vector<int> cells;    // items painted in the last frame
    std::vector<double> dims;  // the port's dimming while each was painted

    void SetUp() override {
        test::installSysPicture();  // the window skin the windows are drawn from
        Main::menuPainters[CD] = [this](JGraphics* g, int cd, int, int, int, int, int, int, int pos,
                                        MenuItem* itm) {
            EXPECT_EQ(cd, CD);
            EXPECT_EQ(itm->getNo(), pos);
            cells.push_back(pos);
            dims.push_back(g->getParCol());
        };
    }
    void TearDown() override {
        if (m) m->release();
    }
    void make(LayerMenu& l, int n) {
        m = TaskMenuNormal::getMember();
        m->init();
        m->setLayer(&l);
        for (int i = 0; i < n; ++i) m->addItem(i);
    }
    void list(int n, int page, int h = 108) {
        make(win, n);
        m->setPageRow(page);
        m->startView(10, 10, 120, h);
        win.setYohaku(4, 4);
    }
    void frame() {
        cells.clear();
        dims.clear();
        fd.frame();
    }
    // The press frame's cells stay in cells; the release frame paints none of its own.
    void tap(int k) {
        fd.key(k, true);
        frame();
        fd.key(k, false);
        fd.frame();
    }
    uint32_t px(int x, int y) {
        return fd.game().getGrp()->getBitmapData().getPixel(2 * x, 2 * y) & 0xFFFFFFu;
    }
};

TEST_F(Windows, ABarOnlyWhenTheListIsLongerThanItsPage) {
    list(4, 4);
    EXPECT_FALSE(win.isScrTate());
    EXPECT_EQ(win.getWInner(), 112);
    EXPECT_EQ(win.getHCur() * 4, win.getHInner());
    EXPECT_EQ(win.getWCur(), 112);
    m->release();
    list(5, 4);
    EXPECT_TRUE(win.isScrTate());
    EXPECT_EQ(win.getWInner(), 108);
    EXPECT_EQ(win.getWCur(), 108);
    EXPECT_EQ(win.getScrTate()[0], 10 + 120 - 4 - 4);
}

TEST_F(Windows, ThumbLengthAndPlace) {
    list(20, 5);
    EXPECT_EQ(win.getScrTate(), (std::array<int, 4>{122, 14, 100, 25}));
    EXPECT_EQ(win.getThumbTate(), 0);
    m->setPos(19);
    ASSERT_EQ(m->getNowTop(), 15);
    EXPECT_EQ(win.getThumbTate(), 75);
    m->setPos(0);
    m->setPos(11);
    ASSERT_EQ(m->getNowTop(), 7);
    EXPECT_EQ(win.getThumbTate(), 35);
}

TEST_F(Windows, HorizontalBarOfAWideGrid) {
    make(win, 12);
    m->setSuuColum(6);
    m->setPageCR(3, 2);
    m->startView(130, 10, 100, 60);
    win.setYohaku(4, 4);
    EXPECT_FALSE(win.isScrTate());
    ASSERT_TRUE(win.isScrYoko());
    EXPECT_EQ(win.getHInner(), 48);
    EXPECT_EQ(win.getWCur(), 30);
    EXPECT_EQ(win.getScrYoko(), (std::array<int, 4>{134, 62, 92, 46}));
    m->setPos(4);
    EXPECT_EQ(m->getNowLeft(), 2);
    EXPECT_EQ(win.getThumbYoko(), 30);
    m->setPos(5);
    EXPECT_EQ(m->getNowLeft(), 3);
    EXPECT_EQ(win.getThumbYoko(), 92 - 46 - 1);
}

TEST_F(Windows, GivenCellHeight) {
    list(20, 5);
    win.setYohaku2(4, 4, 18);
    EXPECT_EQ(win.getHCur(), 18);
    EXPECT_EQ(win.getHInner(), 90);
    EXPECT_EQ(win.getHeight(), 108);
    EXPECT_EQ(win.getScrTate(), (std::array<int, 4>{122, 14, 90, 22}));
    m->release();
    list(3, 5);
    win.setYohaku2(4, 4, 18);
    EXPECT_EQ(win.getHInner(), 54);
    m->release();
    // A horizontal bar sits under the rows given, not at the window's bottom.
    make(win, 12);
    m->setSuuColum(6);
    m->setPageCR(3, 2);
    m->startView(130, 10, 100, 60);
    win.setYohaku2(4, 4, 18);
    EXPECT_EQ(win.getHInner(), 32);
    EXPECT_EQ(win.getScrYoko()[1], 10 + 36 - 4 - 4);
}

TEST_F(Windows, MovesRepaintTwoCellsScrollsThePageAndTheFrameItself) {
    list(20, 5);
    m->startCd(CD);
    Bamen::setPause(true);
    // The first paint after the start is a full one even when a move comes first.
    fd.key(DOWN, true);
    frame();
    EXPECT_EQ(m->getPos(), 1);
    EXPECT_EQ(cells, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(win.isFirstPaint());
    fd.key(DOWN, false);
    for (int f = 0; f < 8; ++f) {
        frame();
        EXPECT_TRUE(cells.empty()) << f;  // only the frame's colour changes
    }
    tap(DOWN);
    EXPECT_EQ(cells, (std::vector<int>{1, 2}));
    tap(DOWN);
    tap(DOWN);
    ASSERT_EQ(m->getPos(), 4);
    tap(DOWN);  // scrolls: the rows part again
    EXPECT_EQ(m->getNowTop(), 1);
    EXPECT_EQ(cells, (std::vector<int>{1, 2, 3, 4, 5}));
    frame();
    EXPECT_TRUE(cells.empty());
    win.repaint();
    frame();
    EXPECT_EQ(cells.size(), 5u);
}

TEST_F(Windows, TheThreeLooks) {
    list(20, 5);
    const int cellX = 14 + 10, cellY = 14 + 10;  // inside the focused cell, clear of the frame
    const int thumbX = 123, thumbY = 20;
    m->startCd(CD);
    frame();
    ASSERT_NE(win.getWaku(), nullptr);
    EXPECT_EQ(std::set<double>(dims.begin(), dims.end()), std::set<double>{1.0});
    EXPECT_EQ(px(cellX, cellY), 0x000088u);
    EXPECT_EQ(px(thumbX, thumbY), 0xFFFF00u);
    EXPECT_EQ(px(122, 60), 0x000000u);  // the bar's outline
    EXPECT_NE(px(thumbX, 14 + 30), 0xFFFF00u);
    // The frame sits 1 px inside the focused cell and cycles grey to white.
    std::set<uint32_t> seen;
    for (int f = 0; f < 8; ++f) {
        frame();
        seen.insert(px(15, 15));
    }
    EXPECT_EQ(seen, (std::set<uint32_t>{0x999999, 0xBBBBBB, 0xDDDDDD, 0xFFFFFF}));

    m->pause(0);
    frame();
    EXPECT_EQ(win.getWaku(), nullptr);
    EXPECT_EQ(std::set<double>(dims.begin(), dims.end()), std::set<double>{0.65});
    EXPECT_EQ(px(cellX, cellY), 0x000088u);
    EXPECT_EQ(px(15, 15), 0x000088u);  // no frame
    EXPECT_EQ(px(thumbX, thumbY), 0xCC8800u);

    m->pause(1);
    frame();
    EXPECT_NE(px(cellX, cellY), 0x000088u);
    EXPECT_EQ(px(thumbX, thumbY), 0xCC8800u);
}

TEST_F(Windows, BackKindsColourTheFocusedCell) {
    list(3, 3);
    for (int kind : {6, 0, 4, 5, -1}) {  // 6 first: it paints no background of its own
        win.setBack(kind);
        m->startCd(CD);
        frame();
        const uint32_t c = px(30, 24);
        if (kind >= 0 && kind < 6)
            EXPECT_EQ(c, static_cast<uint32_t>(LayerMenu::COL_BACK[kind])) << kind;
        else
            EXPECT_EQ(std::count(LayerMenu::COL_BACK.begin(), LayerMenu::COL_BACK.end(), static_cast<int>(c)),
                      0)
                << kind;
    }
}

TEST_F(Windows, TouchInnerAreaLeavesTheBarOut) {
    list(20, 5);
    EXPECT_TRUE(win.getPosTouchInner(14, 14));
    EXPECT_TRUE(win.getPosTouchInner(117, 113));
    EXPECT_FALSE(win.getPosTouchInner(118, 50));
    EXPECT_FALSE(win.getPosTouchInner(13, 50));
    EXPECT_FALSE(win.getPosTouchInner(50, 114));
    // Within one cell height above the cells: scroll up; below: scroll down.
    EXPECT_EQ(win.getPosTouch(50, 13), -2);
    EXPECT_EQ(win.getPosTouch(50, -10), -1);  // a row above the page would lie here, but none exists
    EXPECT_EQ(win.getPosTouch(50, 114), -3);
    EXPECT_EQ(win.getPosTouch(50, 134), -3);
    EXPECT_EQ(win.getPosTouch(50, 135), 6);  // item 6 lies there off the page
    m->setPos(19);
    EXPECT_EQ(win.getPosTouch(50, -10), 13);  // two rows above the page
}

// ---- Text cells ------------------------------------------------------------------------------

struct TextWindows : Windows {
    LayerMenuText txt{2};
    void SetUp() override {
        Windows::SetUp();
        // A skin of one colour, so that text is the only ink.
        Main::setBitmapData(Main::NO_IMG_SYS, plat::Bitmap(136, 96, 0xFF203050u));
        Main::initWinBmp();
        ASSERT_TRUE(test::installText());
    }
    // Columns of ink (anything but the cell fill) in logical rows y0..y1 between x0 and x1.
    std::pair<int, int> ink(int x0, int x1, int y0, int y1, uint32_t bg) {
        int lo = x1, hi = x0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (px(x, y) != bg) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x + 1);
                }
        return {lo, hi};
    }
};

TEST_F(TextWindows, TextsComeAfterTheViewAndMayOutgrowTheirRoom) {
    make(txt, 3);
    txt.addMoji("lost");
    m->setPageRow(3);
    m->startView(10, 10, 80, 64);
    EXPECT_EQ(txt.getSuuMoji(), 0);
    txt.setYohaku(4, 4);
    txt.addMojis({"Yes", "No", "A text far too wide for its cell"});
    txt.setMoji(7, "ignored");
    txt.setCol(1, JGraphics::RED);
    EXPECT_EQ(txt.getSuuMoji(), 3);
    EXPECT_EQ(txt.getMoji(2), "A text far too wide for its cell");
    m->startCd(CD);
    frame();
    // inner (14, 14) 72 x 56, cells 18 high; item 0 is the focused, filled cell.
    const uint32_t back = px(14, 60);  // an unfocused cell's background
    auto [lo, hi] = ink(14, 86, 14 + 36 + 3, 14 + 54 - 3, back);
    EXPECT_GE(lo, 14 + Main::W_MOJI);
    EXPECT_LE(hi, 14 + 72 - 4);
    EXPECT_GT(hi, 14 + 72 - 12);  // squeezed to the cell, not cut short
    bool red = false;
    for (int x = 14; x < 60; ++x)
        for (int y = 32; y < 48; ++y) red |= (px(x, y) & 0xFF0000) == 0xFF0000 && (px(x, y) & 0xFFFF) == 0;
    EXPECT_TRUE(red);
}

TEST_F(TextWindows, RightAndCentredTexts) {
    make(txt, 2);
    m->setPageRow(2);
    m->startView(10, 10, 100, 44);
    txt.setYohaku(4, 4);
    txt.addMojis({"Ok", "Ok"});
    frame();
    const uint32_t back = px(15, 15);
    const int left = ink(14, 106, 16, 30, back).first;
    txt.setAlign(1);
    txt.repaint();
    frame();
    const auto right = ink(14, 106, 16, 30, back);
    txt.setAlign(2);
    txt.repaint();
    frame();
    const auto centre = ink(14, 106, 16, 30, back);
    EXPECT_LT(left, 20);
    EXPECT_GT(right.first, 70);
    EXPECT_LE(right.second, 14 + 92 - 6);
    EXPECT_GT(right.second, 14 + 92 - 10);
    // Centred on the cell less its margins: 14 + 43.
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 57, 2);
}

// ---- Pictures of the looks -------------------------------------------------------------------

TEST_F(TextWindows, PicturesOfTheLooks) {
    LayerMenuText wide{12};
    make(txt, 20);
    TaskMenuNormal* a = m;
    a->setPageRow(5);
    a->startView(8, 8, 110, 100);
    txt.setYohaku(4, 4);
    for (int i = 0; i < 20; ++i) txt.addMoji("Item " + std::to_string(i + 1));
    txt.setCol(3, JGraphics::GREEN);
    a->setPos(6);

    TaskMenuNormal* b = TaskMenuNormal::getMember();
    b->init();
    b->setLayer(&wide);
    for (int i = 0; i < 12; ++i) b->addItem(i);
    b->setSuuColum(6);
    b->setPageCR(3, 2);
    b->startView(124, 8, 110, 56);
    wide.setYohaku(4, 4);
    for (int i = 0; i < 12; ++i) wide.addMoji(std::string(1, static_cast<char>('A' + i)));
    wide.setAlign(2);
    b->setPos(4);

    a->startCd(CD);
    b->startCd(CD);
    frame();
    const plat::Bitmap& bmp = fd.game().getGrp()->getBitmapData();
    EXPECT_FALSE(test::writePng(bmp, "menu_normal.png").empty());
    a->pause(0);
    b->pause(0);
    frame();
    EXPECT_FALSE(test::writePng(bmp, "menu_rest.png").empty());
    a->pause(1);
    b->pause(1);
    frame();
    EXPECT_FALSE(test::writePng(bmp, "menu_list.png").empty());
    b->release();
}

}  // namespace
}  // namespace orv
