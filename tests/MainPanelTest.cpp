// The panel painter: the code lists against what is registered, the range dispatch, the shared
// boxes and loading bar, and the companion, item and magic panels on the sample tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "scene/ThreadLvup.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "support/TableEdit.h"
#include "task/TaskLoad.h"

namespace orv {
namespace {

// Paints one panel code at a time through Main::paintSprite and judges it by two records: the
// pixels of the 240 x 240 canvas and the strings collected in rec.text.drawn. The paint call
// passes only a rectangle and a code, so each test first sets the Main statics that pick the
// companion, item or raised stats. Both records pile up until clear() empties them, which matters
// wherever a test paints twice and then expects something to be absent.
constexpr uint32_t OP = 0xFF000000u;
using Codes = std::set<int>;

template <class M>
Codes keys(const M& m) {
    Codes out;
    for (const auto& [k, v] : m) out.insert(k);
    return out;
}

// Gives the codes of the list that are not registered. Extra registered codes go unreported, so
// the callers loop over the other direction themselves.
Codes minus(const std::vector<int>& all, const Codes& have) {
    Codes out;
    for (int c : all)
        if (!have.count(c)) out.insert(c);
    return out;
}

// Keeps copies of three static tables around each test, so a changed row cannot reach the next
// test.
struct Panels : test::SamplePaint {
    Table mgcSaved, itmSaved;
    std::vector<std::string> exSaved;
    void SetUp() override {
        SamplePaint::SetUp();
        mgcSaved = Main::INF_MGC;
        itmSaved = Main::INF_ITM;
        exSaved = Main::EX_MGC;
        clear();
    }
    void TearDown() override {
        // The tables go back before the base class tears down, the reverse of the order in SetUp.
        Main::INF_MGC = mgcSaved;
        Main::INF_ITM = itmSaved;
        Main::EX_MGC = exSaved;
        SamplePaint::TearDown();
    }
    void clear() {
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
        rec.text.drawn.clear();
    }
    void paint(int cd, int x = 0, int y = 0, int w = 240, int h = 240) {
        Main::paintSprite(&g, x, y, w, h, cd);
    }
    // The upper bounds are exclusive. The JGraphics colour gets the opaque alpha byte added,
    // because px returns the full 32-bit value.
    bool anyIn(int x0, int y0, int x1, int y1, int col) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (px(x, y) == (OP | uint32_t(col))) return true;
        return false;
    }
    // Counts as untouched when no pixel is pure white and no text was recorded.
    bool allBlack() const { return !anyIn(0, 0, 240, 240, JGraphics::WHITE) && rec.text.drawn.empty(); }
};

TEST_F(Panels, RegisteredCodesAreTheListedOnesAndTheRestAwaitTheirScreens) {
    // The comparisons below work on sets and cannot see a code listed twice; the fixed sizes can.
    // Adding a code means changing the number here too.
    EXPECT_EQ(Main::PAINT_CODES.size(), 57u);
    EXPECT_EQ(Main::MENU_CODES.size(), 41u);
    EXPECT_EQ(Main::HOOK_CODES.size(), 22u);
    // Panels of the editor, versus, friends and the map view belong to their screens.
    EXPECT_TRUE(minus(Main::PAINT_CODES, keys(Main::painters)).empty());
    for (int c : keys(Main::painters))
        EXPECT_TRUE(std::count(Main::PAINT_CODES.begin(), Main::PAINT_CODES.end(), c)) << c;
    // Every hook is registered.
    EXPECT_TRUE(minus(Main::HOOK_CODES, keys(Main::menuHooks)).empty());
    for (int c : keys(Main::menuHooks))
        EXPECT_TRUE(std::count(Main::HOOK_CODES.begin(), Main::HOOK_CODES.end(), c)) << c;
    // Unlike the two lists above, MENU_CODES is not required to be fully registered. These twenty
    // must have a painter, and the loop after them only demands that whatever is registered is
    // also listed.
    for (int c : {1000, 1005, 1010, 1012, 1013, 1014, 1019, 1020, 1022, 1030,
                  1050, 1300, 3000, 3100, 3200, 4000, 4100, 4200, 5000, 5005})
        EXPECT_TRUE(Main::menuPainters.count(c)) << c;
    for (int c : keys(Main::menuPainters))
        EXPECT_TRUE(std::count(Main::MENU_CODES.begin(), Main::MENU_CODES.end(), c)) << c;
}

TEST_F(Panels, UnknownCodesAndTheEmptyPanelLeaveTheRectangle) {
    // 1300 has a menu painter, yet as a panel code it must draw nothing. There is no clear()
    // between the calls, so one check covers all five.
    for (int cd : {5050, 4242, 1300, 1099, 999999}) paint(cd);
    EXPECT_TRUE(allBlack());
    // A storage place without a companion: the window only.
    paint(1200 + 50);
    EXPECT_TRUE(rec.text.drawn.empty());
    EXPECT_FALSE(fd.host().traces.empty());
}

TEST_F(Panels, LoadingBarFillsTheOutlineByItsWidth) {
    // The bar is 120 wide at the right end of the 240 x 20 band: x 118 to 238, y 2 to 14.
    struct Case {
        int par;
        bool at30, at90;
    };
    // The finished state is reached through setComp(), not through setPar(100).
    for (const Case& c : {Case{0, false, false}, Case{50, true, false}, Case{100, true, true}}) {
        if (c.par < 100)
            Main::taskLoad->setPar(c.par);
        else
            Main::taskLoad->setComp();
        clear();
        paint(2000, 0, 0, 240, 20);
        EXPECT_EQ(px(118, 8), OP | JGraphics::AQUA) << c.par;  // the outline
        EXPECT_EQ(px(238, 8), OP | JGraphics::AQUA) << c.par;
        // At 50 the fill is half of 120, so 60 wide: the column at 30 is inside it and the one at
        // 90 is not. At 0 neither is filled, at 100 both are.
        EXPECT_EQ(px(118 + 30, 8) == (OP | JGraphics::AQUA), c.at30) << c.par;
        EXPECT_EQ(px(118 + 90, 8) == (OP | JGraphics::AQUA), c.at90) << c.par;
        // The unfilled part inside the outline is painted blue, not left as the black background.
        if (!c.at90) {
            EXPECT_EQ(px(118 + 90, 8), OP | JGraphics::BLUE) << c.par;
        }
    }
}

TEST_F(Panels, CompanionCountTurnsRedAtTheLimit) {
    // Nineteen is the last count below the limit of 20, so one more join crosses the border.
    for (int i = 0; i < 19; ++i) test::joinPal(i, 4, 5);
    paint(2910, 0, 0, 120, 40);
    EXPECT_TRUE(anyIn(0, 20, 120, 34, JGraphics::YELLOW));
    EXPECT_TRUE(has("19 / 20"));
    test::joinPal(19, 4, 5);
    // Without this the yellow pixels of the first paint would still be there and fail the last
    // check.
    clear();
    paint(2910, 0, 0, 120, 40);
    EXPECT_TRUE(anyIn(0, 20, 120, 34, JGraphics::RED));
    EXPECT_FALSE(anyIn(0, 20, 120, 34, JGraphics::YELLOW));
}

TEST_F(Panels, StoredCompanionNeverShowsTheBattleFrame) {
    Pal& p = test::joinPal(0, 4, 10);
    p.flgBtl = true;
    // The counterpart: a party member in battle does show green in this box, so its absence
    // further down means something.
    paint(1100);
    EXPECT_TRUE(anyIn(6, 6, 54, 54, JGraphics::GREEN));
    Main::azks[3] = std::make_unique<Pal>();
    Main::azks[3]->copyFromPal(p);
    // The copy has to carry the battle flag, or a missing frame would prove nothing. Code 1203 is
    // 1200 plus the storage index 3.
    ASSERT_TRUE(Main::azks[3]->flgBtl);
    clear();
    paint(1203);
    EXPECT_FALSE(anyIn(6, 6, 54, 54, JGraphics::GREEN));
    EXPECT_TRUE(has(p.getName()));
    EXPECT_TRUE(Main::azks[3]->flgBtl);  // the painter leaves the play state alone
}

TEST_F(Panels, EquipPreviewShowsNothingForAPieceTheJobCannotWear) {
    test::joinPal(0, 4, 10);
    Main::noPalPaint = 0;
    Main::aryUpSts = {0, 0, 3, 0, 0, 0, 0};
    int refused = -1;
    // Stops at the first piece of equipment that companion 0 may not wear.
    for (int i = 0; i < 60 && refused < 0; ++i)
        if (Main::isEquip(i) && !Main::okJobPal(0, i)) refused = i;
    // If the sample tables had no such piece, refused would stay -1, which the panel takes as
    // removing the piece.
    ASSERT_GE(refused, 0);
    Main::noItmPaint = refused;
    paint(4100, 120, 0, 60, 100);
    EXPECT_TRUE(rec.text.drawn.empty());
    // Taking the piece off: only the raised stat, in red, without it.
    Main::noItmPaint = -1;
    paint(4100, 120, 0, 60, 100);
    EXPECT_TRUE(has("->"));
    // The raise of 3 sits at index 2, so the preview is the present value less 3. Its red text
    // belongs at y 28 to 42, and nothing red may appear in the stats above.
    EXPECT_TRUE(has(std::to_string(Main::getPal(0)->getSts(2) - 3)));
    EXPECT_TRUE(anyIn(120, 28, 180, 42, JGraphics::RED));
    EXPECT_FALSE(anyIn(120, 0, 180, 28, JGraphics::RED));
}

TEST_F(Panels, SeedPreviewWritesGainsAndTheMaxLineOnce) {
    test::joinPal(0, 4, 10);
    Main::noPalPaint = 0;
    // Two stats are raised, index 2 by 5 and index 4 by 4, but only the first gets a maximum line.
    Main::aryUpSts = {0, 0, 5, 0, 4, 0, 0};
    paint(4105, 0, 0, 120, 120);
    const Pal& p = *Main::getPal(0);
    EXPECT_TRUE(has("+" + std::to_string(std::max(0, p.getAddSts(2, 5)))));
    EXPECT_TRUE(has("(MAX " + std::to_string(p.getMaxSts(2)) + ")"));
    // When both stats have the same maximum the two texts are identical, so the check then lets
    // the text pass.
    EXPECT_FALSE(has("(MAX " + std::to_string(p.getMaxSts(4)) + ")") && p.getMaxSts(4) != p.getMaxSts(2));
    int maxLines = 0;
    // rfind with position 0 matches only at the start, so this counts texts beginning with the
    // prefix.
    for (const auto& d : rec.text.drawn) maxLines += d.text.rfind("(MAX ", 0) == 0;
    EXPECT_EQ(maxLines, 1);
}

TEST_F(Panels, LevelUpGainsShowBeforeValuesAndArrowsOnlyForGains) {
    Pal& p = test::joinPal(0, 4, 10);
    Main::noPalPaint = 0;
    ThreadLvup::ups = {5, 0, 2, 0, 0, 0, 0};
    paint(7000, 0, 0, 240, 160);
    // The gains are already contained in sts, so the value before the level-up is the present one
    // less the gain.
    EXPECT_TRUE(has(std::to_string(p.sts[0] - 5)));
    EXPECT_TRUE(has(std::to_string(p.sts[2] - 2)));
    int arrows = 0;
    for (const auto& d : rec.text.drawn) arrows += d.text == "->";
    // Two of the seven entries in ups are above zero, hence two arrows.
    EXPECT_EQ(arrows, 2);
}

TEST_F(Panels, SpellDescriptionByCostElementsAndText) {
    // Spell 2 costs nothing, lost rune 33 costs 3 without a text, spell 5 costs 3 with one, and the
    // prism rune 148 holds every element.
    struct Case {
        int no;
        std::vector<std::string> shown, hidden;
    };
    const std::string notReady = "\xE2\x80\xBB\xE6\xBA\x96\xE5\x82\x99\xE4\xB8\xAD";
    // These lines pin the sample rows the cases rest on, so a changed table fails here and not as
    // a puzzling paint result. Spell 2 must have a text of its own, since the case shows that a
    // cost of 0 hides it.
    ASSERT_EQ(Main::INF_MGC[2].numOr0(Main::IM_USE), 0);
    ASSERT_FALSE(Main::EX_MGC[2].empty());
    ASSERT_EQ(Main::INF_MGC[33].numOr0(Main::IM_USE), 3);
    ASSERT_TRUE(Main::EX_MGC[33].empty());
    ASSERT_EQ(Main::INF_MGC[5].numOr0(Main::IM_USE), 3);
    const Case cases[] = {
        {2, {Game::getString("hatena5")}, {Main::EX_MGC[2], "MP:0"}},
        {33, {notReady, "MP:3"}, {Game::getString("hatena5")}},
        {5, {Main::EX_MGC[5], "MP:3"}, {notReady, Game::getString("hatena5")}},
        {148, {Game::getString("zoku") + Game::getString("zokuall")}, {}},
    };
    for (const Case& c : cases) {
        Main::noItmPaint = c.no;
        clear();
        paint(5010, 0, 0, 240, 40);
        for (const auto& t : c.shown) EXPECT_TRUE(has(t)) << c.no << " " << t;
        for (const auto& t : c.hidden) EXPECT_FALSE(has(t)) << c.no << " " << t;
    }
    Main::noItmPaint = -1;
    clear();
    paint(5010, 0, 0, 240, 40);
    EXPECT_TRUE(rec.text.drawn.empty());
}

TEST_F(Panels, FieldMagicCostIsGreenWhileTheCasterHasTheMp) {
    Pal& p = test::joinPal(0, 4, 10);
    Main::noPalPaint = 0;
    Main::noItmPaint = 5;
    const int cost = Main::INF_MGC[5].numOr0(Main::IM_USE);
    ASSERT_GT(cost, 0);
    // Tries both sides of the border: MP equal to the cost still counts as enough, one less does
    // not.
    for (int mp : {cost, cost - 1}) {
        p.setMp(mp);
        // Makes sure setMp kept the value as given, otherwise the colour would be judged for
        // another amount.
        ASSERT_EQ(p.getMp(), mp);
        clear();
        paint(5030, 0, 0, 120, 80);
        EXPECT_TRUE(anyIn(0, 20, 120, 34, mp >= cost ? JGraphics::GREEN : JGraphics::RED)) << mp;
        EXPECT_TRUE(has(Game::getString("selaite")));
    }
}

TEST_F(Panels, ItemHeadAndDescriptionWithNothingChosen) {
    Main::noItmPaint = -1;
    paint(3020, 0, 0, 240, 20);
    EXPECT_TRUE(has(Game::getString("nashi")));
    clear();
    paint(3000, 0, 160, 240, 80);
    EXPECT_TRUE(rec.text.drawn.empty());
    // Buying the kind-5 seed listed at 7: 700 a piece, the total by the quantity.
    ASSERT_EQ(Main::getItmCol(33, Main::II_PRICE), 7);
    Main::noItmPaint = 33;
    // The listed price counts hundreds, so 7 means 700 and three pieces come to 2100.
    Main::suuItmPaint = 3;
    clear();
    paint(3152, 0, 0, 100, 20);
    EXPECT_TRUE(has("2100 G"));
    clear();
    paint(3252, 0, 0, 100, 20);
    EXPECT_TRUE(has("15 G"));
}

}  // namespace
}  // namespace orv
