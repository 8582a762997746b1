// How battles end, whole battles on the sample tables: victory pays and writes the party back,
// defeat warps to the recovery point or is turned around by the revive item, and an escape ends
// the battle at once.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "Battler.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadFriend.h"
#include "support/BattleRun.h"
#include "support/PlayState.h"
#include "task/TaskMenu.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

constexpr int ENTER = 0;

bool has(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

// Steps the battle to its end, answering every question and message with Enter; onFrame sees the
// transcript so far before each frame.
std::vector<std::string> runToEnd(test::BattleRun& run, ThreadBtl& t,
                                  const std::function<void(const std::vector<std::string>&)>& onFrame = {},
                                  const std::function<bool(const std::vector<std::string>&)>& keys = {}) {
    std::vector<std::string> lines;
    size_t seen = 0;
    for (int f = 0; f < 40000 && !t.isEnded(); ++f) {
        if (onFrame) onFrame(lines);
        if (keys && keys(lines)) {
            // The hook ran this frame's keys.
        } else if (f % 6 == 0)
            run.fd->tap(ENTER);
        else
            run.fd->frame();
        const auto& tr = run.fd->host().traces;
        for (; seen < tr.size(); ++seen) lines.push_back(tr[seen]);
    }
    EXPECT_TRUE(t.isEnded());
    EXPECT_EQ(Main::msgErr, "");
    return lines;
}

void weaken(int group, int hp) {
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        Battler& b = Battler::getMember(group, i);
        if (b.isActive()) b.setHp(hp);
    }
}

TEST(ThreadBtlEndTest, AWonBattlePaysWithSharesAndWritesBack) {
    test::BattleRun run;
    // Outside the party: one with the plain tenth, one wearing the charm for the full share.
    Pal& out = test::joinPal(4, 4, 5);
    Pal& charm = test::joinPal(5, 4, 5);
    charm.setItem(4, Main::NO_ITEM_LUCK2);
    Main::setVal(Main::NO_VAL_EXP2X, 1);
    Main::setVal(ThreadBtl::VAL_WINS, 3);
    const int gold0 = Main::getGold(), outExp = out.exp, charmExp = charm.exp;
    std::vector<int> exp0, mhp0, mmp0;
    for (int i = 0; i < 4; ++i) {
        exp0.push_back(Main::getPal(i)->exp);
        mhp0.push_back(Main::getPal(i)->getSts(Main::STS_MHP));
        mmp0.push_back(Main::getPal(i)->getSts(Main::STS_MMP));
    }
    auto t = run.start();
    weaken(1, 1);
    const auto lines = runToEnd(run, *t);
    ASSERT_EQ(t->btlResult, 0);
    EXPECT_EQ(SceneEvent::snBtl->getResult(), 0);
    EXPECT_EQ(t->fieldResult, 123);
    EXPECT_TRUE(has(lines, "msg|winbtl"));
    EXPECT_TRUE(
        has(lines, "msg|getgexp|" + std::to_string(t->eneGold) + "|" + std::to_string(2 * t->eneExp)));
    // Value 154 at 1: doubled, used up, and no line about what is left.
    EXPECT_FALSE(has(lines, "msg|exp2xZan"));
    EXPECT_EQ(Main::getVal(Main::NO_VAL_EXP2X), 0);
    EXPECT_EQ(Main::getVal(ThreadBtl::VAL_WINS), 4);
    EXPECT_EQ(Main::getGold(), gold0 + t->eneGold);
    const int share = 2 * t->eneExp;
    ASSERT_GT(share, 0);
    EXPECT_EQ(out.exp - outExp, share / 10);
    EXPECT_EQ(charm.exp - charmExp, share);
    // Enter took the last defeated enemy along: a new companion of its kind, whole, not written back.
    ASSERT_TRUE(has(lines, "msg|topal5"));
    ASSERT_GE(t->skipPos, 6);
    const Pal& joined = *Main::getPal(t->skipPos);
    EXPECT_EQ(joined.job, Main::eno2job(t->noLast));
    EXPECT_EQ(joined.getHp(), joined.getSts(Main::STS_MHP));
    for (int i = 0; i < 4; ++i) {
        const Pal& p = *Main::getPal(i);
        const Battler& b = Battler::getMember(0, i);
        // Written back, plus what a level-up of this battle added to the maximum.
        const size_t k = static_cast<size_t>(i);
        const int mhp = p.getSts(Main::STS_MHP), mmp = p.getSts(Main::STS_MMP);
        EXPECT_EQ(p.getHp(), std::min(mhp, b.getHp() + mhp - mhp0[k])) << i;
        EXPECT_EQ(p.getMp(), std::min(mmp, b.getMp() + mmp - mmp0[k])) << i;
        EXPECT_EQ(p.exp - exp0[static_cast<size_t>(i)], b.isAlive() ? share : 0) << i;
    }
}

