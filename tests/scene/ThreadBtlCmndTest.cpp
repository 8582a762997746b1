// The command input driven by keys only: four companions without automatic mode against three
// enemies on the sample tables; each test plays the first companion's command and checks the action
// it leads to, the soft-key stack and the cursor memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "anim/BtlAnim.h"
#include "layer/LayerMonster.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "support/BattleRun.h"
#include "support/FrameDriver.h"
#include "support/Steps.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

constexpr int ENTER = 0, UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4, SOFT1 = 5;

struct CmndRun {
    CmndRun() {
        for (int i = 0; i < 4; ++i) Main::getPal(i)->auto_ = 0;
        t = run.start();
    }
    // Runs until the command menu waits for a key; returns the soft-key depth there.
    int untilMenu() {
        for (int f = 0; f < 2000 && !t->isEnded(); ++f) {
            run.fd->frame();
            if (t->getMenuCmnd() && t->getMenuCmnd()->getResult() < 0 && t->isWaitingSelf())
                return Softkey::getSuu();
        }
        ADD_FAILURE() << "no command menu";
        return -1;
    }
    void press(int k, int n = 1) {
        test::press(*run.fd, k, n);
        run.fd->frame(2);
    }
    // The first action line after the keys, with the soft-key depth seen when it appeared.
    std::string nextAct(int& depth) {
        for (int f = 0; f < 200; ++f) {
            const size_t seen = run.fd->host().traces.size();
            run.fd->frame();
            const auto& tr = run.fd->host().traces;
            for (size_t i = seen; i < tr.size(); ++i)
                if (tr[i].rfind("act|0|", 0) == 0) {
                    depth = Softkey::getSuu();
                    return tr[i];
                }
        }
        return "";
    }
    std::string act(int slot, int action, int what, int group, int aite) const {
        return "act|0|" + std::to_string(slot) + "|" + std::to_string(action) + "|" + std::to_string(what) +
               "|" + std::to_string(group) + "|" + std::to_string(aite);
    }
    test::BattleRun run;
    std::shared_ptr<ThreadBtl> t;
};

int cost(int m) {
    return Main::INF_MGC[static_cast<size_t>(m)].numOr0(static_cast<size_t>(Main::IM_USE));
}

// The first sample magic that passes ok, or -1.
template <class F>
int findMgc(F ok) {
    for (int m = 0; m < static_cast<int>(Main::INF_MGC.size()); ++m)
        if (Main::usableMgcBtl(m) && ok(m)) return m;
    return -1;
}

int findItm(int mgc) {
    for (int i = 0; i < static_cast<int>(Main::INF_ITM.size()) && i < Main::SUU_KIND_ITEM; ++i)
        if (Main::usableItmBtl(i) && Main::getItmCol(i, Main::II_MGC) == mgc) return i;
    return -1;
}

// Enter on attack, down and Enter on the second enemy: the target cursor on that sprite, the other
// enemies dimmed, the action against enemy 1, the soft keys as deep as before the menu.
TEST(ThreadBtlCmndTest, AttackOnTheSecondEnemyByKeys) {
    CmndRun r;
    const int depth = r.untilMenu();
    const int me = r.t->noPal;
    r.press(ENTER);
    ASSERT_TRUE(r.t->isMenuEne());
    EXPECT_EQ(Softkey::getSuu(), depth + 1);
    r.press(DOWN);
    // The sample battle carries no cursor animation; where one is loaded it follows the cursor.
    if (ThreadBtl::animSelEne) {
        EXPECT_EQ(ThreadBtl::animSelEne->getTarget(), ThreadBtl::sprEnes[1][1].get());
        EXPECT_TRUE(ThreadBtl::animSelEne->isPlaying());
    }
    EXPECT_EQ(ThreadBtl::sprEnes[1][1]->getAlpha(), 0);
    EXPECT_EQ(ThreadBtl::sprEnes[1][0]->getAlpha(), ThreadBtl::ALPHA_DIM);
    EXPECT_EQ(ThreadBtl::sprEnes[1][2]->getAlpha(), ThreadBtl::ALPHA_DIM);
    r.press(ENTER);
    int d = -1;
    EXPECT_EQ(r.nextAct(d), r.act(me, Battler::ACT_ATK, -1, 1, 1));
    EXPECT_EQ(d, depth - 1);
    EXPECT_EQ(ThreadBtl::sprEnes[1][0]->getAlpha(), 0);
    EXPECT_EQ(Main::getPosCmnd(me, Main::POS_CMND_AITE), 1);
    EXPECT_EQ(r.run.fd->escaped(), std::vector<std::string>{});
}

