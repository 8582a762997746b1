// The list and grid menu driven through the real frame: a 20-item list with a page of 5 and a
// 7-item grid of three columns, by keys and touches; the focus, the view, the cursor hook and the
// results.
#include "task/TaskMenuNormal.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Bamen.h"
#include "Main.h"
#include "layer/LayerMenu.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

constexpr int CD = 77;
enum Key { ENTER = 0, UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4 };
using Hook = std::array<int, 3>;

struct Menus : ::testing::Test {
    test::FrameDriver fd;
    LayerMenu win;
    std::vector<Hook> hooks;
    TaskMenuNormal* m = nullptr;

    void SetUp() override {
        Main::menuHooks[CD] = [this](int cd, int pos, int itm) { hooks.push_back({cd, pos, itm}); };
    }
    void TearDown() override {
        if (m) m->release();
    }
    // The list window: inner area (14, 14) 108 x 100, cells 20 high, a bar at x 122 when needed.
    void list(int n, int page) {
        fill(n);
        m->setPageRow(page);
        m->startView(10, 10, 120, 108);
        win.setYohaku(4, 4);
    }
    // The grid window: inner area (134, 14) 88 x 52, cells 29 x 26.
    void grid(int n, int cols, int pc, int pr) {
        fill(n);
        m->setSuuColum(cols);
        m->setPageCR(pc, pr);
        m->startView(130, 10, 100, 60);
        win.setYohaku(4, 4);
    }
    void fill(int n) {
        m = TaskMenuNormal::getMember();
        m->init();
        m->setLayer(&win);
        for (int i = 0; i < n; ++i) m->addItem(100 + i);
    }
    void open() {
        m->startCd(CD);
        Bamen::setPause(true);
        fd.frame();
    }
    void tap(int k) { fd.tap(k); }
    // Logical coordinates; the handlers take view pixels.
    void press(int x, int y) { fd.game().onTouchDown(true, 2 * x, 2 * y); }
    void move(int x, int y) { fd.game().onTouchMove(true, 2 * x, 2 * y); }
    void lift() {
        fd.game().onTouchUp(true, 0, 0);
        fd.frame();
    }
    std::array<int, 2> view() const { return {m->getNowLeft(), m->getNowTop()}; }
};

// ---- The 20-item list ------------------------------------------------------------------------

TEST_F(Menus, ListKeysScrollWrapAndPage) {
    list(20, 5);
    open();
    ASSERT_EQ(hooks, (std::vector<Hook>{{CD, 0, 100}}));
    struct Step {
        int key, pos, top;
    };
    // Up and down scroll a row at a time and wrap with the view jumping to the end; right and left
    // page, keeping the focus's place on the screen until the view meets an end.
    const Step steps[] = {{DOWN, 1, 0},    {DOWN, 2, 0}, {RIGHT, 7, 5}, {RIGHT, 12, 10}, {RIGHT, 17, 15},
                          {RIGHT, 19, 15}, {DOWN, 0, 0}, {UP, 19, 15},  {UP, 18, 15},    {LEFT, 13, 10},
                          {LEFT, 8, 5},    {LEFT, 3, 0}, {LEFT, 0, 0},  {UP, 19, 15},    {DOWN, 0, 0}};
    for (const Step& s : steps) {
        tap(s.key);
        EXPECT_EQ(m->getPos(), s.pos) << "key " << s.key;
        EXPECT_EQ(view(), (std::array<int, 2>{0, s.top})) << "key " << s.key << " to " << s.pos;
    }
    // Every move landed on another item and told the hook.
    ASSERT_EQ(hooks.size(), 1 + std::size(steps));
    EXPECT_EQ(hooks[3], (Hook{CD, 7, 107}));
    EXPECT_EQ(hooks.back(), (Hook{CD, 0, 100}));

    tap(DOWN);
    tap(DOWN);
    tap(ENTER);
    EXPECT_EQ(m->getResult(), 2);
    EXPECT_EQ(m->getResultCd(), 102);
    EXPECT_EQ(m->getResultItem(), m->getItemPos(2));
    EXPECT_FALSE(Bamen::isPause());
    // Chosen: keys no longer move it.
    tap(DOWN);
    EXPECT_EQ(m->getPos(), 2);
    // Started again, it takes keys with a fresh result.
    m->startCd(CD);
    EXPECT_EQ(m->getResult(), -1);
    fd.frame();
    tap(DOWN);
    EXPECT_EQ(m->getPos(), 3);
}

