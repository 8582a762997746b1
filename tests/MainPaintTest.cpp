// Drawing helpers: frames, texts fitted into a width, gauges, item icons and rows, record lines.
#include <gtest/gtest.h>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "U16.h"
#include "support/FrameDriver.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "support/RecordingText.h"
#include "support/SampleData.h"
#include "support/SysPicture.h"

namespace orv {
namespace {

using Strs = std::vector<std::string>;
constexpr uint32_t OP = 0xFF000000u;

using test::coded;

struct Paint : ::testing::Test {
    test::RecordingTextScope rec;
    JGraphics g{240, 240};
    const plat::Bitmap& b = g.getBitmapData();
    void SetUp() override { Main::lang = 1; }
    void TearDown() override { Main::lang = 0; }
    // Logical pixel (x, y).
    uint32_t px(int x, int y) const { return b.getPixel(2 * x, 2 * y); }
    Strs drawn() const { return rec.text.texts(); }
};

// Whether t is a prefix of s that ends on a character boundary.
bool wholePrefix(const std::string& s, const std::string& t) {
    return s.compare(0, t.size(), t) == 0 &&
           (t.size() == s.size() || (static_cast<unsigned char>(s[t.size()]) & 0xC0) != 0x80);
}

TEST_F(Paint, LimitKeepsTheLongestFittingPrefixOfWholeCharacters) {
    struct Case {
        std::string s;
        int w;
        std::string want;
    };
    const Case cases[] = {
        {"abcdef", 60, "abcdef"},  // fits unchanged
        {"abcdef", 35, "abc"},
        {"abcdef", 9, ""},  // not even the first character
        {"", 0, ""},
        {"日本語テキスト", 25, "日本"},
        {"e\xCC\x81"
         "e\xCC\x81",
         25, "e\xCC\x81"},  // combining marks count as characters
        {"a\xF0\x9F\x98\x80"
         "b",
         15, "a"},  // the emoji goes whole
        {"a\xF0\x9F\x98\x80"
         "b",
         20, "a\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        const std::string got = Main::getLimitW(&g, c.s, c.w);
        EXPECT_EQ(got, c.want) << c.s << " " << c.w;
        EXPECT_TRUE(wholePrefix(c.s, got)) << c.s;
    }
    EXPECT_TRUE(drawn().empty());
}

TEST_F(Paint, StringShrinksUntilItFitsAndPutsTheSizeBack) {
    Main::paintStringW(&g, "abc", 30, 0, 0);          // fits at 12
    Main::paintStringW(&g, "abcdefghij", 60, 0, 20);  // 58 px at size 7, 66 at 8
    g.drawString("after", 0, 40);
    Main::paintStringW(&g, "zero", 0, 0, 60);  // nothing can fit: nothing drawn
    g.drawString("again", 0, 80);
    ASSERT_EQ(rec.text.drawn.size(), 4u);
    EXPECT_EQ(rec.text.drawn[0].px, 24);
    EXPECT_EQ(rec.text.drawn[1].text, "abcdefghij");
    EXPECT_EQ(rec.text.drawn[1].px, 14);
    EXPECT_EQ(rec.text.drawn[2].px, 24);
    EXPECT_EQ(rec.text.drawn[3].text, "again");
    EXPECT_EQ(rec.text.drawn[3].px, 24);
}

TEST_F(Paint, TextWrapsAtSpacesElseBetweenCharactersIntoTwoLines) {
    struct Case {
        std::string s;
        int w;
        Strs lines;
        int ret;
    };
    const Case cases[] = {
        {"hi", 50, {"hi"}, 1},
        {"", 50, {}, 1},  // nothing visible
        {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}, 2},
        {"aa bb cc dd ee", 50, {"aa bb", "cc dd"}, 2},  // a third line is dropped
        {"abcdefghijkl", 50, {"abcde", "fghij"}, 2},
        {"abcdefgh ij", 50, {"abcde", "fgh"}, 2},         // a first word wider than the width
        {"\xE3\x80\x80 ab \xE3\x80\x80", 50, {"ab"}, 1},  // ASCII and ideographic spaces trimmed
        {"日本語テキスト", 35, {"日本語", "テキス"}, 2},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         25,
         {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
         2},
        {"abc", 0, {}, 2},  // nothing fits: ends after two empty lines
        {"abc", -5, {}, 2},
        {"     ", 50, {}, 1},
        {"     ", -1, {}, 2},
        // A line feed ends a line that fits; what follows wraps on the next.
        {"ab\ncd", 50, {"ab", "cd"}, 2},
        {"abcdefg\nhi", 50, {"abcde", "fg"}, 2},
        {"a\n\nb c", 50, {"a"}, 2},  // two line feeds: an empty second line
        {"ab\n", 50, {"ab"}, 1},
    };
    for (const auto& c : cases) {
        rec.text.drawn.clear();
        EXPECT_EQ(Main::paintTextCR(&g, 0, 0, c.w, 14, c.s), c.ret) << c.s;
        EXPECT_EQ(drawn(), c.lines) << c.s << " " << c.w;
    }
    // The second line goes ny lower.
    g.setColor(JGraphics::RED);
    Main::paintTextCR(&g, 100, 100, 30, 20, "abc def");
    EXPECT_EQ(px(100, 100), OP | JGraphics::RED);
    EXPECT_EQ(px(100, 120), OP | JGraphics::RED);
    EXPECT_EQ(px(100, 140), 0xFFFFFFFFu);
}

TEST_F(Paint, GaugesAreTruncatedClampedAndFramed) {
    struct Case {
        int hp, mhp, len;
    };
    // Bars from x 10, 40 wide: length hp x 40 / mhp.
    for (auto [hp, mhp, len] :
         {Case{5, 10, 20}, Case{1, 3, 13}, Case{10, 10, 40}, Case{0, 10, 0}, Case{7, 0, 0}, Case{50, 10, 40},
          Case{-3, 10, 0}, Case{2000000000, 2100000000, 38}}) {
        JGraphics h(240, 240);
        h.setColor(JGraphics::GREEN);
        Main::paintZan(&h, hp, mhp, 10, 10, 40, 4);
        const plat::Bitmap& hb = h.getBitmapData();
        int filled = 0;
        for (int x = 0; x < 60; ++x) filled += hb.getPixel(2 * x, 22) == (OP | JGraphics::GREEN);
        EXPECT_EQ(filled, len) << hp << "/" << mhp;
        if (len) {
            EXPECT_EQ(hb.getPixel(20, 22), OP | JGraphics::GREEN);
        }
    }
    // Outline at the box's edge, a one-pixel gap, and a full bar filling the inner width exactly.
    Main::paintZanWaku(&g, 30, 30, 10, 50, 100, 10, JGraphics::GREEN, JGraphics::AQUA);
    EXPECT_EQ(px(10, 50), OP | JGraphics::AQUA);
    EXPECT_EQ(px(109, 54), OP | JGraphics::AQUA);
    EXPECT_EQ(px(11, 54), 0xFFFFFFFFu);
    EXPECT_EQ(px(12, 54), OP | JGraphics::GREEN);
    EXPECT_EQ(px(107, 57), OP | JGraphics::GREEN);
    EXPECT_EQ(px(108, 54), 0xFFFFFFFFu);
}

TEST_F(Paint, RecordLinesWriteDashesForNoRecord) {
    Main::paintReki2(&g, 0, 0, -1, "kai", 60);
    Main::paintReki1(&g, 0, 20, "Wins", 12, "%", 40);
    EXPECT_EQ(drawn(), (Strs{"---", "kai", "Wins", "12", "%"}));
    // The value ends at the width; the unit follows it.
    rec.text.drawn.clear();
    g.setColor(JGraphics::RED);
    Main::paintReki2(&g, 0, 100, 7, "", 60);
    EXPECT_EQ(px(59, 100), OP | JGraphics::RED);
    EXPECT_EQ(px(49, 100), 0xFFFFFFFFu);
}

// Items need the sample tables, the icon strip and the string table.
struct PaintItems : test::SamplePaint {
    void SetUp() override {
        SamplePaint::SetUp();
        Main::setBitmapData(15, coded(12, 72));
    }
    Strs drawn() const { return rec.text.texts(); }
};

TEST_F(PaintItems, FrameAloneLeavesTheInsideAndPaintWinIsAStandardWindow) {
    test::installSysPicture();
    const plat::Bitmap* win = Main::getBitmapData(Main::NO_IMG_WIN);
    ASSERT_NE(win, nullptr);
    Main::paintWinWaku(&g, 30, 40, 80, 60);
    EXPECT_EQ(px(30, 40), win->getPixel(0, 0));
    EXPECT_EQ(px(109, 99), win->getPixel(2 * 239, 2 * 239));
    EXPECT_EQ(px(70, 40), win->getPixel(2 * 40, 0));  // the top edge is one copy
    EXPECT_EQ(px(70, 70), 0xFFFFFFFFu);
    JGraphics h(240, 240);
    Main::paintWin(&h, 30, 40, 80, 60);
    EXPECT_EQ(h.getBitmapData().getPixel(140, 140), win->getPixel(140, 140));
}

TEST_F(PaintItems, IconRowsByKind) {
    // Weapon 10, armour 102 (slot 2), armour 54 (slot 4), item 1 (not equipment).
    struct Case {
        int item, row;
    };
    for (auto [item, row] : {Case{10, 0}, Case{102, 2}, Case{54, 4}, Case{1, 5}}) {
        Main::paintItmIcon(&g, 100, 100, item);
        EXPECT_EQ(px(100, 100), OP | uint32_t(row * 12) << 8) << item;
        EXPECT_EQ(px(111, 111), OP | uint32_t(row * 12 + 11) << 8 | 11) << item;
    }
}

TEST_F(PaintItems, ItemRowShowsTheWornCountOnlyForEquipment) {
    const std::string x = Game::getString("kakeru");
    Main::setItem(1, 7);
    Main::paintItmMenu(&g, 0, 0, 200, 14, 1, JGraphics::WHITE);
    EXPECT_EQ(drawn(), (Strs{Main::NM_ITM[1], x + "7"}));

    test::joinPal(0, 4, 1).setItem(0, 10);
    test::joinPal(1, 5, 1).setItem(0, 10);
    Main::setItem(10, 3);
    rec.text.drawn.clear();
    Main::paintItmMenu(&g, 0, 20, 200, 14, 10, JGraphics::WHITE, true);
    EXPECT_EQ(drawn(), (Strs{Main::NM_ITM[10], "E2", x + "3"}));
}

TEST_F(PaintItems, ItemsOutsideTheTableDrawNothingAndLeaveATrace) {
    fd.host().traces.clear();
    for (int no : {-1, 256, 100000}) {
        Main::paintItmIcon(&g, 0, 0, no);
        Main::paintItmMenu(&g, 0, 0, 200, 14, no, JGraphics::WHITE);
        Main::paintPalStsEquip1(&g, 100, 100, 100, 14, 0, no < 0 ? 100000 : no);
    }
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(px(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(fd.host().traces.size(), 9u);
    EXPECT_EQ(fd.host().traces[0], "<Main#paintItmIcon> no item: no=-1");
}

TEST_F(PaintItems, QuantityBoxAndTotal) {
    test::installSysPicture();
    Main::noItmPaint = 1;
    Main::suuItmPaint = 4;
    Main::paintSelSuu(&g, 25, "How many?", 0, 0, 200, 70);
    Main::paintSelSuuKei(&g, 25, 20, 20, 100, 14);
    EXPECT_EQ(drawn(), (Strs{Main::NM_ITM[1], "25 G", Game::getString("kakeru"), "\xEF\xBC\x9D", "How many?",
                             "100 G"}));
    Main::noItmPaint = 0;
    Main::suuItmPaint = 0;
}

}  // namespace
}  // namespace orv
