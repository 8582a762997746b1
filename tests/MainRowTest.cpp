// Menu rows and the cursor hook on the sample tables: the office lists' refusal lines, the spells
// still to learn, the shop's sell row, the battle party's colours and what the hook writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "Battler.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "edit/Editor.h"
#include "edit/Floor.h"
#include "scene/ThreadJob.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "support/TableEdit.h"
#include "task/MenuItem.h"

namespace orv {
namespace {

constexpr uint32_t OP = 0xFF000000u;

struct Rows : test::SamplePaint {
    Table itmSaved, sickSaved;
    void SetUp() override {
        SamplePaint::SetUp();
        itmSaved = Main::INF_ITM;
        sickSaved = Main::INF_SICK;
    }
    void TearDown() override {
        Main::INF_ITM = itmSaved;
        Main::INF_SICK = sickSaved;
        SamplePaint::TearDown();
    }
    void clear() {
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
        rec.text.drawn.clear();
    }
    // Paints row cd of item code itm into the cell (0, 0, 236, h).
    void row(int cd, int itm, int h = 60) {
        MenuItem mi;
        mi.setCd(itm);
        Main::paintMenu1(&g, cd, 0, 0, 236, h, 0, 0, 0, &mi);
    }
    bool anyIn(int x0, int y0, int x1, int y1, int col) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (px(x, y) == (OP | uint32_t(col))) return true;
        return false;
    }
    // A job whose fusion needs a level above 1.
    static int jobNeedingLv() {
        for (size_t j = 0; j < Main::CHG_JOB.size(); ++j)
            if (Main::CHG_JOB[j].numOr0(Main::CJ_NEED_LV) > 1) return static_cast<int>(j);
        return -1;
    }
};

TEST_F(Rows, FusionSourceRowsShowTheRefusalInRedOnTheFourthLine) {
    const int job = jobNeedingLv();
    ASSERT_GE(job, 0);
    const int need = Main::CHG_JOB[static_cast<size_t>(job)].numOr0(Main::CJ_NEED_LV);
    test::joinPal(0, job, need + 5, Pal::MAX_PLUS);  // A: plus at its top
    test::joinPal(1, job, need - 1);                 // B: one level short
    test::joinPal(2, job, need);                     // C: may be fused
    const std::string ks1 = Game::getString("ks1", {std::to_string(need)});
    struct Case {
        int slot;
        bool red;
        std::string text;
    };
    for (const Case& c : {Case{0, true, Game::getString("ks0")}, Case{1, true, ks1}, Case{2, false, ""}}) {
        clear();
        row(1012, c.slot);
        EXPECT_EQ(anyIn(0, 44, 236, 58, JGraphics::RED), c.red) << c.slot;
        if (!c.text.empty()) {
            EXPECT_TRUE(has(c.text)) << c.slot;
        }
        EXPECT_TRUE(has("P" + std::to_string(c.slot)));
    }
    // The farewell list stops after the third line.
    clear();
    row(1014, 0);
    EXPECT_FALSE(anyIn(0, 44, 236, 58, JGraphics::RED));
}

TEST_F(Rows, PartnerRowNamesThePredictionAfterTheResultLabel) {
    const int job = jobNeedingLv();
    ASSERT_GE(job, 0);
    const int need = Main::CHG_JOB[static_cast<size_t>(job)].numOr0(Main::CJ_NEED_LV);
    test::joinPal(0, job, need + 1);
    test::joinPal(1, job, need + 1);
    ThreadJob::noMoto = 0;
    clear();
    row(1013, 0);
    EXPECT_TRUE(has(Game::getString("ks3")));
    EXPECT_TRUE(anyIn(0, 44, 236, 58, JGraphics::RED));
    clear();
    const int result = ThreadJob::getKsKind(0, 1);
    row(1013, 1);
    if (result >= 0) {
        // The result job never joined: "New!" in yellow, the name in green after the label's width.
        EXPECT_TRUE(has("New!"));
        EXPECT_TRUE(anyIn(0, 44, 236, 58, JGraphics::GREEN));
        EXPECT_TRUE(has(ThreadJob::getYosouName(1)));
    }
}

TEST_F(Rows, SpellsStillToLearnRunFromTheLastSlot) {
    Pal& p = test::joinPal(0, 4, 10);
    for (int i = 0; i < Pal::SUU_MGC; ++i) p.setMgc(i, -1, 0);
    p.setMgc(0, 3, 5);
    p.setMgc(1, 7, 12);
    p.setMgc(2, 9, 30);
    EXPECT_EQ(Main::getZanMgc(0), (std::vector<int>{9, 7}));
    EXPECT_TRUE(Main::hasZanMgc(0));
    p.setMgc(1, -1, 0);
    p.setMgc(2, -1, 0);
    EXPECT_FALSE(Main::hasZanMgc(0));
    EXPECT_TRUE(Main::getZanMgc(5).empty());  // an empty slot
    EXPECT_TRUE(Main::getZanMgc(99).empty());
}

TEST_F(Rows, SellRowPaysThreeQuartersOfTheListPrice) {
    // The antidote is listed at 10, the bead at 1, the trap at 5.
    struct Case {
        int no, price, unit;
        uint32_t col;
    };
    for (const Case& c : {Case{2, 10, 7, JGraphics::WHITE}, Case{31, 1, 0, JGraphics::AQUA},
                          Case{8, 5, 3, JGraphics::WHITE}}) {
        ASSERT_EQ(Main::getItmCol(c.no, Main::II_PRICE), c.price);
        Main::itms[c.no] = 4;
        EXPECT_EQ(Main::getSellPrice(c.no), c.unit);
        clear();
        row(3200, c.no, 20);
        EXPECT_TRUE(anyIn(16, 4, 60, 16, int(c.col))) << c.price;
        EXPECT_EQ(has(Game::getString("urenai")), c.unit == 0) << c.price;
        EXPECT_EQ(has(Game::getString("equal") + std::to_string(c.unit * 4)), c.unit > 0) << c.price;
    }
    // Kind 5 buys at a hundred times its price but sells at three quarters of the table price.
    constexpr int SEED = 33;
    ASSERT_EQ(Main::getItmCol(SEED, Main::II_KIND), 5);
    ASSERT_EQ(Main::getItmCol(SEED, Main::II_PRICE), 7);
    EXPECT_EQ(Main::getBuyPrice(SEED), 700);
    EXPECT_EQ(Main::getSellPrice(SEED), 5);
}

TEST_F(Rows, BattlePartyRowColoursFollowHpAndAilment) {
    test::joinPal(0, 4, 10);
    Battler::make();
    Battler::setPal(0, 0);
    Battler& b = Battler::getMember(0, 0);
    b.sts[0] = 100;
    // Digits of HP stand right-aligned in 96..130.
    struct Case {
        int hp;
        uint32_t col;
    };
    for (const Case& c : {Case{40, JGraphics::RED}, Case{60, 0xCC8800}, Case{100, JGraphics::YELLOW}}) {
        b.setHpMp(0, c.hp);
        clear();
        row(1300, 0, 20);
        EXPECT_TRUE(anyIn(96, 4, 130, 16, int(c.col))) << c.hp;
    }
    // An ailment paints the whole row in its colour, with its short name for "H:".
    constexpr int COL = 0x123456;
    const int s = 1;
    Main::INF_SICK[s] = test::withCell(sickSaved[s], Main::IS_COLOR, Cell::num(COL));
    b.setSick(s);
    ASSERT_EQ(b.getTopPrioSick(), s);
    clear();
    row(1300, 0, 20);
    EXPECT_TRUE(anyIn(2, 4, 60, 16, COL));
    EXPECT_TRUE(anyIn(96, 4, 130, 16, COL));
    EXPECT_FALSE(anyIn(0, 0, 236, 20, JGraphics::YELLOW));
    EXPECT_FALSE(has("H:"));
    Battler::clear();
}

TEST_F(Rows, CodesNamingNothingDrawNothingAndLeaveATrace) {
    clear();
    for (int cd : {1000, 1012, 1022, 1050}) row(cd, 77);
    for (int cd : {3000, 3200, 4100, 5000, 1300, 4242}) row(cd, 9999);
    EXPECT_TRUE(rec.text.drawn.empty());
    EXPECT_FALSE(anyIn(0, 0, 236, 60, JGraphics::WHITE));
    EXPECT_FALSE(fd.host().traces.empty());
}

struct Hook : Rows {
    void SetUp() override {
        Rows::SetUp();
        Softkey::push("a", "b");
    }
    void TearDown() override {
        Softkey::clear();
        Rows::TearDown();
    }
};

TEST_F(Hook, OfficeListsReplaceTheTopPairAndMinusOneChangesNothing) {
    Pal& a = test::joinPal(0, 4, 10);
    Pal& b = test::joinPal(1, 4, 10);
    for (int i = 0; i < Pal::SUU_MGC; ++i) {
        a.setMgc(i, -1, 0);
        b.setMgc(i, -1, 0);
    }
    a.setMgc(0, 3, 50);
    const int depth = Softkey::getSuu();
    Main::updateMenu(1013, 0, 0);
    EXPECT_EQ(Main::noPalPaint, 0);
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("modoru")));
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("zanmgc")));
    Main::updateMenu(1013, 1, 1);
    EXPECT_EQ(Main::noPalPaint, 1);
    EXPECT_FALSE(Softkey::isSoft(1, Game::getString("zanmgc")));
    EXPECT_EQ(Softkey::getSuu(), depth);
    Main::updateMenu(1012, -1, -1);
    EXPECT_EQ(Main::noPalPaint, 1);
    Main::updateMenu(1050, -1, -1);
    Main::updateMenu(1005, -1, -1);
    EXPECT_EQ(Main::noPalPaint, 1);
    EXPECT_EQ(Softkey::getSuu(), depth);
}

