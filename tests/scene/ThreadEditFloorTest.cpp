// The editor's floor settings and pickers on the real frame: entered from the floor list of a fresh
// editor (the upload check answered by the loopback server), driven by keys, checked on the model,
// the menus and the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssetRoot.h"
#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "edit/Editor.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadEdit.h"
#include "support/MenuPool.h"
#include "support/NetScreen.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "task/MenuItem.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

// Works as a script of key presses and waits against one running ThreadEdit. The fixture prepares
// a roster, a stock and the assets, open walks a new thread through the floor count and the floor
// list to one floor's settings, and the tests go on from there with entry, choose, read and press.
// Two states are compared after each step: the menus that ed hands out and the Floor objects held
// by Main::editor. The order of waits matters, because the same getter serves several menus in
// turn, so a wait has to name something that tells the new menu from the old one.
constexpr int ENTER = 0, UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4, SOFT_LEFT = 5, SOFT_RIGHT = 6;
// Roster: A and B of size 1, C of size 2, D of size 3, E a job that learns magic 148.
constexpr int A = 0, B = 1, C = 2, D = 3, E = 4;
// Items: a charm of 600 G (kind 4), a cheap herb (kind 3).
constexpr int I_600 = 36, I_HERB = 0;

// Owns the asset root that the global environment points to during a test, and holds the running
// thread only through a plain pointer, so both have to be let go in TearDown.
class ThreadEditFloorTest : public test::NetScreen {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(NetScreen::SetUp());
        // The editor loads the roster's pictures from the sample game's folder.
        saved = plat::env().assets;
        // The environment now points at a member of this fixture, so the old pointer is kept in
        // saved and must be put back before the fixture is destroyed.
        plat::env().assets = &assets;
        Game::PARAMS["dirImg"] = "img/";
        srv.serveGame();
        // The roster slot doubles as the index into JOBS, which works because A to D are 0 to 3.
        for (int s : {A, B, C, D}) test::joinPal(s, JOBS[s], 10).flgBtl = true;
        test::joinPal(E, 159, 10).setMgc(0, 148, 1);
        // The whole stock and the obtained flags are cleared before two items are put back, so
        // that the box picker has exactly two rows, the herb and the 600 G charm.
        for (int no = 0; no < Main::SUU_KIND_ITEM; ++no) Main::setItem(no, 0);
        Main::isGetItm.fill(false);
        Main::setItem(I_HERB, 5);
        Main::setItem(I_600, 1);
    }
    void TearDown() override {
        // Dropped before the base class tears down, since ed does not own the thread and must not
        // be used after it is gone.
        ed = nullptr;
        NetScreen::TearDown();
        plat::env().assets = saved;
    }

    static constexpr int JOBS[4]{5, 6, 41, 120};

    // The null test lets a wait begin before the editor has created the menu in question.
    static bool active(TaskMenuNormal* m) { return m && m->isUsed() && m->isWait(); }
    // Text on the screen is not looked at, since a value menu comes up under a prompt. True
    // therefore means either the settings or one of their value menus; a test that must know which
    // also checks the text or the item count.
    bool setShown() {
        return until([&] { return active(ed->getMenuSet()) && !SceneThread::getMenuConfirm(); });
    }
    // Unlike setShown this wants an empty screen text, so a refusal or a question still being
    // shown keeps it waiting.
    bool pickShown() {
        return until(
            [&] { return active(ed->getMenuPick()) && !SceneThread::getMenuConfirm() && shown().empty(); });
    }
    // A fresh editor of n floors, at floor k's settings (0-based).
    void open(int n, int k) {
        // The count menu starts on one floor, so n floors take n - 1 steps down: open(2, 1)
        // presses DOWN and ENTER, then toFloor(1) does the same in the list.
        auto t = std::make_shared<ThreadEdit>();
        t->init(0, 0);
        // The local pointer t ends with this method, so ed stays valid only as long as the thread
        // handed to startThread is kept there.
        ed = t.get();
        startThread(t);
        ASSERT_TRUE(until([&] { return active(ed->getMenuCount()); })) << shown();
        for (int i = 1; i < n; ++i) press(DOWN);
        press(ENTER);
        ASSERT_TRUE(list());
        toFloor(k);
    }
    bool list() {
        return until([&] { return active(ed->getMenuList()); });
    }
    // Counts k rows from where the list cursor stands, so it reaches floor k only when the cursor
    // is on the first floor.
    void toFloor(int k) {
        for (int i = 0; i < k; ++i) press(DOWN);
        press(ENTER);
        ASSERT_TRUE(setShown());
    }
    // The cursor of m walked to pos with the arrow keys (a list by rows only, a grid by both).
    void moveTo(TaskMenuNormal* m, int pos) {
        // The distance is worked out again after each key, rows first and columns once the row is
        // right: a target one row down and two columns left takes DOWN, then LEFT twice. The cap
        // of 40 keys turns a cursor that cannot get there into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 40 && m->getPos() != pos; ++i) {
            const int dy = m->getPosY(pos) - m->getPosY(m->getPos());
            const int dx = m->getPosX(pos) - m->getPosX(m->getPos());
            press(dy > 0 ? DOWN : dy < 0 ? UP : dx > 0 ? RIGHT : LEFT);
        }
        ASSERT_EQ(m->getPos(), pos);
    }
    // Does not wait after Enter, because what follows differs: another menu, the same picker, or a
    // message. The caller waits for the one it expects.
    void choose(TaskMenuNormal* m, int pos) {
        ASSERT_NO_FATAL_FAILURE(moveTo(m, pos));
        press(ENTER);
    }
    // Settings entry e, then its menu shown.
    void entry(int e) {
        ASSERT_NO_FATAL_FAILURE(choose(ed->getMenuSet(), e));
        // Entries below 5 open a value menu in the settings' place. From 5 on a picker may open or
        // a message may come instead, so that wait is left to the caller.
        if (e < 5) {
            ASSERT_TRUE(setShown());
        }
    }
    // The message waiting for a key is text; Enter dismisses it.
    void read(const std::string& text) {
        // The cursor is waited for because only then does the message take a key; the null test
        // comes first since there may be no message yet.
        ASSERT_TRUE(until([&] {
            return SceneEvent::taskMsg && SceneEvent::taskMsg->isAlive() &&
                   SceneEvent::taskMsg->isCursorShown();
        })) << text;
        EXPECT_EQ(shown(), text);
        press(ENTER);
        // Waiting for the text to go keeps the next key from reaching the message that is closing.
        ASSERT_TRUE(until([&] { return shown().empty(); }));
    }
    // Lists the codes in row order and keeps duplicates: two herb boxes give {0, 0}. For a roster
    // picker they are roster slots, for an item or box picker item numbers.
    std::vector<int> codes(TaskMenuNormal* m) {
        std::vector<int> out;
        for (int i = 0; i < m->getSuuItem(); ++i) out.push_back(m->getItemPos(i)->getCd());
        return out;
    }
    // Looked up on each call through Main::editor, so it can be used only while an editor exists.
    Floor& fl(int ix) { return *Main::editor->getFloor(ix); }

    ThreadEdit* ed = nullptr;
    plat::AssetRoot assets{test::sampleAssetRoot()};
    plat::AssetRoot* saved = nullptr;
};

