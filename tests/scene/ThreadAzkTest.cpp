// Companion storage through its script command on the real field: depositing with its refusals
// and confirmation, withdrawing, the detail view's wrapping, and the usable places that item 132
// adds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Bamen.h"
#include "ByteArray.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Script.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadAzk.h"
#include "srt/ScrAsm.h"
#include "support/PlayState.h"
#include "support/ScreenPlay.h"
#include "support/TextBox.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;

constexpr int JOB = 4, STICK = 10;

// Drives the storage through a script on the field. Helpers that wait return false on a timeout,
// so tests wrap them in ASSERT_TRUE to stop before sending keys to the wrong screen.
struct Storage : ScreenPlay {
    void SetUp() override {
        ScreenPlay::SetUp();
        Main::initPals();
        Main::initItems();
    }
    // Empties the party first, so a test can call it again midway. Only companion 0 fights; the
    // others are in reserve.
    void party(int n) {
        Main::initPals();
        for (int i = 0; i < n; ++i) joinPal(i, JOB, 5).flgBtl = i == 0;
    }
    // Fills places 0 to n-1 directly, without the storage's own checks, which lets a test store
    // more than the usable places. Higher places keep what they held.
    static void store(int n) {
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<Pal>();
            p->init(JOB, "S" + std::to_string(i), true);
            Main::azks[static_cast<size_t>(i)] = std::move(p);
        }
    }
    // Variable 6 starts at 9, a value no test expects at the end, so a final 0 or 1 must have been
    // written by the command. The tests pass a storage mode plus 100 as the kind.
    void open(int kind) { ScreenPlay::open("SET_VAL 6 9\nCHGJOB 6 " + std::to_string(kind)); }
    // Null while the host holds no thread or one of another type, hence the check in atList. Fetch
    // it anew for each use instead of keeping it across frames.
    static std::shared_ptr<ThreadAzk> th() {
        return std::dynamic_pointer_cast<ThreadAzk>(SceneEvent::snBtl->thread);
    }
    static bool onTop() { return Bamen::getNowScene() == SceneEvent::snBtl.get() && Bamen::isPause(); }
    // Waits for a living menu with this code while the storage host is on top, then gives it one
    // more frame before the test sends keys.
    bool atList(int cd) {
        const bool ok = until([&] {
            auto t = th();
            TaskMenuNormal* m = t ? t->getMenu() : nullptr;
            return onTop() && m && m->isAlive() && m->getCd() == cd;
        });
        if (ok) play.frame();
        return ok;
    }
    // The cursor starts on yes, so Enter alone confirms and a no needs one step right first.
    // Without the question no key is sent.
    bool answer(bool yes) {
        const bool ok = until([&] {
            const TaskMenu* m = SceneThread::getMenuConfirm();
            return onTop() && m && m->isAlive() && shownMessage() == Game::getString("azkcnf");
        });
        EXPECT_TRUE(ok);
        if (!ok) return false;
        play.frame();
        if (!yes) play.tap(KEY_RIGHT);
        play.tap(KEY_ENTER);
        return true;
    }
    // Ends as 1 when a companion was moved and as 0 when none was, including refusals.
    int var6() const { return root->getVal(6); }
};

TEST_F(Storage, DepositingTheLastFreePlaceEndsWithStorageFull) {
    party(3);
    store(9);
    Pal& b = *Main::getPal(1);
    // P1 carries a stick into the deposit, to show below that equipment is not stored with its
    // owner.
    b.setItem(Main::getEquipAt(STICK), STICK);
    open(ThreadAzk::MD_2AZK + 100);
    ASSERT_TRUE(atList(ThreadAzk::CD_AZK));
    // A "no" returns to the list with nobody moved.
    pick(1);
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(atList(ThreadAzk::CD_AZK));
    EXPECT_EQ(Main::getSuuAzk(), 9);
    pick(1);
    ASSERT_TRUE(answer(true));
    // No room left: no second line.
    ASSERT_TRUE(read(Game::getString("azk0", {"P1"})));
    ASSERT_TRUE(read(Game::getString("azkerr1", {10})));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 1);
    // P2 does not move up into the freed slot: party numbers stay as they were, unlike the storage
    // places.
    EXPECT_FALSE(Main::isPal(1));
    ASSERT_NE(Main::azks[9], nullptr);
    EXPECT_EQ(Main::azks[9]->getName(), "P1");
    EXPECT_EQ(Main::azks[9]->getItem(Main::getEquipAt(STICK)), -1);
    // The stick taken off P1 is back among the party's items.
    EXPECT_EQ(Main::getItem(STICK), 1);
}

TEST_F(Storage, TheOnlyBattleMemberLeavesAndTheLastCompanionStays) {
    party(2);
    open(ThreadAzk::MD_2AZK + 100);
    ASSERT_TRUE(atList(ThreadAzk::CD_AZK));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(answer(true));
    // The deposit, and the places left on a line of their own.
    ASSERT_TRUE(readLines({Game::getString("azk0", {"P0"}), Game::getString("azk1", {9})}));
    ASSERT_TRUE(read(Game::getString("azkerr0")));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 1);
    // P1 was in reserve; with P0 gone it has to take over the fight, and the stored P0 loses its
    // flag.
    EXPECT_TRUE(Main::getPal(1)->flgBtl);
    EXPECT_FALSE(Main::azks[0]->flgBtl);
}

