// How battles end, whole battles on the sample tables: victory pays and writes the party back,
// defeat warps to the recovery point or is turned around by the revive item, and an escape ends
// the battle at once.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "Battler.h"
#include "Main.h"
#include "Pal.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadFriend.h"
#include "support/BattleRun.h"
#include "support/PlayState.h"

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
                                  const std::function<void(const std::vector<std::string>&)>& onFrame = {}) {
    std::vector<std::string> lines;
    size_t seen = 0;
    for (int f = 0; f < 40000 && !t.isEnded(); ++f) {
        if (onFrame) onFrame(lines);
        if (f % 6 == 0)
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
    const auto lines = runToEnd(run, *t, [&](const std::vector<std::string>& l) {
        if (!revivedAt && has(l, "msg|rewardOk")) {
            revivedAt = l.size();
            weaken(0, 1);  // the next wipe-out comes soon
        }
    });
    ASSERT_GT(revivedAt, 0u);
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