// Uses the second of two floors, so that a change landing on the wrong floor shows up in the check
// of floor index 0.
TEST_F(ThreadEditFloorTest, SizeTakesTheWidthThenTheHeightAndLeavingTheHeightKeepsTheWidth) {
    ASSERT_NO_FATAL_FAILURE(open(2, 1));
    EXPECT_EQ(ed->getMenuSet()->getPos(), 0) << "the first entry from the floor list";
    EXPECT_EQ(ed->getMenuSet()->getSuuItem(), 8);
    EXPECT_EQ(Main::floorPaint, &fl(1));
    // This number counts from 1, so floor index 1 gives 2.
    EXPECT_EQ(Main::noItmPaint, 2);
    ASSERT_NO_FATAL_FAILURE(entry(0));
    EXPECT_EQ(shown(), Game::getString("edmsg0"));
    EXPECT_EQ(ed->getMenuSet()->getPos(), 2) << "the floor's width index";
    EXPECT_EQ(ed->getMenuSet()->getSuuItem(), 10);
    ASSERT_NO_FATAL_FAILURE(choose(ed->getMenuSet(), 3));
    // The prompt is part of the wait because width and height come from the same getter; an active
    // menu alone could still be the width grid.
    ASSERT_TRUE(until([&] { return active(ed->getMenuSet()) && shown() == Game::getString("edmsg1"); }));
    EXPECT_EQ(fl(1).getWix(), 3);
    EXPECT_EQ(ed->getMenuSet()->getPos(), 2) << "the floor's height index";

    // Back in the height step goes one step back, not out to the settings. The width was stored
    // when it was chosen, so the grid reopens on index 3.
    press(SOFT_LEFT);
    ASSERT_TRUE(until([&] { return active(ed->getMenuSet()) && shown() == Game::getString("edmsg0"); }));
    EXPECT_EQ(fl(1).getWix(), 3) << "the width chosen stays";
    EXPECT_EQ(ed->getMenuSet()->getPos(), 3);
    // Enter without moving takes the value under the cursor, so the two presses confirm width
    // index 3 and height index 2. Those give the view size of 30 by 24 checked below.
    press(ENTER);
    ASSERT_TRUE(until([&] { return active(ed->getMenuSet()) && shown() == Game::getString("edmsg1"); }));
    press(ENTER);
    ASSERT_TRUE(until([&] { return active(ed->getMenuSet()) && shown().empty(); }));
    EXPECT_EQ(ed->getMenuSet()->getSuuItem(), 8) << "back at the settings";
    EXPECT_EQ(ed->getMenuSet()->getPos(), 0);
    EXPECT_EQ(fl(1).getViewW(), 30);
    EXPECT_EQ(fl(1).getViewH(), 24);
    EXPECT_EQ(fl(0).getWix(), 2) << "the other floor is untouched";
    EXPECT_TRUE(Main::spr2->isAlive());
    EXPECT_TRUE(Main::spr->isAlive()) << "the dungeon pane is back";
}

