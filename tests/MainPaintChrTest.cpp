// Small pictures: the player character, monsters cut to a box, bestiary lines, areas, job magic, tiles.
#include <gtest/gtest.h>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "support/FrameDriver.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "support/RecordingText.h"
#include "support/SampleData.h"
#include "support/TableEdit.h"

namespace orv {
namespace {

using Strs = std::vector<std::string>;
// Draws small pictures through Main's paint functions and reads single pixels back to see which
// part of a source picture landed where. The sources come from coded(), whose colours tell the
// position of a pixel, so shows() can compare a box on the canvas with a rectangle of the source.
// The canvas is grey beforehand, which makes unpainted places visible. Text is checked through the
// recorder of the base fixture, and refused numbers through the host's traces.
constexpr uint32_t OP = 0xFF000000u;
constexpr uint32_t GREY = 0xFF404040u;

using test::coded;
constexpr uint32_t code(int x, int y) {
    return test::codeAt(x, y);
}

struct Pictures : test::SamplePaint {
    void SetUp() override {
        // The base class comes first, since it prepares the sample data and the canvas that is
        // painted grey here.
        SamplePaint::SetUp();
        g.setColor(0x404040);
        g.fillRect(0, 0, 240, 240);
    }
    // Whether the w x h box at (x, y) shows the picture's rectangle at (sx, sy).
    bool shows(int x, int y, int w, int h, int sx, int sy) const {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (px(x + i, y + j) != code(sx + i, sy + j)) return false;
        return true;
    }
    bool untouched() const {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 480; ++x)
                if (b.getPixel(x, y) != GREY) return false;
        return true;
    }
};

TEST_F(Pictures, CharacterIsTheStandingFrameFacingDown) {
    Main::setBitmapData(8, coded(288, 256));
    Main::setBitmapData(3, coded(288, 256));
    Main::paintChr(&g, 13, 50, 60);  // group 1 (sheet 8), index 5: block (72, 128)
    // A block is 3 frames wide and 4 high, each 24 x 32. The standing frame is the middle one of
    // the third row: 72 + 24 = 96 and 128 + 64 = 192.
    EXPECT_TRUE(shows(50, 60, 24, 32, 96, 192));
    EXPECT_EQ(px(49, 60), GREY);
    EXPECT_EQ(px(74, 60), GREY);
    Main::paintChr(&g, 2, 100, 100);  // group 0 (sheet 3), index 2: block (144, 0)
    EXPECT_TRUE(shows(100, 100, 24, 32, 168, 64));

    // Six groups of eight make 0 to 47 the valid kinds, so 48 is the first one past the end.
    // Refused kinds leave one trace each and paint nothing.
    for (int kind : {-1, 48, 200}) Main::paintChr(&g, kind, 0, 0);
    EXPECT_EQ(fd.host().traces,
              (Strs{"<Main#paintChr> no character: kind=-1", "<Main#paintChr> no character: kind=48",
                    "<Main#paintChr> no character: kind=200"}));
    EXPECT_EQ(px(0, 0), GREY);
}

TEST_F(Pictures, MonsterIsCutAroundItsShiftedCentre) {
    Main::initBmpEne(4);
    Main::putEneBmp(0, coded(96, 64));
    Main::putEneBmp(13, coded(96, 64));
    // Row 0 as [4, -6]: (28, 12) becomes (32, 6).
    Main::ENE_INF[0] = test::withCell(Main::ENE_INF[0], Main::IE_IMG_OFS, Cell::list({4, -6}));
    // The plain centre is (96 - 40) / 2 = 28 and (64 - 40) / 2 = 12, to which the row's offsets
    // are added. Colour -1 means no frame, so the picture fills the box to its edges.
    Main::paintMons(&g, 0, 10, 10, 40, 40, -1);
    EXPECT_TRUE(shows(10, 10, 40, 40, 32, 6));
    // Row 13's three entries [2, 0, -4]: the last two count.
    Main::paintMons(&g, 13, 100, 10, 40, 40, -1);
    EXPECT_TRUE(shows(100, 10, 40, 40, 28, 8));
    // No offsets: the plain centre; a frame in the colour given.
    Main::ENE_INF[0] = test::withCell(Main::ENE_INF[0], Main::IE_IMG_OFS, Cell());
    Main::paintMons(&g, 0, 10, 100, 40, 40, JGraphics::GREEN);
    // The frame covers the outermost pixel of the picture instead of shrinking it: one pixel
    // further in, the source is also one further, 28 + 1 and 12 + 1.
    EXPECT_TRUE(shows(11, 101, 38, 38, 29, 13));
    EXPECT_EQ(px(10, 100), OP | JGraphics::GREEN);
    EXPECT_EQ(px(10, 139), OP | JGraphics::GREEN);
}

TEST_F(Pictures, SmallPictureStaysCentredAndOffsetsAreIgnored) {
    Main::initBmpEne(2);
    Main::putEneBmp(0, coded(96, 64));
    Main::ENE_INF[0] = test::withCell(Main::ENE_INF[0], Main::IE_IMG_OFS, Cell::list({4, -6}));
    Main::paintMons(&g, 0, 100, 100, 120, 80, -1);  // offsets (-12, -8)
    // The box is larger than the picture, so the centring gives (96 - 120) / 2 = -12 and (64 - 80)
    // / 2 = -8, and the picture starts 12 right and 8 below the corner of the box. The four pixels
    // checked next lie just outside its sides.
    EXPECT_TRUE(shows(112, 108, 96, 64, 0, 0));
    EXPECT_EQ(px(111, 108), GREY);
    EXPECT_EQ(px(112, 107), GREY);
    EXPECT_EQ(px(208, 140), GREY);
    EXPECT_EQ(px(150, 172), GREY);
}

TEST_F(Pictures, WithoutARowOrACachedPictureTheFallbacksShow) {
    Main::initBmpEne(2);
    Main::putEneBmp(0, coded(96, 64));
    Main::setBitmapData(Main::NO_IMG_NONE, plat::Bitmap(40, 40, OP | 0x00FF00u));
    Main::paintMons(&g, 161, 10, 10, 40, 40, -1);  // job 161 has no enemy row: row 0's picture
    EXPECT_EQ(px(10, 10), code(28, 8));            // row 0's own offsets [0, -4]
    Main::paintMons(&g, 7, 100, 10, 40, 40, -1);   // group 7 is not cached
    EXPECT_EQ(px(100, 10), OP | 0x00FF00u);

    JGraphics h(240, 240);
    // Earlier paints may have left traces, and the count below is meant for the two refused jobs
    // alone.
    fd.host().traces.clear();
    // One below the first job and one above 161, which was still accepted. Not even the red frame
    // is drawn for them.
    for (int job : {-1, 162}) Main::paintMons(&h, job, 0, 0, 40, 40, JGraphics::RED);
    EXPECT_EQ(h.getBitmapData().getPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(fd.host().traces.size(), 2u);
}

TEST_F(Pictures, BestiaryLineByTheJobsBits) {
    const std::string q = Game::getString("hatena5"), mark = Game::getString("marksumi");
    struct Case {
        int ene, bits;
        bool starLeft, nmOk;
        Strs texts;
        uint32_t colNo, colName;
    };
    const Case cases[] = {
        {-1, 0, false, false, {"4:", q}, JGraphics::AQUA, JGraphics::AQUA},
        {5, 0, false, false, {"4:", q}, JGraphics::AQUA, JGraphics::AQUA},
        {5, 0, false, true, {"4:", Main::NM_JOB[5]}, JGraphics::AQUA, JGraphics::AQUA},
        {5, Main::IS_ENE_WIN, false, false, {"4:", Main::NM_JOB[5]}, JGraphics::GREEN, JGraphics::WHITE},
        {5,
         Main::IS_ENE_ENC | Main::IS_ENE_PAL,
         false,
         false,
         {"4:", Main::NM_JOB[5], mark},
         JGraphics::GREEN,
         JGraphics::WHITE},
    };
    for (const auto& c : cases) {
        JGraphics h(240, 240);
        h.setColor(0x404040);
        h.fillRect(0, 0, 240, 240);
        rec.text.drawn.clear();
        // Job -1 stands for no entry and must not be used as an index. The bits stay set in Main
        // for the calls that follow.
        if (c.ene >= 0) Main::isEncEne[static_cast<size_t>(c.ene)] = c.bits;
        // The line prints its number plus one, so 3 appears as "4:".
        Main::paintZukanNm(&h, 3, c.ene, 0, 0, 200, c.starLeft, c.nmOk);
        EXPECT_EQ(rec.text.texts(), c.texts) << c.ene << " " << c.bits;
        EXPECT_EQ(h.getBitmapData().getPixel(10, 2), OP | c.colNo);    // "4:" ends at 24
        EXPECT_EQ(h.getBitmapData().getPixel(54, 2), OP | c.colName);  // the name from 26
    }
    // The mark at the end of the line, or under the number.
    Main::paintZukanNm(&g, 3, 5, 0, 0, 200, true);
    // The mark depends on the bits the last case left on job 5. With starLeft it stands below the
    // number, and the right end of the line stays grey.
    EXPECT_EQ(px(20, 15), OP | JGraphics::WHITE);
    EXPECT_EQ(px(195, 1), GREY);
    Main::paintZukanNm(&g, 3, 5, 0, 100, 200);
    EXPECT_EQ(px(195, 101), OP | JGraphics::WHITE);
    EXPECT_EQ(px(20, 115), GREY);
}

TEST_F(Pictures, AreasAndJobMagic) {
    EXPECT_EQ(Main::getStrMonsArea(0),
              Game::getString("field") + ", " + Main::MAP_INF[2][Main::MI_NAME].str());
    // Numbers with nothing to report, negative or far too large ones included, give an empty
    // string and do not fail.
    EXPECT_EQ(Main::getStrMonsArea(160), "");
    EXPECT_EQ(Main::getStrMonsArea(-1), "");
    EXPECT_EQ(Main::getStrMonsArea(100000), "");
    // The magic wraps up to the right edge w: job 4 has four spells, job 2 none.
    EXPECT_EQ(Main::paintMonsMagic(&g, 4, 0, 50, 110), 50 + 28);
    // The result is the y below the text. Job 4 needs two lines of 14, and a job without spells
    // still takes up one.
    EXPECT_EQ(Main::paintMonsMagic(&g, 2, 0, 50, 110), 50 + 14);
    EXPECT_EQ(rec.text.drawn.front().text, Game::getString("magic"));
}

TEST_F(Pictures, TileOfASheet) {
    Main::setBitmapData(0, coded(256, 64));
    Main::paintMas0(&g, 20, 20, 0, 35);
    // The sheet is 256 wide, so a row holds 16 tiles of 16. Tile 35 is column 3 of row 2, which is
    // (48, 32).
    EXPECT_TRUE(shows(20, 20, 16, 16, 48, 32));
    EXPECT_EQ(px(36, 20), GREY);
}

}  // namespace
}  // namespace orv
