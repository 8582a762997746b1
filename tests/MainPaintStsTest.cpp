// Companion status blocks: head, stats, learned magic, elements and the equipment comparison strip.
#include <gtest/gtest.h>

#include <algorithm>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "scene/SceneMainMenu.h"
#include "support/FrameDriver.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "support/RecordingText.h"
#include "support/SampleData.h"

namespace orv {
namespace {

using Strs = std::vector<std::string>;
constexpr uint32_t OP = 0xFF000000u;

plat::Bitmap solid(int w, int h, uint32_t c) {
    return plat::Bitmap(w, h, OP | c);
}

struct Blocks : test::SamplePaint {
    void SetUp() override {
        SamplePaint::SetUp();
        for (int e = 0; e < 6; ++e) Main::setBitmapData(32 + e, solid(12, 12, 0x102030u + uint32_t(e)));
    }
    static std::string s(const char* key) { return Game::getString(key); }
};

TEST_F(Blocks, HeadShowsPlusOrStateLabelAndTheNextGoal) {
    struct Case {
        int lv, plus;
        bool down;
        std::vector<std::string> shown, hidden;
    };
    // The growth table of the fixture: level k + 1 needs 10 k k experience.
    const Case cases[] = {
        {10, 0, false, {s("joutai"), s("seijou"), "/ 1000", "LV", "10", "EXP"}, {s("lvmax")}},
        {99, 3, false, {"+3", s("seijou"), s("lvmax")}, {s("joutai"), "/ 0"}},
        {5, 0, true, {s("joutai"), s("sentoufunou"), "/ 250"}, {s("seijou")}},
    };
    for (const auto& c : cases) {
        rec.text.drawn.clear();
        Pal& p = test::joinPal(0, 4, c.lv, c.plus);
        if (c.down) p.setSick(0);
        Main::paintPalStsTop(&g, 0, 0, 240, 54, p);
        for (const auto& t : c.shown) EXPECT_TRUE(has(t)) << c.lv << " " << t;
        for (const auto& t : c.hidden) EXPECT_FALSE(has(t)) << c.lv << " " << t;
        EXPECT_TRUE(has(p.getName()));
        EXPECT_TRUE(has(p.getJobName()));
    }
    // A well companion's state in AQUA, after the width of the label: x = 52 + 50 + 2, line 3 at 31.
    JGraphics h(240, 240);
    Pal& p = test::joinPal(1, 4, 10, 7);
    Main::paintPalStsTop(&h, 0, 0, 240, 54, p);
    EXPECT_EQ(h.getBitmapData().getPixel(2 * 105, 2 * 32), OP | JGraphics::AQUA);
}

TEST_F(Blocks, StatsLeaveALineAfterTheRaisedStat) {
    Pal& p = test::joinPal(0, 4, 10);
    g.setColor(JGraphics::BLACK);
    g.fillRect(0, 0, 240, 240);
    Main::paintPalStsLeft(&g, 0, 0, 120, 112, p, 2);
    Strs labels;
    for (const auto& d : rec.text.drawn)
        if (std::find(Main::NM_STS.begin(), Main::NM_STS.end(), d.text) != Main::NM_STS.end())
            labels.push_back(d.text);
    EXPECT_EQ(labels, (Strs{"MHP", "MMP", "ATK", "DEF", "AGL", "MGC", "SPR"}));
    EXPECT_TRUE(has(std::to_string(p.getSts(6))));
    // ATK at 28, an empty line at 42, DEF at 56.
    EXPECT_EQ(px(1, 29), OP | JGraphics::WHITE);
    EXPECT_EQ(px(1, 43), OP | JGraphics::BLACK);
    EXPECT_EQ(px(1, 57), OP | JGraphics::WHITE);
}

TEST_F(Blocks, LearnedMagicPagedCompactAndAsAColumn) {
    Pal& p = test::joinPal(0, 4, 10);
    p.mgcs.fill(-1);
    for (int i = 0; i < 11; ++i) p.setMgc(i, 30 + i, 1);
    p.setMgc(11, 60, 50);  // learned only at a higher level: never listed
    auto names = [](int from, int n) {
        Strs out;
        for (int i = 0; i < n; ++i) out.push_back(Main::NM_MGC[static_cast<size_t>(30 + from + i)]);
        return out;
    };
    const std::string more = "\xE2\x80\xA6";

    Main::paintPalStsMagic(&g, 0, 0, 240, 74, p);  // not in the main menu: the compact list
    Strs want = names(0, 10);
    want.push_back(more);
    EXPECT_EQ(rec.text.texts(), want);

    rec.text.drawn.clear();
    SceneMainMenu::onTop = [] { return true; };
    Main::paintPalStsMagic(&g, 0, 0, 240, 74, p);  // page 0 of the menu, a later page marked
    want = names(0, 10);
    want.push_back(">");
    EXPECT_EQ(rec.text.texts(), want);

    rec.text.drawn.clear();
    p.forgetMgc(10);
    Main::paintPalStsMagicAzk(&g, 0, 0, 240, 74, p);  // exactly ten: no mark
    EXPECT_EQ(rec.text.texts(), names(0, 10));

    rec.text.drawn.clear();
    Main::paintMagicLeft(&g, 0, 0, 100, 8, p);
    want = names(0, 8);
    want.push_back(more);
    EXPECT_EQ(rec.text.texts(), want);
    EXPECT_EQ(Main::getLearnedMgcs(p).size(), 10u);
}

TEST_F(Blocks, ElementsTakeRoomOnlyWhenAboveZero) {
    Pal& p = test::joinPal(0, 4, 10);
    p.zokus = {0, 2, 0, 0, 0, 1, 0, 0};  // water 2, dark 1
    Main::paintZokus(&g, 10, 10, p);
    EXPECT_EQ(rec.text.texts(), (Strs{"2", "1"}));
    EXPECT_EQ(px(10, 10), OP | 0x102031u);
    EXPECT_EQ(px(28, 10), OP | 0x102035u);
    EXPECT_EQ(px(22, 11), OP | uint32_t(Main::COL_ZOKU[1]));
    EXPECT_EQ(px(52, 10), 0xFFFFFFFFu);
    // From the right: the last one ends at x, the order on screen still ascending.
    Main::paintZokusRight(&g, 200, 40, p);
    EXPECT_EQ(px(164, 40), OP | 0x102031u);
    EXPECT_EQ(px(188, 40), OP | 0x102035u);  // the wide test digits overlap the next icon
    EXPECT_EQ(px(163, 40), 0xFFFFFFFFu);
}

TEST_F(Blocks, ComparisonShowsTheDifferenceOrTheWornMark) {
    // Bonus sums: item 10 is 3, 11 and 12 are 7, 13 is 13.
    struct Case {
        int worn, item;
        std::string text;
        int col;
    };
    for (const auto& c : {Case{11, 13, "+6", JGraphics::GREEN}, Case{13, 11, "-6", JGraphics::RED},
                          Case{12, 11, "+-0", JGraphics::WHITE}, Case{11, 11, "E", JGraphics::WHITE},
                          Case{-1, 10, "+3", JGraphics::GREEN}}) {
        JGraphics h(240, 240);
        h.setColor(JGraphics::GRAY);
        h.fillRect(0, 0, 240, 240);
        rec.text.drawn.clear();
        Pal& p = test::joinPal(0, 4, 10);
        p.setItem(0, c.worn);
        Main::paintPalEquip(&h, c.item, p, 100, 100);
        EXPECT_EQ(rec.text.texts(), Strs{c.text}) << c.worn << " " << c.item;
        // Centred in 26: the text's box starts at 100 + (26 - width) / 2.
        const int x = 100 + std::max(0, 26 - 10 * static_cast<int>(c.text.size())) / 2;
        EXPECT_EQ(h.getBitmapData().getPixel(2 * x + 1, 201), OP | uint32_t(c.col)) << c.text;
        EXPECT_EQ(h.getBitmapData().getPixel(200, 228), OP | JGraphics::BLACK);  // the picture's frame
    }
}

TEST_F(Blocks, StripSpreadsAtMostSixThenOthers) {
    for (int i = 0; i < 8; ++i) test::joinPal(i, 4 + i, 10);
    Main::paintPalEquips(&g, 10, 100);
    for (int x : {2, 39, 76, 113, 150, 187}) {
        EXPECT_EQ(px(x, 114), OP | JGraphics::BLACK) << x;
        EXPECT_NE(px(x - 1, 120), OP | JGraphics::BLACK) << x;
    }
    EXPECT_TRUE(has(s("hoka")));
    EXPECT_EQ(px(225, 120), 0xFFFFFFFFu);

    // Three companions, one of whom may wear item 101 (lineage 3 is refused): the first of three places.
    test::loadPlayState();
    test::joinPal(0, 1, 10);
    test::joinPal(1, 4, 10);
    test::joinPal(2, 1, 10);
    JGraphics h(240, 240);
    rec.text.drawn.clear();
    Main::paintPalEquips(&h, 101, 100);
    EXPECT_EQ(h.getBitmapData().getPixel(2 * 23, 2 * 120), OP | JGraphics::BLACK);
    EXPECT_NE(h.getBitmapData().getPixel(2 * 102, 2 * 120), OP | JGraphics::BLACK);
    EXPECT_FALSE(has(s("hoka")));
    // No companion: nothing, and no division by zero.
    test::loadPlayState();
    Main::paintPalEquips(&h, 10, 100);
}

}  // namespace
}  // namespace orv