// Goes through the four settings that hold a single index and visits each twice, once to leave
// with Back and once to choose.
TEST_F(ThreadEditFloorTest, EachValueSettingStartsOnTheValueAndStoresTheChoice) {
    ASSERT_NO_FATAL_FAILURE(open(1, 0));
    // now is the value a new floor starts with. pick is the last row in each case, so it equals
    // rows - 1, for example 8 of 9, which also proves that the end of the menu can be reached.
    struct Case {
        int entry;
        const char* prompt;
        int now, pick, rows;
        std::function<int(const Floor&)> read;
    };
    const Case cases[] = {
        {1, "edmsg2", 4, 8, 9, [](const Floor& f) { return f.getPos(); }},
        {2, "edmsg3", 5, 15, 16, [](const Floor& f) { return f.getDiffIx(); }},
        {3, "edmsg4", 0, 4, 5, [](const Floor& f) { return f.getLooks(); }},
        {4, "edmsg5", 3, 9, 10, [](const Floor& f) { return f.getEncIx(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        ASSERT_NO_FATAL_FAILURE(entry(c.entry));
        EXPECT_EQ(shown(), Game::getString(c.prompt));
        EXPECT_EQ(ed->getMenuSet()->getPos(), c.now);
        EXPECT_EQ(ed->getMenuSet()->getSuuItem(), c.rows);
        EXPECT_FALSE(Main::spr->isAlive()) << "the dungeon pane closes";
        // Back leaves the value, then the choice takes.
        press(SOFT_LEFT);
        // The empty text tells the settings from the value menu, which has its prompt on the
        // screen.
        ASSERT_TRUE(until([&] { return active(ed->getMenuSet()) && shown().empty(); }));
        EXPECT_EQ(c.read(fl(0)), c.now);
        EXPECT_EQ(ed->getMenuSet()->getPos(), c.entry) << "the cursor on the entry used";
        ASSERT_NO_FATAL_FAILURE(entry(c.entry));
        ASSERT_NO_FATAL_FAILURE(choose(ed->getMenuSet(), c.pick));
        ASSERT_TRUE(until([&] { return active(ed->getMenuSet()) && shown().empty(); }));
        EXPECT_EQ(c.read(fl(0)), c.pick);
        EXPECT_EQ(ed->getMenuSet()->getPos(), c.entry);
    }
    // The last case left encounter index 9, and that index stands for the value 100.
    EXPECT_EQ(fl(0).getEnc(), 100);

    // Back to the list and in again: the first entry.
    press(SOFT_LEFT);
    ASSERT_TRUE(list());
    toFloor(0);
    EXPECT_EQ(ed->getMenuSet()->getPos(), 0);
}

TEST_F(ThreadEditFloorTest, TheFloorPaneShowsTheChosenTileSet) {
    // In these pictures a pixel's colour depends on its place, so one pixel on the screen tells
    // which tile was drawn. They are set before the editor opens.
    Main::setBitmapData(0, test::coded(256, 256));
    Main::setBitmapData(1, test::coded(256, 64));
    ASSERT_NO_FATAL_FAILURE(open(1, 0));
    ASSERT_NO_FATAL_FAILURE(entry(3));
    ASSERT_NO_FATAL_FAILURE(choose(ed->getMenuSet(), 2));
    ASSERT_TRUE(until([&] { return active(ed->getMenuSet()) && shown().empty(); }));
    // Gives the pane time to be drawn with the new tile set before the screen is read.
    fd->frame(2);
    // The preview's lowest tile, at the pane's right edge, is the floor tile of tile set 2: four
    // tiles centred in the 72-pixel pane start at 4.
    const int flr = SceneField::RND_FLOOR[2] - 16;
    // The pane's right edge less one 16-pixel tile gives x. Four tiles take 64 of the 72 pixels,
    // so the column starts at 4 and its fourth tile at 4 + 48 = 52.
    const int x = Game::SCR_W - Main::W_WAKU - Main::W_MOJI - 16, y = (72 - 64) / 2 + 48;
    const plat::Bitmap& screen = fd->game().getGrp()->getBitmapData();
    // The screen bitmap has two pixels for each game unit, hence the doubling. The sheet has 16
    // tiles to a row, so a tile number splits into column and row: 35 would be column 3, row 2, at
    // (48, 32).
    EXPECT_EQ(screen.getPixel(2 * x, 2 * y), test::codeAt((flr % 16) * 16, (flr / 16) * 16));
}

TEST_F(ThreadEditFloorTest, EncounterPickerTogglesRefusesAndClears) {
    ASSERT_NO_FATAL_FAILURE(open(2, 0));
    // C guards a box on floor 2.
    fl(1).addItem(EdItem(I_HERB));
    // Set directly on the model and on the other floor, so the refusal of C below shows that the
    // rule looks beyond the floor being edited.
    fl(1).getItem(0).addEne(C);
    ASSERT_NO_FATAL_FAILURE(entry(5));
    ASSERT_TRUE(pickShown());
    TaskMenuNormal* m = ed->getMenuPick();
    EXPECT_EQ(codes(m), (std::vector<int>{A, B, C, D, E}));
    EXPECT_FALSE(Main::spr2->isAlive()) << "the floor pane closes";
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("edclr")));
    ASSERT_NO_FATAL_FAILURE(choose(m, A));
    ASSERT_TRUE(pickShown());
    ASSERT_NO_FATAL_FAILURE(choose(m, B));
    ASSERT_TRUE(pickShown());
    ASSERT_NO_FATAL_FAILURE(choose(m, C));
    // C is refused for guarding a box, E for the magic it knows; neither may reach the list, which
    // is why the count below is 2.
    ASSERT_NO_FATAL_FAILURE(read(Game::getString("ederr1")));
    ASSERT_NO_FATAL_FAILURE(choose(m, E));
    ASSERT_NO_FATAL_FAILURE(read(Game::getString("ederr0")));
    ASSERT_TRUE(pickShown());
    EXPECT_EQ(m->getPos(), E) << "the picker goes on where it was";
    EXPECT_EQ(fl(0).getSuuEne(), 2);
    EXPECT_EQ(fl(0).getEne(1), B);
    ASSERT_NO_FATAL_FAILURE(choose(m, A));
    ASSERT_TRUE(pickShown());
    // Choosing a listed monster removes it and the rest move up, so B goes from position 1 to 0.
    ASSERT_EQ(fl(0).getSuuEne(), 1) << "chosen again, A leaves the list";
    EXPECT_EQ(fl(0).getEne(0), B);

    // The right soft key asks before clearing. The question opens on yes, so RIGHT and Enter
    // answer no, and Enter alone answers yes.
    press(SOFT_RIGHT);
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() != nullptr; }));
    EXPECT_EQ(shown(), Game::getString("edmsg6"));
    press(RIGHT);
    press(ENTER);
    ASSERT_TRUE(pickShown());
    EXPECT_EQ(fl(0).getSuuEne(), 1) << "no keeps the list";
    press(SOFT_RIGHT);
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() != nullptr; }));
    press(ENTER);
    ASSERT_TRUE(pickShown());
    EXPECT_EQ(fl(0).getSuuEne(), 0);
    press(SOFT_RIGHT);
    // There is no event to wait for when nothing should happen, so a few frames are run before
    // checking that no question came up.
    fd->frame(4);
    EXPECT_EQ(SceneThread::getMenuConfirm(), nullptr) << "an empty list asks nothing";
    ASSERT_TRUE(pickShown());

    // Read while the picker is still open; the settings must come back with the same number of
    // soft keys, neither one left over nor one lost.
    const int softs = Softkey::getSuu();
    press(SOFT_LEFT);
    ASSERT_TRUE(setShown());
    EXPECT_EQ(ed->getMenuSet()->getPos(), 5);
    EXPECT_EQ(Softkey::getSuu(), softs);
    EXPECT_TRUE(Main::spr2->isAlive()) << "the floor pane is back";
}

