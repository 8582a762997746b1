// The real menus and panel layers together through the frame: the office's source list beside the
// equipment head, and the shop's sell list beside its count line and description.
#include <gtest/gtest.h>

#include <algorithm>

#include "Bamen.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "support/TableEdit.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// Starts a real TaskMenuNormal beside real panel sprites, taps keys through the frame driver, and
// checks the positions passed to the menu's hook, the values left in Main and Softkey, and the
// pixels or text drawn. That state is global, so a test prepares its pals or items first, then
// starts the panels, then calls menu(), which runs the first frame. TearDown deletes the sprites,
// empties the soft keys and restores the item table.
constexpr uint32_t OP = 0xFF000000u;
enum Key { UP = 1, DOWN = 3 };

struct Play : test::SamplePaint {
    LayerMenu win;
    TaskMenuNormal* m = nullptr;
    std::vector<int> hooked;
    Table itmSaved;
    void SetUp() override {
        SamplePaint::SetUp();
        itmSaved = Main::INF_ITM;
        Softkey::push("modoru", std::nullopt);
    }
    void TearDown() override {
        if (m) m->release();
        Main::spr->del();
        Main::sprItem->del();
        Main::sprItemTop->del();
        Softkey::clear();
        Main::INF_ITM = itmSaved;
        SamplePaint::TearDown();
    }
    // A list of the given codes at the left, rows of hCell.
    void menu(int cd, std::vector<int> codes, int rows, int x, int y, int w, int h) {
        // Kept as a copy, because calling through the table entry from inside the wrapper would
        // call the wrapper again without end. Wrapping before startCd lets hooked catch the first
        // call too.
        const auto inner = Main::menuHooks[cd];
        Main::menuHooks[cd] = [this, inner](int c, int pos, int itm) {
            hooked.push_back(pos);
            inner(c, pos, itm);
        };
        m = TaskMenuNormal::getMember();
        m->init();
        m->setLayer(&win);
        for (int c : codes) m->addItem(c);
        m->setPageRow(rows);
        m->startView(x, y, w, h);
        win.setYohaku(4, 4);
        m->startCd(cd);
        Bamen::setPause(true);
        fd.frame();
    }
    void tap(int k) { fd.tap(k); }
    // Coordinates are layout units and the bitmap is twice as large, so (126, 6) reads pixel (252,
    // 12).
    uint32_t sx(int x, int y) { return fd.game().getGrp()->getBitmapData().getPixel(2 * x, 2 * y); }
    bool anyIn(int x0, int y0, int x1, int y1, int col) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (sx(x, y) == (OP | uint32_t(col))) return true;
        return false;
    }
    std::vector<uint32_t> region(int x0, int y0, int x1, int y1) {
        std::vector<uint32_t> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) out.push_back(sx(x, y));
        return out;
    }
};