TEST_F(Menus, ListOfTenWithAPageOfFour) {
    list(10, 4);
    m->setPos(7);
    m->setPos(5);
    EXPECT_EQ(view(), (std::array<int, 2>{0, 4}));
    open();
    tap(RIGHT);
    EXPECT_EQ(m->getPos(), 9);
    EXPECT_EQ(m->getNowTop(), 6);
    m->setPos(2);
    EXPECT_EQ(m->getNowTop(), 2);
    tap(LEFT);
    EXPECT_EQ(m->getPos(), 0);
    EXPECT_EQ(m->getNowTop(), 0);
    // Past the end: the last item, scrolled into view; below zero the first.
    m->setPos(50);
    EXPECT_EQ(m->getPos(), 9);
    EXPECT_EQ(m->getNowTop(), 6);
    EXPECT_EQ(m->getCurPos(), 9);
    m->setPos(-4);
    EXPECT_EQ(m->getPos(), 0);
    EXPECT_EQ(m->getNowTop(), 0);
}

TEST_F(Menus, NextPagePullsTheFocusAlongAndWrapsFromTheLastPage) {
    list(20, 5);
    m->setPos(2);
    open();
    const size_t calls = hooks.size();
    m->nextPage();
    EXPECT_EQ(m->getNowTop(), 5);
    EXPECT_EQ(m->getPos(), 5);
    m->setPos(8);
    m->nextPage();
    EXPECT_EQ(m->getNowTop(), 10);
    EXPECT_EQ(m->getPos(), 10);
    m->nextPage();
    EXPECT_EQ(m->getNowTop(), 15);
    EXPECT_EQ(m->getPos(), 15);
    m->nextPage();
    EXPECT_EQ(m->getNowTop(), 0);
    EXPECT_EQ(m->getPos(), 0);
    EXPECT_EQ(hooks.size(), calls);
}

TEST_F(Menus, KeysTogetherAndAKeyHeldIntoTheMenu) {
    list(20, 5);
    // Held from the screen before: no move until pressed afresh.
    fd.key(DOWN, true);
    fd.frame();
    open();
    fd.frame(12);
    EXPECT_EQ(m->getPos(), 0);
    fd.key(DOWN, false);
    fd.frame();
    tap(DOWN);
    EXPECT_EQ(m->getPos(), 1);
    // Down wins over Up.
    fd.key(UP, true);
    fd.key(DOWN, true);
    fd.frame();
    EXPECT_EQ(m->getPos(), 2);
    fd.key(UP, false);
    fd.key(DOWN, false);
    fd.frame();
    // Enter with a direction chooses without moving.
    fd.key(ENTER, true);
    fd.key(DOWN, true);
    fd.frame();
    EXPECT_EQ(m->getResult(), 2);
    EXPECT_EQ(m->getPos(), 2);
}

TEST_F(Menus, TouchFocusesFirstAndChoosesOnTheNextTouch) {
    list(20, 5);
    open();
    press(50, 14 + 3 * 20 + 10);  // item 3
    fd.frame(3);
    EXPECT_EQ(m->getPos(), 3);
    EXPECT_EQ(m->getResult(), -1);
    EXPECT_EQ(m->getCurPos(), -1);
    EXPECT_EQ(hooks.back(), (Hook{CD, 3, 103}));
    lift();
    EXPECT_EQ(m->getCurPos(), 3);
    press(50, 14 + 3 * 20 + 2);
    fd.frame();
    EXPECT_EQ(m->getResult(), 3);
    EXPECT_FALSE(Bamen::isPause());
    lift();

    // A touch that begins on the focused item chooses it at once.
    m->startCd(CD);
    fd.frame();
    press(20, 14 + 3 * 20);
    fd.frame();
    EXPECT_EQ(m->getResult(), 3);
}

TEST_F(Menus, ATouchBeforeTheFirstFrameOnlyChoosesTheFocusedItem) {
    list(20, 5);
    m->setPos(3);
    m->startCd(CD);
    press(50, 14 + 10);  // item 0, not the focused one
    fd.frame();
    EXPECT_EQ(m->getResult(), -1);
    EXPECT_EQ(m->getPos(), 0);
    lift();
    m->setPos(3);
    m->startCd(CD);
    press(50, 14 + 3 * 20 + 10);
    fd.frame();
    EXPECT_EQ(m->getResult(), 3);
    lift();
}