// "modoru" from the enemy list gives a fresh command menu with the same soft-key depth; the
// soft key "auto" then lets the AI choose.
TEST(ThreadBtlCmndTest, BackFromTheTargetAndTheAutoKey) {
    CmndRun r;
    const int depth = r.untilMenu();
    r.press(ENTER);
    ASSERT_TRUE(r.t->isMenuEne());
    r.press(SOFT1);
    EXPECT_FALSE(r.t->isMenuEne());
    ASSERT_NE(r.t->getMenuCmnd(), nullptr);
    EXPECT_EQ(Softkey::getSuu(), depth);
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("auto")));
    r.press(SOFT1);
    int d = -1;
    EXPECT_EQ(r.nextAct(d).rfind("act|0|" + std::to_string(r.t->noPal) + "|", 0), 0u);
    EXPECT_EQ(d, depth - 1);
}

// The remembered enemy cursor: kept when below the number of living enemies, ignored past it.
TEST(ThreadBtlCmndTest, RememberedEnemyCursor) {
    for (const auto& [mem, want] : {std::pair{2, 2}, std::pair{3, 0}, std::pair{9, 0}}) {
        CmndRun r;
        r.untilMenu();
        Main::setPosCmnd(r.t->noPal, Main::POS_CMND_AITE, mem);
        r.press(ENTER);
        ASSERT_TRUE(r.t->isMenuEne());
        EXPECT_EQ(r.t->getMenuPal()->getPos(), want) << mem;
    }
}

// A single-enemy spell chosen by keys; a spell that costs more than the MP left and one that costs
// nothing are refused, the latter with the fixed text.
TEST(ThreadBtlCmndTest, SpellOnAnEnemyAndTheRefusals) {
    CmndRun r;
    r.untilMenu();
    Battler& a = *r.t->btlAct;
    const int atk = findMgc([&](int m) {
        return Main::isMgcToEne(m) && !Main::isMgcAll(m) && cost(m) > 0 && cost(m) <= a.getMp();
    });
    const int dear = findMgc([&](int m) { return cost(m) > a.getMp(); });
    ASSERT_GE(atk, 0);
    a.mgcs.fill(-1);
    a.mgcs[0] = atk;
    int slot = 1;
    if (dear >= 0) a.mgcs[static_cast<size_t>(slot++)] = dear;
    r.press(DOWN);
    r.press(ENTER);
    ASSERT_NE(r.t->getMenuMgc(), nullptr);
    EXPECT_EQ(Main::noItmPaint, atk);
    if (dear >= 0) {
        r.press(RIGHT);  // the second spell
        EXPECT_EQ(Main::noItmPaint, dear);
        r.press(ENTER);
        ASSERT_NE(r.t->getMenuMgc(), nullptr);  // refused, still choosing
        EXPECT_FALSE(r.t->isMenuEne());
        r.press(LEFT);
    }
    r.press(ENTER);
    ASSERT_TRUE(r.t->isMenuEne());
    EXPECT_EQ(r.t->getMenuMgc(), nullptr);
    r.press(ENTER);
    int d = -1;
    EXPECT_EQ(r.nextAct(d), r.act(r.t->noPal, Battler::ACT_MGC, atk, 1, 0));
    EXPECT_EQ(Main::getPosCmnd(r.t->noPal, Main::POS_CMND_MGC), 0);
}

TEST(ThreadBtlCmndTest, SpellOfCostZeroShowsTheFixedText) {
    CmndRun r;
    r.untilMenu();
    Battler& a = *r.t->btlAct;
    const int free = findMgc([](int m) { return cost(m) == 0; });
    if (free < 0) GTEST_SKIP() << "no spell of cost 0 in the sample";
    a.mgcs.fill(-1);
    a.mgcs[0] = free;
    r.press(DOWN);
    r.press(ENTER);
    r.press(ENTER);
    ASSERT_TRUE(SceneEvent::taskMsg && SceneEvent::taskMsg->getMsg());
    EXPECT_NE(SceneEvent::taskMsg->getMsg()->getMsg().find("この魔法は準備中のため使用できません"),
              std::string::npos);
    // Read, the spell list takes keys again.
    for (int i = 0; i < 10 && !(r.t->getMenuMgc() && r.t->getMenuMgc()->getResult() < 0); ++i) {
        r.press(ENTER);
        r.run.fd->frame(10);
    }
    ASSERT_NE(r.t->getMenuMgc(), nullptr);
    EXPECT_LT(r.t->getMenuMgc()->getResult(), 0);
}