TEST_F(Storage, WithdrawingMovesTheRestUpAndJoinsTheReserve) {
    party(1);
    store(3);
    open(ThreadAzk::MD_2PAL + 100);
    ASSERT_TRUE(atList(ThreadAzk::CD_PAL));
    // The list has a row for each usable place, not just for the three taken ones.
    EXPECT_EQ(th()->getMenu()->getSuuItem(), 10);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("azk2", {"S0"})));
    ASSERT_TRUE(atList(ThreadAzk::CD_PAL));
    // The result is already 1 while the list is still open, so leaving later with the soft key
    // does not undo it.
    EXPECT_EQ(SceneEvent::snBtl->getResult(), 1);
    EXPECT_EQ(Main::getSuuAzk(), 2);
    EXPECT_EQ(Main::azks[0]->getName(), "S1");
    EXPECT_EQ(th()->getMenu()->getPos(), 0);
    ASSERT_TRUE(Main::isPal(1));
    EXPECT_EQ(Main::getPal(1)->getName(), "S0");
    EXPECT_FALSE(Main::getPal(1)->flgBtl);
    EXPECT_EQ(Main::palSort[1], 1);
    // An empty place does nothing.
    pick(5);
    play.frame(5);
    EXPECT_EQ(Main::getSuuAzk(), 2);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 1);
}

// Three of the ten places are taken, so the view has to turn around after the third and not run on
// into empty ones.
TEST_F(Storage, TheDetailViewWrapsOverTheOccupiedPlaces) {
    party(1);
    store(3);
    open(ThreadAzk::MD_2PAL + 100);
    ASSERT_TRUE(atList(ThreadAzk::CD_PAL));
    play.tap(KEY_DOWN);
    play.tap(KEY_DOWN);
    play.tap(KEY_SOFT2);
    // Two steps down from the first row lead to the third place, whose picture has code 1202; the
    // first place has 1200.
    ASSERT_TRUE(until([] { return Main::spr->isAlive() && Main::spr->getCd() == 1202; }));
    play.frame(2);
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("next")));
    struct Step {
        int key, cd;
    };
    // Down and the second soft key go forward, from the third place round to the first; up and
    // left go back round to the third. Enter leaves the view where it is.
    for (const Step& s : {Step{KEY_DOWN, 1200}, Step{KEY_UP, 1202}, Step{KEY_SOFT2, 1200},
                          Step{KEY_LEFT, 1202}, Step{KEY_ENTER, 1202}}) {
        play.tap(s.key);
        play.frame(2);
        EXPECT_EQ(Main::spr->getCd(), s.cd) << s.key;
    }
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atList(ThreadAzk::CD_PAL));
    EXPECT_FALSE(Main::spr->isAlive());
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("shousai")));
    EXPECT_EQ(Main::getSuuAzk(), 3);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 0);
}

TEST_F(Storage, RefusalsWhenNothingCanMove) {
    // Nothing stored.
    party(2);
    open(ThreadAzk::MD_2PAL + 100);
    ASSERT_TRUE(read(Game::getString("azkerr2")));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 0);
    // A full party.
    party(Main::SUU_PAL);
    store(1);
    open(ThreadAzk::MD_2PAL + 100);
    ASSERT_TRUE(atList(ThreadAzk::CD_PAL));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("azkerr3", {20})));
    ASSERT_TRUE(atList(ThreadAzk::CD_PAL));
    EXPECT_EQ(Main::getSuuAzk(), 1);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 0);
    // A kind without a mode ends at once.
    open(103);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 0);
    EXPECT_TRUE(play.traced("no storage mode"));
}

TEST_F(Storage, PlacesPastTheKeysStayStoredButHidden) {
    party(3);
    // Each of these items adds one usable place to the basic ten: with 3 of them 13 are usable,
    // with none 10 again.
    Main::setItem(Main::NO_ITEM_CAPA, 3);
    store(13);
    ASSERT_EQ(Main::getSuuAbleAzk(), 13);
    Main::setItem(Main::NO_ITEM_CAPA, 0);
    ASSERT_EQ(Main::getSuuAbleAzk(), 10);
    open(ThreadAzk::MD_2PAL + 100);
    ASSERT_TRUE(atList(ThreadAzk::CD_PAL));
    EXPECT_EQ(th()->getMenu()->getSuuItem(), 10);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    open(ThreadAzk::MD_2AZK + 100);
    // Thirteen stored against ten usable counts as full, so the deposit ends before any list
    // opens, and the message names the usable number.
    ASSERT_TRUE(read(Game::getString("azkerr1", {10})));
    ASSERT_TRUE(ended());
    // The three hidden companions are still counted.
    EXPECT_EQ(Main::getSuuAzk(), 13);
}

}  // namespace
}  // namespace orv