TEST(ThreadBtlEndTest, ALostBattleEndsInTheWarpWithTheFirstMemberRevived) {
    test::BattleRun run;
    auto t = run.start();
    weaken(0, 1);
    const auto lines = runToEnd(run, *t);
    ASSERT_EQ(t->btlResult, 1);
    EXPECT_TRUE(has(lines, "msg|losebtl"));
    EXPECT_FALSE(has(lines, "msg|jb27"));
    EXPECT_FALSE(has(lines, "msg|btlrewng"));  // no advert service on this build
    EXPECT_EQ(t->fieldResult, 9);
    const Pal& first = *Main::getPal(Main::palSort[0]);
    EXPECT_EQ(first.getHp(), first.getSts(Main::STS_MHP));
    EXPECT_EQ(first.getMp(), first.getSts(Main::STS_MMP));
    EXPECT_EQ(Main::getPal(Main::palSort[1])->getHp(), 0);
}

TEST(ThreadBtlEndTest, TheReviveItemTurnsADefeatAround) {
    test::BattleRun run;
    Main::addItem(ThreadBtl::NOITM_REVIBE, 1);
    auto t = run.start();
    weaken(0, 1);
    size_t revivedAt = 0;
    // The question's and the revival's continuations are inline: the trail gets empty entries.
    bool named = false;
    const auto lines = runToEnd(run, *t, [&](const std::vector<std::string>& l) {
        if (!revivedAt && has(l, "msg|rewardOk")) {
            revivedAt = l.size();
            weaken(0, 1);  // the next wipe-out comes soon
        }
        const std::string trail = "," + Main::getLogs();
        named |=
            trail.find(",lose1a,") != std::string::npos || trail.find(",fukkatsu2,") != std::string::npos;
    });
    ASSERT_GT(revivedAt, 0u);
    EXPECT_FALSE(named);
    EXPECT_TRUE(has(lines, "msg|jb27"));
    EXPECT_EQ(Main::getItem(ThreadBtl::NOITM_REVIBE), 0);
    // The battle went on after the revival and was lost anew.
    bool turnAfter = false;
    int losses = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i >= revivedAt && lines[i].rfind("turn|", 0) == 0) turnAfter = true;
        losses += lines[i].rfind("msg|losebtl", 0) == 0;
    }
    EXPECT_TRUE(turnAfter);
    EXPECT_EQ(losses, 2);
    EXPECT_EQ(t->btlResult, 1);
    EXPECT_EQ(t->fieldResult, 9);
}

TEST(ThreadBtlEndTest, AnEscapeEndsTheBattleWithResultTwo) {
    test::BattleRun run;
    auto t = run.start();
    bool set = false;
    size_t seen = 0;
    const auto lines = runToEnd(run, *t, [&](const std::vector<std::string>& l) {
        // The first companion's action, while its announcement shows, becomes a sure flight.
        bool acted = false;
        for (; seen < l.size(); ++seen) acted |= l[seen].rfind("act|0|", 0) == 0;
        if (set || !acted) return;
        set = true;
        t->escapable = true;
        t->parNgEsc = -1;
        t->btlAct->action = Battler::ACT_ESC;
    });
    ASSERT_TRUE(set);
    EXPECT_EQ(t->btlResult, 2);
    EXPECT_EQ(SceneEvent::snBtl->getResult(), 2);
    EXPECT_EQ(t->fieldResult, 125);
    EXPECT_FALSE(has(lines, "msg|winbtl"));
    EXPECT_FALSE(has(lines, "msg|losebtl"));
}