// A healing item on one ally: the cursor starts on the first ally it fits; the action uses it there.
TEST(ThreadBtlCmndTest, ItemOnTheFirstFittingAlly) {
    CmndRun r;
    r.untilMenu();
    const int heal = findMgc([](int m) {
        return !Main::isMgcToEne(m) && !Main::isMgcAll(m) && !Main::isMgcToMe(m) &&
               Main::INF_MGC[static_cast<size_t>(m)].numOr0(static_cast<size_t>(Main::IM_HP)) > 0 &&
               findItm(m) >= 0;
    });
    ASSERT_GE(heal, 0);
    const int itm = findItm(heal);
    Main::isGetItm[static_cast<size_t>(itm)] = true;
    Main::setItem(itm, 3);
    // The fallen are skipped: the cursor starts on the first ally the spell fits.
    const int me = r.t->noPal;
    std::vector<int> fallen;
    for (int i = 0; i < me; ++i) {
        Battler::getMember(0, i).setHp(0);
        fallen.push_back(i);
    }
    ASSERT_FALSE(fallen.empty()) << "the first to choose is slot " << me;
    const int hurt = me;
    r.press(DOWN, 2);
    r.press(ENTER);
    ASSERT_NE(r.t->getMenuMgc(), nullptr);
    r.t->getMenuMgc()->setPos(0);
    for (int k = 0; k < r.t->getMenuMgc()->getSuuItem(); ++k)
        if (r.t->getMenuMgc()->getItemPos(k)->getCd() == itm) r.t->getMenuMgc()->setPos(k);
    r.press(ENTER);
    ASSERT_NE(r.t->getMenuPal(), nullptr);
    EXPECT_FALSE(r.t->isMenuEne());
    EXPECT_EQ(r.t->getMenuPal()->getItem()->getCd(), hurt);
    if (ThreadBtl::animSelEne) {
        EXPECT_EQ(ThreadBtl::animSelEne->getTarget(), ThreadBtl::sprEnes[0][static_cast<size_t>(hurt)].get());
    }
    // A fallen ally is refused without a word.
    r.press(UP);
    r.press(ENTER);
    ASSERT_NE(r.t->getMenuPal(), nullptr);
    EXPECT_LT(r.t->getMenuPal()->getResult(), 0);
    r.press(DOWN);
    r.press(ENTER);
    int d = -1;
    EXPECT_EQ(r.nextAct(d), r.act(r.t->noPal, Battler::ACT_ITM, itm, 0, hurt));
    EXPECT_EQ(Main::getPosCmnd(me, Main::POS_CMND_MIKATA), hurt);
}

// The escape asks once per battle: "iie" gives the command menu back, "yes" flees.
TEST(ThreadBtlCmndTest, EscapeConfirmedOnce) {
    Main::needConfEsc = true;
    CmndRun r;
    const int depth = r.untilMenu();
    r.press(UP);  // wraps to escape
    r.press(ENTER);
    ASSERT_NE(SceneThread::getMenuConfirm(), nullptr);
    EXPECT_EQ(SceneThread::getMenuConfirm()->getPos(), 1);
    r.press(ENTER);  // "iie"
    EXPECT_EQ(r.untilMenu(), depth);
    EXPECT_FALSE(r.t->sumiConfEscape);
    r.press(ENTER);  // the cursor remembered on escape
    ASSERT_NE(SceneThread::getMenuConfirm(), nullptr);
    r.press(LEFT);
    r.press(ENTER);  // "yes"
    int d = -1;
    EXPECT_EQ(r.nextAct(d).rfind("act|0|" + std::to_string(r.t->noPal) + "|4|", 0), 0u);
    EXPECT_TRUE(r.t->sumiConfEscape);
    Main::needConfEsc = false;
}

// A confused companion's random item: only the bag's battle items priced 8 to 59 are used, on a
// target they fit; anything else (or an empty bag) leaves it to flee.
TEST(ThreadBtlCmndTest, ConfusedCompanionsItemByPrice) {
    CmndRun r;
    r.untilMenu();
    Battler& a = *r.t->btlAct;
    Main::itms.fill(0);
    EXPECT_FALSE(r.t->setActItmRnd(a));
    int tried = 0;
    for (int i = 0; i < static_cast<int>(Main::INF_ITM.size()) && i < Main::SUU_KIND_ITEM; ++i) {
        if (!Main::usableItmBtl(i)) continue;
        const int mgc = Main::getItmCol(i, Main::II_MGC);
        const bool ally = !Main::isMgcAll(mgc) && !Main::isMgcToEne(mgc);
        if (Main::isMgcToMe(mgc) || (ally && !Main::usableMgcBtlTo(mgc, &Battler::getMember(0, 0)))) continue;
        Main::itms.fill(0);
        Main::isGetItm.fill(false);
        Main::isGetItm[static_cast<size_t>(i)] = true;
        Main::setItem(i, 1);
        a.action = -1;
        const int price = Main::getItmCol(i, Main::II_PRICE);
        a.noItm = -1;
        const bool used = r.t->setActItmRnd(a);
        // Only the list of usable items counts.
        const auto& l0 = Main::aryItmSort[0];
        if (std::none_of(l0.begin(), l0.end(), [&](const Main::ItmSort& e) { return e.no == i; })) {
            EXPECT_FALSE(used);
            continue;
        }
        EXPECT_EQ(used, price >= 8 && price < 60) << "item " << i << " price " << price;
        EXPECT_EQ(a.noItm, i);
        if (used) {
            EXPECT_EQ(a.action, Battler::ACT_ITM);
            EXPECT_EQ(a.noAiteGroup, Main::isMgcToEne(mgc) ? 1 : 0);
        }
        ++tried;
    }
    EXPECT_GT(tried, 0);
}

}  // namespace
}  // namespace orv