// The settings menu turns from its text grid into the tile sets' drawn grid and back, and a
// picker takes its place: after each Back the pool and the stage hold what the settings alone
// held, and once the editor is left every menu is free and no menu window is left.
TEST_F(ThreadEditFloorTest, BackFromEachMenuLeavesThePoolAsTheSettingsHadItAndLeavingGivesItAllBack) {
    // Taken before the editor exists, as the mark to return to. At the settings one menu is in
    // use, so the count and list menus passed on the way hold none.
    const int all = test::freeMenus();
    ASSERT_NO_FATAL_FAILURE(open(1, 0));
    const int free = test::freeMenus(), windows = test::menuWindows();
    EXPECT_EQ(free, all - 1);
    EXPECT_EQ(windows, 1);
    // The settings' entries with the count of their menu's items: the start grid of texts, the
    // tile sets drawn, the encounter picker's roster.
    auto setOf = [&](int n) {
        // The item count is part of the wait because the settings and their value menus share a
        // getter, and the old menu may still be active just after the key.
        return until([&] {
            TaskMenuNormal* m = ed->getMenuSet();
            return active(m) && m->getSuuItem() == n && !SceneThread::getMenuConfirm();
        });
    };
    // Pairs a settings entry with the rows its menu must have; entry 5 is told apart because its
    // menu comes from getMenuPick.
    for (auto [e, n] : {std::pair{1, 9}, {3, 5}, {5, 5}}) {
        ASSERT_NO_FATAL_FAILURE(choose(ed->getMenuSet(), e));
        if (e == 5) {
            ASSERT_TRUE(pickShown());
            EXPECT_EQ(ed->getMenuPick()->getSuuItem(), n);
            EXPECT_EQ(test::freeMenus(), free) << "the picker's menu in place of the settings'";
        } else {
            ASSERT_TRUE(setOf(n)) << e;
        }
        press(SOFT_LEFT);
        ASSERT_TRUE(setOf(8)) << e;
        EXPECT_EQ(test::freeMenus(), free) << e;
        EXPECT_EQ(test::menuWindows(), windows) << e;
    }

    // Out through the floor list and the floor count, the changes dropped.
    press(SOFT_LEFT);
    ASSERT_TRUE(list());
    press(SOFT_LEFT);
    ASSERT_TRUE(until([&] { return active(ed->getMenuCount()); }));
    press(SOFT_LEFT);
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() != nullptr; }));
    press(ENTER);
    // The pool is counted only after the thread has ended, so a menu still being closed cannot
    // upset the totals.
    ASSERT_TRUE(until([&] { return th->isEnded(); }));
    EXPECT_EQ(test::freeMenus(), all);
    EXPECT_EQ(test::menuWindows(), 0);
}

