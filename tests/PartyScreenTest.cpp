// The status blocks and pictures through the real frame: a test layer draws a full-screen window,
// a companion's page and the comparison strip of a party of eight on the sample tables and art.
#include <gtest/gtest.h>

#include <memory>

#include "Env.h"
#include "Game.h"
#include "ImageCodec.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "support/FrameDriver.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TableEdit.h"
#include "support/TestLayer.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

using test::TestLayer;
constexpr uint32_t OP = 0xFF000000u;
constexpr int WEAPON_FOR_ALL = 10;

using test::coded;

struct PartyScreen : ::testing::Test {
    std::unique_ptr<test::FrameDriver> fd;
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        fd = std::make_unique<test::FrameDriver>();
        Main::lang = 1;
        test::loadPlayState();
        Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
        for (int slot : {8, 15, 29, 32, 33, 34, 35, 36, 37}) {
            const auto bytes = test::readBytes(test::sampleAssetRoot() / "img" / Main::FNM_IMGS[slot]);
            auto pic = plat::env().image->decode(bytes);
            ASSERT_TRUE(pic) << Main::FNM_IMGS[slot];
            Main::setBitmapData(slot, *pic);
        }
    }
    void TearDown() override {
        Main::clearData();
        Game::xmlStrings.reset();
        Main::lang = 0;
    }
    const plat::Bitmap& screen() { return fd->game().getGrp()->getBitmapData(); }
    uint32_t px(int x, int y) { return screen().getPixel(2 * x, 2 * y); }
    // Pixels of the w x h logical box at (x, y) that differ from the skin at the same place.
    int offSkin(int x, int y, int w, int h) {
        int diff = 0;
        for (int j = 2 * y; j < 2 * (y + h); ++j)
            for (int i = 2 * x; i < 2 * (x + w); ++i)
                diff += screen().getPixel(i, j) != Main::bmpWin->getPixel(i, j);
        return diff;
    }
    // Eight companions: levels up to 99, slot 2 knocked out, the weapon worn by slots 0 and 1.
    void party(int n) {
        const int lvs[] = {99, 1, 10, 25, 50, 75, 90, 98};
        for (int i = 0; i < n; ++i) {
            Pal& p = test::joinPal(i, 4 + i, lvs[i], i == 0 ? 3 : 0);
            p.flgBtl = i < 4;
            p.setHpMp(0, p.getSts(0));
            p.setHpMp(1, p.getSts(1) / 2);
        }
        if (n > 2) Main::getPal(2)->setSick(0);
        Main::getPal(0)->setItem(0, WEAPON_FOR_ALL);
        if (n > 1) Main::getPal(1)->setItem(0, WEAPON_FOR_ALL);
    }
};