TEST_F(Play, FusionSourceListDrivesTheSoftKeyAndThePanel) {
    int job = -1, need = 0;
    // need is assigned in the condition and the loop ends once job is set, so it keeps the chosen
    // job's level. Asking for more than 1 keeps B's need - 1 at 1 or above.
    for (size_t j = 0; j < Main::CHG_JOB.size() && job < 0; ++j)
        if ((need = Main::CHG_JOB[j].numOr0(Main::CJ_NEED_LV)) > 1) job = static_cast<int>(j);
    ASSERT_GE(job, 0);
    // With need = 10 the levels are 13, 9 and 13: A is high enough but has the maximum plus, B is
    // one level short, and C has A's level without that plus.
    Pal& a = test::joinPal(0, job, need + 3, Pal::MAX_PLUS);
    Pal& b = test::joinPal(1, job, need - 1);
    Pal& c = test::joinPal(2, job, need + 3);
    for (Pal* p : {&a, &b, &c})
        for (int i = 0; i < Pal::SUU_MGC; ++i) p->setMgc(i, -1, 0);
    c.setMgc(0, 3, 90);  // a spell still to learn
    // Names of different lengths, so the panel's name line shows the change.
    a.nm = "A";
    b.nm = "Bbbbbbb";
    Main::noPalPaint = -5;
    Main::spr->init(120, 0, 120, 240);
    Main::spr->startCd(4000);
    const int depth = Softkey::getSuu();
    // Window (0, 0, 120, 196): inner 112 x 188 from (4, 4), three rows of 62.
    menu(1012, {0, 1, 2}, 3, 0, 0, 120, 196);
    EXPECT_EQ(hooked, (std::vector<int>{0}));
    EXPECT_EQ(Main::noPalPaint, 0);
    EXPECT_FALSE(Softkey::isSoft(1, Game::getString("zanmgc")));
    EXPECT_EQ(Softkey::getSuu(), depth);
    // Fourth lines: A and B refuse in red, C has none.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(anyIn(4, 4 + 62 * r + 44, 116, 4 + 62 * r + 58, JGraphics::RED), r < 2) << r;
    const auto nameLine = region(126, 6, 236, 20);
    tap(DOWN);
    EXPECT_EQ(hooked, (std::vector<int>{0, 1}));
    EXPECT_EQ(Main::noPalPaint, 1);
    EXPECT_NE(region(126, 6, 236, 20), nameLine);
    tap(DOWN);
    EXPECT_EQ(Main::noPalPaint, 2);
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("modoru")));
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("zanmgc")));
    EXPECT_EQ(Softkey::getSuu(), depth);
    tap(UP);
    EXPECT_FALSE(Softkey::isSoft(1, Game::getString("zanmgc")));
    // One call from the start and one for each of the three taps.
    EXPECT_EQ(hooked.size(), 4u);
}

TEST_F(Play, SellListDescribesTheFirstItemBeforeAnyKey) {
    // The bead is listed at 1, the antidote at 10.
    constexpr int BEAD = 31, ANTIDOTE = 2;
    ASSERT_EQ(Main::getItmCol(BEAD, Main::II_PRICE), 1);
    ASSERT_EQ(Main::getItmCol(ANTIDOTE, Main::II_PRICE), 10);
    Main::itms[BEAD] = 2;
    Main::itms[ANTIDOTE] = 3;
    Main::noItmPaint = -1;
    Main::sprItemTop->init(0, 0, 240, 20);
    Main::sprItemTop->startCd(3020);
    Main::sprItem->init(0, 180, 240, 60);
    Main::sprItem->startCd(3000);
    // Drops the text drawn while the panels started, so the checks below see only what the menu's
    // start brings.
    rec.text.drawn.clear();
    // Window (0, 20, 240, 56): two rows of 24 from (4, 24).
    menu(3200, {BEAD, ANTIDOTE}, 2, 0, 20, 240, 56);
    EXPECT_EQ(Main::noItmPaint, BEAD);
    const std::string ex = Main::getExItm(BEAD);
    ASSERT_FALSE(ex.empty());
    // The description may be drawn in pieces, so one piece found inside it is enough. Strings of
    // three characters or fewer are skipped, as they could match by chance.
    EXPECT_TRUE(std::any_of(rec.text.drawn.begin(), rec.text.drawn.end(), [&](const auto& d) {
        return d.text.size() > 3 && ex.find(d.text) != std::string::npos;
    }));
    // 2 is the bead's count; the antidote's is 3, so this line describes the first row.
    EXPECT_TRUE(has(Game::getString("shoji") + "2"));
    // The rows start at y 24 and 48, and 4 units of inset give the 28 and 52 checked here.
    EXPECT_TRUE(anyIn(20, 28, 120, 44, JGraphics::AQUA));
    EXPECT_TRUE(anyIn(20, 52, 120, 68, JGraphics::WHITE));
    EXPECT_TRUE(has(Game::getString("urenai")));
}

}  // namespace
}  // namespace orv