TEST_F(ThreadEditFloorTest, BoxPickerOffersHeldItemsRefusesByDepthAndDeletesTheLastBox) {
    ASSERT_NO_FATAL_FAILURE(open(2, 0));
    ASSERT_NO_FATAL_FAILURE(entry(6));
    ASSERT_TRUE(pickShown());
    TaskMenuNormal* m = ed->getMenuPick();
    EXPECT_EQ(codes(m), (std::vector<int>{I_HERB, I_600}));
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("del")));
    ASSERT_NO_FATAL_FAILURE(choose(m, 1));
    // 600 G is too dear for floor 1, and the message names floor 2 as the first that may hold it.
    // The same item is accepted there at the end of this test.
    ASSERT_NO_FATAL_FAILURE(read(Game::getString("ederr8", {2})));
    ASSERT_TRUE(pickShown());
    EXPECT_EQ(fl(0).getSuuItem(), 0);
    ASSERT_NO_FATAL_FAILURE(choose(m, 0));
    ASSERT_TRUE(pickShown());
    ASSERT_NO_FATAL_FAILURE(choose(m, 0));
    ASSERT_TRUE(pickShown());
    EXPECT_EQ(fl(0).getSuuItem(), 2);
    EXPECT_EQ(Main::getItem(I_HERB), 5) << "boxing takes nothing from the stock";

    // "del" takes the last box at once, wherever the cursor is, then nothing on an empty floor.
    fl(0).getItem(1).addEne(A);
    // The cursor stands on the charm's row while both boxes hold herbs, so the deletion cannot be
    // following the cursor.
    ASSERT_NO_FATAL_FAILURE(moveTo(m, 1));
    // Two boxes go down to 1 and then 0, one for each press.
    for (int n : {1, 0}) {
        press(SOFT_RIGHT);
        ASSERT_TRUE(until([&] { return fl(0).getSuuItem() == n; }));
        ASSERT_TRUE(pickShown());
    }
    press(SOFT_RIGHT);
    fd->frame(4);
    ASSERT_TRUE(pickShown());
    EXPECT_FALSE(Main::editor->isMonsItm(A)) << "the box's guard is free again";

    press(SOFT_LEFT);
    ASSERT_TRUE(setShown());
    EXPECT_EQ(ed->getMenuSet()->getPos(), 6);
    press(SOFT_LEFT);
    ASSERT_TRUE(list());
    // The list cursor is still on the first floor after Back, so one step down reaches the second.
    ASSERT_NO_FATAL_FAILURE(toFloor(1));
    ASSERT_NO_FATAL_FAILURE(entry(6));
    ASSERT_TRUE(pickShown());
    // The cursor was left on row 1 for the other floor, and that place must not carry over.
    EXPECT_EQ(ed->getMenuPick()->getPos(), 0) << "the picker opens on its first row";
    ASSERT_NO_FATAL_FAILURE(choose(ed->getMenuPick(), 1));
    ASSERT_TRUE(pickShown());
    ASSERT_EQ(fl(1).getSuuItem(), 1) << "600 G goes on floor 2";
    EXPECT_EQ(fl(1).getItem(0).getItem(), I_600);
}

