// The text-entry panels and the player box on the sample tables, and the character grid's cells.
#include <gtest/gtest.h>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "scene/ThreadName.h"
#include "support/PaintFixture.h"
#include "task/MenuItem.h"

namespace orv {
namespace {

// The tests compare whole areas of pixels, so every character sheet is filled with a coded picture
// before painting. Looks and grid characters then leave visible marks on the canvas.
struct InputPanels : test::SamplePaint {
    void SetUp() override {
        SamplePaint::SetUp();
        for (int sheet : Main::CHR_SELECT) Main::setBitmapData(sheet, test::coded(288, 256));
    }
    // Compares g with another canvas over x0 to x1 and y0 to y1, the end values excluded. The
    // other bitmap is read at doubled coordinates, one sample per logical pixel. An empty area
    // counts as equal.
    bool sameRect(const JGraphics& o, int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (px(x, y) != o.getBitmapData().getPixel(2 * x, 2 * y)) return false;
        return true;
    }
};

TEST_F(InputPanels, EntryPanelsShowTheirTitleInstructionAndGuidance) {
    ThreadName::msg = "Name your pet";
    // This number goes into the nmca0 text; the check against 10 below shows that it is not fixed.
    Main::noItmPaint = 7;
    Main::paintSprite(&g, 0, 0, 240, 240, 12000);
    for (const std::string& t :
         {std::string("Name your pet"), Game::getString("putenter"), Game::getString("nmca0", {7}),
          Game::getString("nmca1"), Game::getString("nmca2"), Game::getString("nmca3")})
        EXPECT_TRUE(has(t)) << t;
    EXPECT_FALSE(has(Game::getString("nmca0", {10})));

    struct Case {
        int cd;
        std::vector<std::string> keys;
    };
    for (const Case& c : {Case{12010, {"putpw", "putenter", "pwca0", "pwca1"}},
                          Case{12012, {"pw", "putenter2", "pwca2", "pwca3", "pwca4"}}}) {
        // "putenter" also belongs to the 12000 panel, so a leftover text could hide its absence
        // here.
        rec.text.drawn.clear();
        Main::paintSprite(&g, 0, 0, 240, 160, c.cd);
        for (const std::string& k : c.keys) EXPECT_TRUE(has(Game::getString(k))) << c.cd << " " << k;
    }
}

TEST_F(InputPanels, PlayerBoxShowsThePictureOnlyForAChosenLook) {
    Main::playerNm = "Kai";
    // -1 means that no look is chosen.
    Main::playerChr = -1;
    Main::paintSprite(&g, 0, 76, 240, 56, 12100);
    EXPECT_TRUE(has(Game::getString("nmsjk")));
    EXPECT_TRUE(has("Kai"));
    JGraphics none(240, 240);
    // Keeps the box as painted without a look, to compare with the next paint.
    none.getBitmapData() = g.getBitmapData();
    // With a look, its standing picture sits at the left of the box.
    Main::playerChr = 9;
    Main::paintSprite(&g, 0, 76, 240, 56, 12100);
    // Only the left 60 pixels over the box's height of 56 are compared, where the picture belongs.
    EXPECT_FALSE(sameRect(none, 0, 76, 60, 132));
    JGraphics chr(240, 240);
    chr.getBitmapData() = g.getBitmapData();
    Main::playerChr = 10;
    Main::paintSprite(&g, 0, 76, 240, 56, 12100);
    // Look 10 must differ from look 9, so the picture follows playerChr.
    EXPECT_FALSE(sameRect(chr, 0, 76, 60, 132));
    // An empty name still gets its label.
    rec.text.drawn.clear();
    Main::playerNm.clear();
    Main::paintSprite(&g, 0, 76, 240, 56, 12100);
    EXPECT_TRUE(has(Game::getString("nmsjk")));
}

TEST_F(InputPanels, GridCellDrawsItsCharacterCentred) {
    MenuItem itm;
    for (int kind : {0, 9, 47}) {
        itm.setCd(kind);
        // ref holds the expected cell, painted directly; black stays empty as a counter-check.
        JGraphics ref(240, 240), black(240, 240);
        for (JGraphics* p : {&ref, &black}) {
            p->setColor(JGraphics::BLACK);
            p->fillRect(0, 0, 240, 240);
        }
        // A 30 x 40 cell at (60, 50): the 24 x 32 picture starts 3 and 4 pixels in.
        Main::paintChr(&ref, kind, 63, 54);
        // The ground must match that of ref, since the whole canvas is compared. That also catches
        // anything drawn outside the cell.
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
        Main::paintMenu1(&g, 12100, 60, 50, 30, 40, 0, 0, 0, &itm);
        EXPECT_TRUE(sameRect(ref, 0, 0, 240, 240)) << kind;
        // Had neither call drawn anything, the check above would still pass; this one would not.
        EXPECT_FALSE(sameRect(black, 63, 54, 63 + Main::WCHR, 54 + Main::HCHR)) << kind;
    }
}

}  // namespace
}  // namespace orv