TEST_F(Hook, EquipListTakesTheBonusesOfTheWornPiece) {
    Pal& a = test::joinPal(0, 4, 10);
    test::joinPal(1, 4, 10);
    Main::noItmPaint = 11;  // a weapon: slot 0
    a.setItem(Main::getEquipAt(11), 13);
    Main::updateMenu(1050, 0, 0);
    for (int i = 0; i < Main::SUU_STS; ++i) EXPECT_EQ(Main::aryUpSts[size_t(i)], Main::getItmSts(13, i)) << i;
    Main::updateMenu(1050, 1, 1);
    EXPECT_EQ(Main::aryUpSts, (std::array<int, 7>{}));
    EXPECT_EQ(Main::noPalPaint, 1);
}

TEST_F(Hook, SelectionStaticsFollowTheCursor) {
    Main::updateMenu(3200, 2, 8);
    EXPECT_EQ(Main::noItmPaint, 8);
    Main::updateMenu(3150, 4, 5);
    EXPECT_EQ(Main::suuItmPaint, 5);
    Main::updateMenu(10900, 1, 1);
    EXPECT_EQ(Main::noItmPaint, 1);
    // The editor's floors: the third one is floor 3.
    for (int i = 0; i < 3; ++i) Main::editor->addFloor(std::make_unique<Floor>());
    Main::updateMenu(10110, 2, 99);
    EXPECT_EQ(Main::noItmPaint, 3);
    EXPECT_EQ(Main::floorPaint, Main::editor->getFloor(2));
    Main::updateMenu(10500, 0, -1);
    EXPECT_EQ(Main::edItemPaint, nullptr);  // the floor has no box
    // An empty menu reaches the hook with -1 and nothing breaks.
    for (int cd : Main::HOOK_CODES)
        if (Main::menuHooks.count(cd)) Main::updateMenu(cd, -1, -1);
    Main::updateMenu(4242, 0, 0);
}

}  // namespace
}  // namespace orv