TEST_F(PartyScreen, StatusPageAndStripOfEight) {
    ASSERT_NE(Main::bmpWin, nullptr);
    party(8);
    const Pal& pal = *Main::getPal(0);
    TestLayer page([&](JGraphics* g, int, int, TestLayer&) {
        Main::paintWin(g, 0, 0, 240, 240);
        Main::paintPalStsTop(g, 4, 4, 232, 54, pal);
        Main::paintPalStsLeft(g, 4, 60, 100, 98, pal);
        Main::paintPalStsHpMp(g, 108, 60, 128, 28, pal);
        Main::paintPalStsEquip(g, 108, 90, 128, 70, pal);
        Main::paintPalEquips(g, WEAPON_FOR_ALL, 170);
    });
    page.init(0, 0, 240, 240);
    page.start();
    fd->frame();
    test::writePng(screen(), "party_screen.png");

    // The frame's corners are the skin's.
    for (auto [x, y] : {std::pair{0, 0}, {236, 0}, {0, 236}, {236, 236}}) EXPECT_EQ(offSkin(x, y, 4, 4), 0);
    EXPECT_EQ(offSkin(4, 220, 232, 16), 0);      // nothing drawn below the strip
    EXPECT_EQ(px(4, 4), OP | JGraphics::GREEN);  // a battle member's picture frame
    // The HP gauge: "HP" and "999" keep 36 of the block's 128 pixels, so the gauge is 90 wide: an
    // AQUA outline at 144 and the full GREEN bar inside.
    EXPECT_EQ(px(144, 61), OP | JGraphics::AQUA);
    EXPECT_EQ(px(146, 63), OP | JGraphics::GREEN);
    EXPECT_EQ(px(231, 63), OP | JGraphics::GREEN);
    EXPECT_EQ(px(188, 77), OP | JGraphics::GREEN);  // MP at half: 43 of 86
    EXPECT_NE(px(189, 77), OP | JGraphics::GREEN);
    // Six comparisons 32 + 1 apart from 0: the "and more" mark after them keeps 32 pixels at the
    // right.
    for (int x : {0, 33, 66, 99, 132, 165}) {
        EXPECT_EQ(px(x, 190), OP | JGraphics::BLACK) << x;
        if (x > 0) {
            EXPECT_EQ(screen().getPixel(2 * x - 1, 380), Main::bmpWin->getPixel(2 * x - 1, 380)) << x;
        }
    }

    // One 60 x 14 cell restored over the stats: the skin again, with no seam.
    TestLayer cell([](JGraphics* g, int x, int y, TestLayer& s) {
        Main::paintWinBack(g, x, y, s.getWidth(), s.getHeight());
    });
    cell.init(40, 74, 60, 14);
    ASSERT_GT(offSkin(40, 74, 60, 14), 0);  // the stat values lie there
    cell.start();
    fd->frame();
    EXPECT_EQ(offSkin(40, 74, 60, 14), 0);
}

TEST_F(PartyScreen, CharacterMonsterAndAStripOfThree) {
    ASSERT_NE(Main::bmpWin, nullptr);
    // Three companions; only job 4 may wear item 101 (job 1's lineage 3 is refused).
    test::joinPal(0, 4, 30);
    test::joinPal(1, 1, 30);
    test::joinPal(2, 1, 30);
    // A 96 x 64 picture for job 0's group, the row's offsets [4, -6].
    Main::putEneBmp(Main::ENE_INF[0][Main::IE_IMG], coded(96, 64));
    Main::ENE_INF[0] = test::withCell(Main::ENE_INF[0], Main::IE_IMG_OFS, Cell::list({4, -6}));
    TestLayer page([](JGraphics* g, int, int, TestLayer&) {
        Main::paintWin(g, 0, 0, 240, 240);
        Main::paintChr(g, 13, 20, 20);
        Main::paintMons(g, 0, 100, 20, 40, 40, -1);
        Main::paintPalEquips(g, 101, 150);
    });
    page.init(0, 0, 240, 240);
    page.start();
    fd->frame();
    test::writePng(screen(), "party_pictures.png");

    // The character is sheet 8's cell at (96, 192): opaque pixels as they are, clear ones show the skin.
    const plat::Bitmap* sheet = Main::getBitmapData(8);
    int opaque = 0, bad = 0;
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 48; ++i) {
            const uint32_t s = sheet->getPixel(192 + i, 384 + j), got = screen().getPixel(40 + i, 40 + j);
            if (s >> 24 == 0xFF) {
                ++opaque;
                bad += got != s;
            } else if (s >> 24 == 0) {
                bad += got != Main::bmpWin->getPixel(40 + i, 40 + j);
            }
        }
    EXPECT_GT(opaque, 100);
    EXPECT_EQ(bad, 0);
    // The monster box is the picture's rectangle at (32, 6).
    bad = 0;
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i) bad += px(100 + i, 20 + j) != test::codeAt(32 + i, 6 + j);
    EXPECT_EQ(bad, 0);
    // Three companions, one may wear it: its frame at the first of three places, 23.
    EXPECT_EQ(px(23, 170), OP | JGraphics::BLACK);
    EXPECT_EQ(screen().getPixel(45, 340), Main::bmpWin->getPixel(45, 340));
    EXPECT_EQ(offSkin(100, 150, 140, 60), 0);
}

}  // namespace
}  // namespace orv