TEST(ThreadBtlEndTest, FieldResultOfEachEnd) {
    test::BattleRun run;
    ThreadBtl t;
    struct Case {
        int r;
        bool noGameover, versus, friendBtl;
        int want;
    };
    for (const Case& c :
         {Case{0, false, false, false, 123}, Case{2, false, false, false, 125},
          Case{1, false, false, false, 9}, Case{1, true, false, false, 1}, Case{1, false, true, false, 1},
          Case{1, false, false, true, 1}, Case{0, false, false, true, 0}, Case{2, false, false, true, 2}}) {
        Main::setFlg(ThreadBtl::FLG_NO_GAMEOVER, c.noGameover);
        Main::setFlg(ThreadBtl::FLG_VERSUS, c.versus);
        ThreadFriend::isBtl = c.friendBtl;
        EXPECT_EQ(t.gameover(c.r), c.want) << c.r << c.noGameover << c.versus << c.friendBtl;
    }
    ThreadFriend::isBtl = false;
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Steps a won battle to its end, Enter on every message; the recruit question (after "topal0") is
// answered by yes (Enter) or no (right, then Enter).
std::vector<std::string> winAnswering(test::BattleRun& run, ThreadBtl& t, bool yes) {
    weaken(1, 1);
    bool asked = false;
    return runToEnd(run, t, {}, [&](const std::vector<std::string>& lines) {
        if (asked || !has(lines, "msg|topal0")) return false;
        const TaskMenu* m = SceneThread::getMenuConfirm();
        if (m && m->isAlive()) {
            asked = true;
            run.fd->frame(2);
            if (!yes) run.fd->tap(2);  // "no" stands right of "yes"
            run.fd->tap(ENTER);
        } else if (SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown()) {
            // Only the text waits for Enter now, not the question after it.
            run.fd->tap(ENTER);
        } else {
            run.fd->frame();
        }
        return true;
    });
}

// The recruit by the roster and the answer: a full roster sends the kind to the office (bit 32); a
// "no" is a plain goodbye until map 22 has been visited, then the kind waits at the office too.
TEST(ThreadBtlEndTest, RecruitByRosterAndAnswer) {
    struct Case {
        const char* what;
        bool full, visited22, yes;
        const char* line;
        bool office, joins;
    };
    for (const Case& c : {Case{"yes", false, false, true, "msg|topal5", false, true},
                          Case{"a full roster", true, false, true, "msg|topal1", true, false},
                          Case{"no before map 22", false, false, false, "msg|topal3", false, false},
                          Case{"no after map 22", false, true, false, "msg|topal4", true, false}}) {
        SCOPED_TRACE(c.what);
        test::BattleRun run;
        if (c.full)
            for (int i = 4; i < Main::SUU_PAL; ++i) test::joinPal(i, 4, 5);
        if (c.visited22) Main::addWorp(0, 3, 3, 22, -1, -1);
        ASSERT_EQ(Main::isVisited(22), c.visited22);
        auto t = run.start();
        const auto lines = winAnswering(run, *t, c.yes);
        ASSERT_EQ(t->btlResult, 0);
        ASSERT_TRUE(has(lines, "msg|topal0"));
        EXPECT_TRUE(has(lines, c.line));
        const int job = Main::eno2job(t->noLast);
        EXPECT_EQ(Main::isEne(job, Main::IS_ENE_RES), c.office);
        EXPECT_EQ(t->skipPos >= 0, c.joins);
        EXPECT_EQ(Main::isPal(4), c.full || c.joins);
        if (c.joins) {
            EXPECT_EQ(Main::getPal(t->skipPos)->job, job);
        }
        EXPECT_EQ(t->fieldResult, 123);
    }
}

// Two levels at once in a battle, each with a new spell past the twenty known: the forget question
// asks twice, "modoru" once in between; the battle stays lit and ends won with twenty spells.
TEST(ThreadBtlEndTest, TwoLevelsAtOnceThroughTheForgetQuestion) {
    test::BattleRun run;
    Main::skipLvup = 1;  // quiet level-ups: only the question shows
    Pal& p = *Main::getPal(0);
    // Far apart at this height: whatever the battle pays lands on level 30 exactly.
    p.setLv(28);
    p.exp = p.getExpOfLv(30) - 1;
    p.mgcs.fill(-1);
    p.mgcLvs.fill(0);
    for (int i = 0; i < 20; ++i) p.setMgc(i, 10 + i, 1);
    p.setMgc(20, 40, 29);
    p.setMgc(21, 41, 30);
    ASSERT_EQ(p.getSuuMgc(), 20);
    auto t = run.start();
    weaken(1, 1);
    int lists = 0;
    bool backSeen = false;
    for (int f = 0; f < 40000 && !t->isEnded(); ++f) {
        if (Main::sprItem && Main::sprItem->isAlive()) {
            ++lists;
            EXPECT_TRUE(Main::game->getColTran().isIdentity()) << "no fade in a battle";
            if (!backSeen) {
                // Pick the first, then "modoru": the list again, nothing forgotten.
                run.fd->tap(ENTER);
                run.fd->frame(3);
                run.fd->tap(ENTER);
                run.fd->frame(3);
                EXPECT_EQ(p.getSuuMgc(), 22);
                EXPECT_TRUE(Main::sprItem->isAlive());
                backSeen = true;
            }
            run.fd->tap(ENTER);
            run.fd->frame(3);
            run.fd->tap(1);
            run.fd->tap(ENTER);
            run.fd->frame(6);
            continue;
        }
        if (f % 6 == 0)
            run.fd->tap(ENTER);
        else
            run.fd->frame();
    }
    Main::skipLvup = 0;
    ASSERT_TRUE(t->isEnded());
    EXPECT_EQ(t->btlResult, 0);
    EXPECT_EQ(p.getLv(), 30);
    EXPECT_EQ(p.getSuuMgc(), 20);
    EXPECT_GE(lists, 2);
    EXPECT_TRUE(backSeen);
    EXPECT_EQ(Main::msgErr, "");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Record values naming a value past the table, a drop and a last enemy outside their tables: each
// ignored with a trace, the battle ends won as usual.
TEST(ThreadBtlEndTest, OutOfRangeRecordValuesDropAndRecruitAreIgnored) {
    test::BattleRun run;
    Main::setVal(ThreadBtl::VAL_WIN_TURN, 300);
    Main::setVal(145, 5000);
    auto t = run.start();
    weaken(1, 1);
    bool spoiled = false;
    const auto lines = runToEnd(run, *t, [&](const std::vector<std::string>& l) {
        if (spoiled || !has(l, "msg|winbtl")) return;
        spoiled = true;
        t->eneItem = 999;
        t->noLast = 9999;
    });
    ASSERT_TRUE(spoiled);
    EXPECT_EQ(t->btlResult, 0);
    for (const char* line :
         {"<ThreadBtl#init> value 5000 is out of range", "<ThreadBtl#win> value 300 is out of range",
          "<ThreadBtl#dropItem> item 999 is out of range", "<ThreadBtl#toPal> enemy 9999 is out of range"})
        EXPECT_TRUE(has(lines, line)) << line;
    EXPECT_EQ(Main::getVal(300), 0);
    EXPECT_EQ(Main::getVal(5000), 0);
    EXPECT_FALSE(has(lines, "msg|getitm"));
    EXPECT_FALSE(has(lines, "msg|topal0"));
    EXPECT_EQ(t->fieldResult, 123);
    EXPECT_EQ(run.fd->escaped(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orv