TEST_F(ThreadEditFloorTest, NothingToOfferAndNoBoxToGuardAreToldAndLeadBack) {
    // Emptied before the editor opens, so entry 6 has no item to offer and entry 7 finds a floor
    // without boxes. Both answer with a message in place of a picker.
    Main::setItem(I_HERB, 0);
    Main::setItem(I_600, 0);
    ASSERT_NO_FATAL_FAILURE(open(1, 0));
    ASSERT_NO_FATAL_FAILURE(entry(6));
    ASSERT_NO_FATAL_FAILURE(read(Game::getString("ederr3")));
    ASSERT_TRUE(setShown());
    EXPECT_EQ(ed->getMenuSet()->getPos(), 6);
    ASSERT_NO_FATAL_FAILURE(entry(7));
    ASSERT_NO_FATAL_FAILURE(read(Game::getString("ederr9")));
    ASSERT_TRUE(setShown());
    EXPECT_EQ(ed->getMenuSet()->getPos(), 7);
    EXPECT_TRUE(Main::spr2->isAlive());
}

TEST_F(ThreadEditFloorTest, GuardPickerFillsABoxBySizeAndGoesBackToTheBoxes) {
    ASSERT_NO_FATAL_FAILURE(open(1, 0));
    // Two boxes of the same item make their codes equal, so only the cursor position and the box's
    // address show which one is meant.
    fl(0).addItem(EdItem(I_HERB));
    fl(0).addItem(EdItem(I_HERB));
    fl(0).addEne(B);
    ASSERT_NO_FATAL_FAILURE(entry(7));
    ASSERT_TRUE(pickShown());
    EXPECT_EQ(codes(ed->getMenuPick()), (std::vector<int>{I_HERB, I_HERB}));
    ASSERT_NO_FATAL_FAILURE(moveTo(ed->getMenuPick(), 1));
    EXPECT_EQ(Main::edItemPaint, &fl(0).getItem(1)) << "the panel follows the box cursor";
    press(ENTER);
    ASSERT_TRUE(pickShown());
    TaskMenuNormal* m = ed->getMenuPick();
    EXPECT_EQ(codes(m), (std::vector<int>{A, B, C, D, E}));
    EXPECT_EQ(Main::edItemPaint, &fl(0).getItem(1));
    // Sizes 2 and 3 fit together in one box and leave no room for another guard.
    for (int no : {C, D}) {
        ASSERT_NO_FATAL_FAILURE(choose(m, no));
        ASSERT_TRUE(pickShown());
    }
    ASSERT_NO_FATAL_FAILURE(choose(m, A));
    ASSERT_NO_FATAL_FAILURE(read(Game::getString("ederr11")));
    // The box is full for B as well, but B is on the encounter list and gets that refusal, so that
    // rule is tested before the one on room.
    ASSERT_NO_FATAL_FAILURE(choose(m, B));
    ASSERT_NO_FATAL_FAILURE(read(Game::getString("ederr10")));
    ASSERT_TRUE(pickShown());
    EXPECT_EQ(fl(0).getItem(1).getSuuEne(), 2);
    EXPECT_EQ(fl(0).getItem(0).getSuuEne(), 0);

    // The box step and the guard step share getMenuPick, so the waits below compare the rows to
    // know which step is showing.
    const std::vector<int> boxes{I_HERB, I_HERB}, roster{A, B, C, D, E};
    press(SOFT_LEFT);
    ASSERT_TRUE(until([&] { return active(ed->getMenuPick()) && codes(ed->getMenuPick()) == boxes; }));
    EXPECT_EQ(ed->getMenuPick()->getPos(), 1) << "back at the box picker, on the box";
    press(ENTER);
    ASSERT_TRUE(until([&] { return active(ed->getMenuPick()) && codes(ed->getMenuPick()) == roster; }));
    EXPECT_EQ(ed->getMenuPick()->getPos(), B) << "the guard cursor remembered";
    // Clearing empties the box the picker was opened for, after a yes, and stays in the guard
    // picker.
    press(SOFT_RIGHT);
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() != nullptr; }));
    press(ENTER);
    ASSERT_TRUE(pickShown());
    EXPECT_EQ(fl(0).getItem(1).getSuuEne(), 0);
    press(SOFT_LEFT);
    ASSERT_TRUE(until([&] { return active(ed->getMenuPick()) && codes(ed->getMenuPick()) == boxes; }));
    // The first Back led from the guards to the boxes; this second one leads to the settings.
    press(SOFT_LEFT);
    ASSERT_TRUE(setShown());
    EXPECT_EQ(ed->getMenuSet()->getPos(), 7);
}

}  // namespace
}  // namespace orv