TEST_F(Menus, HeldScrollAboveTheCellsIsPacedAndNeverWraps) {
    list(20, 5);
    m->setPos(10);
    open();
    ASSERT_EQ(m->getNowTop(), 6);
    press(50, 14 - 5);  // within one cell height above the cells
    std::vector<int> stepped;
    for (int f = 0; f < 17; ++f) {
        const int before = m->getPos();
        fd.frame();
        if (m->getPos() != before) stepped.push_back(f);
    }
    EXPECT_EQ(stepped, (std::vector<int>{0, 8, 12, 14, 16}));
    EXPECT_EQ(m->getPos(), 5);
    EXPECT_EQ(m->getNowTop(), 5);
    fd.frame(40);
    EXPECT_EQ(m->getPos(), 0);
    EXPECT_EQ(m->getNowTop(), 0);
    EXPECT_EQ(m->getResult(), -1);
    lift();
    // Just below the cells: a step down.
    press(50, 14 + 100 + 5);
    fd.frame();
    EXPECT_EQ(m->getPos(), 1);
    lift();
}

TEST_F(Menus, DragBeyondTheTopRowScrollsRowByRow) {
    list(20, 5);
    m->setPos(10);
    open();
    press(50, 14 + 2 * 20 + 10);  // item 8
    fd.frame();
    EXPECT_EQ(m->getPos(), 8);
    move(50, 24);  // onto the top visible row: item 6
    fd.frame();
    EXPECT_EQ(m->getPos(), 6);
    move(50, 22);  // not more than 3 px beyond: the drag's start follows the finger
    fd.frame();
    EXPECT_EQ(m->getPos(), 6);
    move(50, 18);
    fd.frame();
    EXPECT_EQ(m->getPos(), 5);
    EXPECT_EQ(m->getNowTop(), 5);
    fd.frame(60);
    EXPECT_EQ(m->getPos(), 0);
    EXPECT_EQ(m->getNowTop(), 0);
    lift();
    EXPECT_EQ(m->getResult(), -1);
}

TEST_F(Menus, TouchesOnTheBarItsEdgesAndOutsideTheWindow) {
    list(20, 5);
    open();
    struct Case {
        int x, y, from, pos, top;
    };
    // The bar zone starts 9 px left of the bar (113); rows map over the bar's free length. Touches
    // below or above the window may still land on an off-page item.
    const Case cases[] = {
        {5, 60, 10, 10, 6},     // left of the window: nothing
        {50, 200, 0, 9, 5},     // below the window: item 9 lies there off the page
        {120, 113, 0, 19, 15},  // the bar zone on the bar's last pixel row: the last item
        {113, 14, 10, 0, 0},    // the bar zone's first column on the bar's top edge: the first row
        {124, 114, 10, 10, 6},  // the bar's column just below its end: nothing
        {124, 13, 10, 10, 6},   // and just above it: nothing
        {200, 50, 0, 7, 3},     // right of the window, level with the bar: the bar's row 7
    };
    for (const Case& c : cases) {
        m->setPos(c.from);
        fd.frame();
        press(c.x, c.y);
        fd.frame();
        lift();
        EXPECT_EQ(m->getPos(), c.pos) << c.x << "," << c.y;
        EXPECT_EQ(m->getNowTop(), c.top) << c.x << "," << c.y;
    }
    EXPECT_EQ(m->getResult(), -1);
    // The bar zone overlaps the inner area by 5 px: there a touch on the focused item's row
    // chooses it like a touch on its cell.
    m->setPos(0);
    fd.frame();
    press(114, 15);
    fd.frame();
    EXPECT_EQ(m->getResult(), 0);
    lift();
}

// ---- The 7-item grid -------------------------------------------------------------------------

TEST_F(Menus, GridLinksSkipTheEmptyCellsOfTheShortRow) {
    grid(7, 3, 3, 2);
    EXPECT_EQ(m->getSuuColum(), 3);
    EXPECT_EQ(m->getSuuRow(), 3);
    // Neighbour of each item: up, right, down, left.
    const std::array<std::array<int, 4>, 7> want{
        {{6, 1, 3, 2}, {4, 2, 4, 0}, {5, 0, 5, 1}, {0, 4, 6, 5}, {1, 5, 1, 3}, {2, 3, 2, 4}, {3, 6, 0, 6}}};
    for (int i = 0; i < 7; ++i)
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(m->getItemPos(i)->getTonari(d)->getNo(), want[i][d]) << "item " << i << " dir " << d;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(m->getPosX(i), i % 3);
        EXPECT_EQ(m->getPosY(i), i / 3);
    }
}

TEST_F(Menus, GridByKeysAndTouches) {
    grid(7, 3, 3, 2);
    open();
    tap(DOWN);
    tap(DOWN);
    EXPECT_EQ(m->getPos(), 6);
    EXPECT_EQ(view(), (std::array<int, 2>{0, 1}));
    tap(RIGHT);  // alone in its row
    EXPECT_EQ(m->getPos(), 6);
    tap(DOWN);
    EXPECT_EQ(m->getPos(), 0);
    EXPECT_EQ(view(), (std::array<int, 2>{0, 0}));
    tap(LEFT);
    tap(UP);
    EXPECT_EQ(m->getPos(), 5);
    tap(RIGHT);
    EXPECT_EQ(m->getPos(), 3);
    EXPECT_EQ(hooks, (std::vector<Hook>{{CD, 0, 100},
                                        {CD, 3, 103},
                                        {CD, 6, 106},
                                        {CD, 0, 100},
                                        {CD, 2, 102},
                                        {CD, 5, 105},
                                        {CD, 3, 103}}));

    // Touch item 4 (column 1, row 1), then touch it again to choose.
    press(134 + 29 + 14, 14 + 26 + 13);
    fd.frame();
    lift();
    EXPECT_EQ(m->getPos(), 4);
    tap(DOWN);
    EXPECT_EQ(m->getPos(), 1);
    tap(LEFT);
    tap(DOWN);
    tap(DOWN);
    ASSERT_EQ(m->getPos(), 6);
    ASSERT_EQ(m->getNowTop(), 1);
    // The empty cell beside item 6 is inside the window but holds no item: it chooses nothing.
    press(134 + 29 + 14, 14 + 26 + 13);
    fd.frame(3);
    EXPECT_EQ(m->getResult(), -1);
    lift();
    press(134 + 14, 14 + 26 + 13);
    fd.frame();
    EXPECT_EQ(m->getResult(), 6);
    EXPECT_EQ(m->getResultCd(), 106);
    lift();
}

TEST_F(Menus, GridColumnsCappedAtTheItemCount) {
    grid(3, 5, 3, 1);
    EXPECT_EQ(m->getSuuColum(), 3);
    EXPECT_EQ(m->getSuuRow(), 1);
    EXPECT_FALSE(win.isScrTate());
    EXPECT_FALSE(win.isScrYoko());
    open();
    tap(RIGHT);
    tap(RIGHT);
    tap(RIGHT);
    EXPECT_EQ(m->getPos(), 0);
    tap(UP);
    EXPECT_EQ(m->getPos(), 0);
}

TEST_F(Menus, AnEmptyMenuCallsTheHookWithNothing) {
    list(0, 5);
    open();
    EXPECT_EQ(hooks, (std::vector<Hook>{{CD, -1, -1}}));
    tap(ENTER);
    tap(DOWN);
    press(50, 24);
    fd.frame();
    lift();
    EXPECT_EQ(m->getResult(), -1);
    EXPECT_EQ(m->getPos(), -1);
    EXPECT_TRUE(Bamen::isPause());
    EXPECT_EQ(win.getWaku(), nullptr);
    m->nextPage();
    m->setPos(4);
    EXPECT_EQ(m->getPos(), -1);
}

TEST_F(Menus, PauseKeepsTheWindowAndStopRemovesIt) {
    list(20, 5);
    open();
    m->pause(0);
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_TRUE(win.isAlive());
    EXPECT_TRUE(win.isCurBack());
    EXPECT_FALSE(win.isCurWaku());
    tap(DOWN);
    EXPECT_EQ(m->getPos(), 0);
    m->pause(1);
    EXPECT_FALSE(win.isCurBack());
    m->startCd(CD);
    EXPECT_TRUE(win.isCurWaku());
    tap(DOWN);
    EXPECT_EQ(m->getPos(), 1);
    m->release();
    m = nullptr;
    EXPECT_FALSE(win.isAlive());
}

TEST(MenuDispatch, UnknownCodesDoNothing) {
    int hooked = 0, painted = 0;
    Main::menuHooks[5] = [&](int, int, int) { ++hooked; };
    Main::menuPainters[5] = [&](JGraphics*, int, int, int, int, int, int, int, int, MenuItem*) { ++painted; };
    Main::updateMenu(6, 0, 0);
    Main::paintMenu1(nullptr, 6, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_EQ(hooked + painted, 0);
    Main::updateMenu(5, 0, 0);
    Main::paintMenu1(nullptr, 5, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(painted, 1);
    Main::menuHooks.clear();
    Main::menuPainters.clear();
}

}  // namespace
}  // namespace orv
