// Battlers: building from companions and enemy rows, write-back, the turn timer, stat and element
// shifts with their durations, the damage formula and the AI history.
#include <gtest/gtest.h>

#include <map>

#include "Battler.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "support/PlayState.h"
#include "support/TableEdit.h"

namespace orv {
namespace {

// Checks Battler's static turn timer, its group queries, stat and element shifts, damage and AI
// history, and the ways a battler is built from an enemy row or a companion and written back. The
// battlers live in fixed slots, two groups of ten, shared by the whole process, so SetUp clears
// them and fixes the random seed, while TearDown restores the difficulty that some tests raise.
// Most tests take a battler from ene(), overwrite its fields directly and call one rule at a time.
// Timer tests must call readyTimer after the agilities are set, since the maximum and the starting
// times derive from them.
class BattlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::loadPlayState();
        Battler::make();
        Battler::clear();
        // With flag 410 on, enemies are built without difficulty scaling, so it has to be off for
        // the scaling test to see any.
        Main::setFlg(410, false);
        Main::nowMap = 0;
        Game::MersenneTwisterInitialize(12345);
    }
    void TearDown() override {
        Main::easyHard = 0;
        Main::clearData();
    }

    // An enemy of job 0 in the slot with the given agility (all else as built).
    static Battler& ene(int group, int pos, int agl = 10) {
        // The final true skips difficulty scaling. Agility is overwritten after the build, so the
        // timer tests work with exact numbers.
        Battler& b = Battler::setEne(0, 1, group, pos, 0, true);
        b.sts[Main::STS_AGL] = agl;
        return b;
    }
};

// Everyone starts at half the maximum, 50. When nobody is at 0 or below, each timer loses its
// owner's agility: 50 becomes -50, 0 and 30. The one who acts gains the maximum, so a returns to
// 50, and timers still positive are halved, so c goes from 30 to 15. In the second step b is
// already at 0 and acts without another countdown.
TEST_F(BattlerTest, TimerExampleActsABAC) {
    Battler& a = ene(0, 0, 100);
    Battler& b = ene(0, 1, 50);
    Battler& c = ene(1, 0, 20);
    Battler::readyTimer();
    EXPECT_EQ(Battler::MAX_ZAN_TIME, 100);
    EXPECT_EQ(a.zanTime, 50);
    struct Step {
        int g, n, za, zb, zc;
    };
    const Step want[] = {{0, 0, 50, 0, 15}, {0, 1, 25, 100, 7}, {0, 0, 25, 25, -13}, {1, 0, 12, 12, 87}};
    for (const Step& s : want) {
        ASSERT_TRUE(Battler::updateTimer2());
        EXPECT_EQ(Battler::actGroup, s.g);
        EXPECT_EQ(Battler::actNo, s.n);
        EXPECT_EQ(a.zanTime, s.za);
        EXPECT_EQ(b.zanTime, s.zb);
        EXPECT_EQ(c.zanTime, s.zc);
    }
}

TEST_F(BattlerTest, TimerTiesScanOrderAndSlowOnesStillMove) {
    ene(1, 3, 40);
    ene(0, 5, 40);
    Battler& z = ene(0, 6, 0);
    Battler& dead = ene(0, 7, 40);
    // A knocked-out battler keeps its slot but is passed over: its timer must not move, and it
    // must not take a turn.
    dead.setHp(0);
    Battler::readyTimer();
    int deadTime = dead.zanTime;
    ASSERT_TRUE(Battler::updateTimer2());
    // Group and position are packed into one number, so 5 is group 0 position 5 and 13 is group 1
    // position 3.
    EXPECT_EQ(Battler::actGroup * 10 + Battler::actNo, 5);  // group 0 scans first
    EXPECT_EQ(z.zanTime, 19 >> 1);                          // agility 0 counts 1, then halved
    ASSERT_TRUE(Battler::updateTimer2());
    EXPECT_EQ(Battler::actGroup * 10 + Battler::actNo, 13);  // the tie acts at once
    EXPECT_EQ(dead.zanTime, deadTime);
    Battler::clear();
    EXPECT_FALSE(Battler::updateTimer2());
}

TEST_F(BattlerTest, TimerMaximumIsAtLeastOne) {
    ene(0, 0, 0);
    ene(1, 0, -5);
    Battler::readyTimer();
    // The actor's timer grows by this maximum. If it were 0, a battler that is due would stay due
    // and take every turn.
    EXPECT_EQ(Battler::MAX_ZAN_TIME, 1);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Battler::updateTimer2());
        order.push_back(Battler::actGroup);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 1}));  // each takes its turn; nobody acts for ever
}

TEST_F(BattlerTest, GroupQueriesOnAnEmptyOrDeadGroup) {
    EXPECT_EQ(Battler::getFirstNo(1), -1);
    EXPECT_EQ(Battler::getRndNo(1), -1);
    EXPECT_EQ(Battler::getSuuAliveGroup(1), 0);
    ene(1, 4).setHp(0);
    EXPECT_FALSE(Battler::aliveGroup(1));
    ene(1, 6);
    // Placed after position 6, yet getFirstNo must answer 2: it goes by position and not by the
    // order of building.
    ene(1, 2);
    EXPECT_EQ(Battler::getFirstNo(1), 2);
    EXPECT_EQ(Battler::getSuuAliveGroup(1), 2);
    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) ++seen[Battler::getRndNo(1)];
    // Two distinct results in 200 draws, 2 and 6, show that the knocked-out battler at 4 is not
    // drawn.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[6], 0);
    EXPECT_THROW(Battler::getMember(2, 0), GameError);
    EXPECT_THROW(Battler::getMember(0, 10), GameError);
}

TEST_F(BattlerTest, StackedRaisesShrinkAndCap) {
    Battler& b = ene(0, 0);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(b.addUps(Main::STS_ATK, 100, 3));
    // Each repeat adds half of the one before, rounded down, until nothing is left; the sum is
    // 197, so stacking the same raise cannot quite double it.
    EXPECT_EQ(got, (std::vector<int>{100, 50, 25, 12, 6, 3, 1, 0}));
    EXPECT_EQ(b.ups[Main::STS_ATK], 197);

    Battler& c = ene(0, 1);
    c.ups[Main::STS_DEF] = 40;
    // A raise of 60 is halved when 40 is already in place but applies in full on top of 20.
    EXPECT_EQ(c.getTrueUp(Main::STS_DEF, 60), 30);
    c.ups[Main::STS_DEF] = 20;
    EXPECT_EQ(c.getTrueUp(Main::STS_DEF, 60), 60);
    c.ups[Main::STS_DEF] = -50;  // a raise on a lowered stat applies in full
    EXPECT_EQ(c.getTrueUp(Main::STS_DEF, 60), 60);
    c.ups[Main::STS_AGL] = 990;
    // The shift itself stops at 999: from 990 there is room for 9, whatever the base stat is.
    EXPECT_EQ(c.addUps(Main::STS_AGL, 5000, 3), 9);

    Battler& d = ene(0, 2);
    d.sts[Main::STS_SPL] = 30;
    // The return value is what was really taken. A stat of 30 can lose 30 of the 50 asked, and the
    // next call takes nothing.
    EXPECT_EQ(d.subUps(Main::STS_SPL, 50, 3), 30);
    EXPECT_EQ(d.getSts(Main::STS_SPL), 0);
    EXPECT_EQ(d.subUps(Main::STS_SPL, 50, 3), 0);

    d.zokus[2] = 3;
    d.zkups[2] = 8;
    EXPECT_EQ(d.getTrueZkup(2, 4), 0);
    d.zokus[3] = 2;
    EXPECT_EQ(d.subZkups(3, 5, 3), 2);
    EXPECT_EQ(d.getZoku(3), 0);
}

TEST_F(BattlerTest, DurationsFollowTheTable) {
    Battler& b = ene(0, 0);
    auto timer = [&](int turn) {
        // Repeated raises soon shrink to 0, but the timer is set again on every call, so the draws
        // below remain valid.
        b.addUps(Main::STS_ATK, 10, turn);
        return b.upTimes[Main::STS_ATK];
    };
    for (int t : {-3, 0}) EXPECT_EQ(timer(t), 0);
    for (int t : {1, 2, 3}) EXPECT_EQ(timer(t), t);
    for (int t : {4, 7}) {
        std::map<int, int> seen;
        for (int i = 0; i < 200; ++i) ++seen[timer(t)];
        // Requests of 4 and 7 end at the number asked or one more, decided by a random draw.
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_GT(seen[t], 0);
        EXPECT_GT(seen[t + 1], 0);
    }
    std::map<int, int> eight;
    for (int i = 0; i < 2000; ++i) ++eight[timer(8)];
    EXPECT_EQ(eight.begin()->first, 7);
    EXPECT_EQ(eight.rbegin()->first, 10);
    // The steps pass with chances of 25, 50 and 75 percent for 7, 8 and 9. Reaching 10 means
    // failing all three: 0.75 * 0.5 * 0.25 = 0.09375.
    EXPECT_NEAR(eight[7] / 2000.0, 0.25, 0.04);
    EXPECT_NEAR(eight[10] / 2000.0, 0.09375, 0.03);
    // Asking for 40 is asking for 8: the same draws give the same timer.
    for (int seed : {1, 2, 3, 4, 5}) {
        Game::MersenneTwisterInitialize(seed);
        int a = timer(8);
        Game::MersenneTwisterInitialize(seed);
        EXPECT_EQ(timer(40), a);
    }
}

TEST_F(BattlerTest, ShiftsRunOutAndAreCleared) {
    Battler& b = ene(0, 0);
    b.addUps(Main::STS_ATK, 10, 2);
    b.addZkups(1, 2, 0);
    EXPECT_TRUE(b.checkZkupTIme(1));  // asked for 0 actions: gone at the next one
    // A timer of 2 survives two checks and runs out on the third, which also resets the shift to
    // 0.
    EXPECT_FALSE(b.checkUpTIme(Main::STS_ATK));
    EXPECT_FALSE(b.checkUpTIme(Main::STS_ATK));
    EXPECT_TRUE(b.checkUpTIme(Main::STS_ATK));
    EXPECT_EQ(b.ups[Main::STS_ATK], 0);
    EXPECT_FALSE(b.checkUpTIme(Main::STS_DEF));  // no shift: nothing

    b.addUps(Main::STS_DEF, 10, 3);
    // The newest request wins even when it is shorter than the time left.
    b.addUps(Main::STS_DEF, 10, 1);  // replaces the timer
    EXPECT_EQ(b.upTimes[Main::STS_DEF], 1);
    // The one element shift has already run out above, so there is nothing to clear and the answer
    // is false.
    EXPECT_FALSE(b.clearZkups());
    EXPECT_TRUE(b.clearUps());
    EXPECT_FALSE(b.clearUps());

    b.addUps(Main::STS_AGL, 10, 3);
    b.addZkups(0, 1, 3);
    b.setHp(0);
    EXPECT_EQ(b.ups[Main::STS_AGL], 0);
    EXPECT_EQ(b.zkups[0], 0);
    // Standing up again does not bring back the shifts lost at the knock-out.
    b.setHp(5);
    EXPECT_EQ(b.getSts(Main::STS_AGL), b.sts[Main::STS_AGL]);
}

TEST_F(BattlerTest, DamageFormula) {
    Battler& a = ene(0, 0);
    Battler& t = ene(1, 0);
    struct Case {
        int atk, atkUp, def, defUp, action, want;
    };
    // A target whose action is 3 takes half, 20 instead of 40. Shifts count like base values, so
    // 80 + 20 against 60 - 20 gives the same 40 as 100 against 40, and damage does not fall below
    // 1.
    for (const Case& c : {Case{100, 0, 40, 0, -1, 40}, Case{100, 0, 40, 0, 3, 20}, Case{10, 0, 80, 0, -1, 1},
                          Case{80, 20, 60, -20, 0, 40}, Case{0, 0, 0, 0, -1, 1}}) {
        a.sts[Main::STS_ATK] = c.atk;
        a.ups[Main::STS_ATK] = c.atkUp;
        t.sts[Main::STS_DEF] = c.def;
        t.ups[Main::STS_DEF] = c.defUp;
        t.action = c.action;
        EXPECT_EQ(Battler::getDmg(a, t), c.want) << c.atk << " vs " << c.def;
    }
}

TEST_F(BattlerTest, HistoryAndBait) {
    Battler& b = ene(0, 0);
    for (int m : {7, 6, 5, 4}) b.addHisMgc(m);
    // The newest entry returns the full weight, and each older one half of the one before: 40, 20,
    // 10, 5. A fifth place does not exist.
    EXPECT_EQ(b.getPrioHisMgc(4, 40), 40);
    EXPECT_EQ(b.getPrioHisMgc(5, 40), 20);
    EXPECT_EQ(b.getPrioHisMgc(6, 40), 10);
    EXPECT_EQ(b.getPrioHisMgc(7, 40), 5);
    EXPECT_EQ(b.getPrioHisMgc(8, 40), 0);
    b.addHisMgc(-1);
    EXPECT_EQ(b.getPrioHisMgc(7, 40), 0);  // dropped off the end
    EXPECT_EQ(b.getParPal(), Main::PAR_2PAL);
    b.addParPal(55);
    b.addParPal(10);
    EXPECT_EQ(b.getParPal(), 100);
}

TEST_F(BattlerTest, DifficultyScalesEnemiesUnlessSkippedOrVersus) {
    // Levels 0 and 1 leave the value alone, 2 gives one and a half times rounded down (67.5
    // becomes 67), and 3 doubles it.
    for (auto [muzu, want] : {std::pair{0, 45}, {1, 45}, {2, 67}, {3, 90}}) {
        Main::easyHard = muzu;
        EXPECT_EQ(Battler::chouseiMuzu(45), want);
    }
    Main::easyHard = 3;
    int base = Main::getJobStsByLv(0, Main::STS_ATK, 5);
    EXPECT_EQ(Battler::setEne(0, 5, 1, 0, 0, false).getSts(Main::STS_ATK), base * 2);
    EXPECT_EQ(Battler::setEne(0, 5, 1, 0, 0, true).getSts(Main::STS_ATK), base);
    Main::setFlg(410, true);
    EXPECT_EQ(Battler::setEne(0, 5, 1, 0, 0, false).getSts(Main::STS_ATK), base);
}

TEST_F(BattlerTest, EnemyRowEquipmentBossAndMagic) {
    // Weapon 17 hits the whole group; a boss list of two scales max HP and max MP only.
    Main::ENE_INF[0] = test::withCell(Main::ENE_INF[0], Main::IE_EQUIP, Cell::list({17, 219}));
    Main::ENE_INF[0] = test::withCell(Main::ENE_INF[0], Main::IE_BOSS, Cell::list({3, 2}));
    Battler& b = Battler::getMember(1, 0);
    // Slots are reused between fights, so a build has to wipe what the previous occupant left in
    // them.
    b.bouguSicks.assign(Main::INF_SICK.size(), true);  // left over from another build
    b.specialEquips[0] = true;
    Battler::setEne(0, 1, 1, 0, 0, true);
    int hp = Main::getJobStsByLv(0, Main::STS_MHP, 1);
    int mp = Main::getJobStsByLv(0, Main::STS_MMP, 1);
    int atk = Main::getJobStsByLv(0, Main::STS_ATK, 1) + Main::getItmSts(17, Main::STS_ATK);
    // Equipment is added before the boss factor multiplies, so its bonus is scaled too; attack
    // keeps its plain sum.
    EXPECT_EQ(b.getSts(Main::STS_MHP), (hp + Main::getItmSts(17, 0) + Main::getItmSts(219, 0)) * 3);
    EXPECT_EQ(b.getSts(Main::STS_MMP), (mp + Main::getItmSts(17, 1) + Main::getItmSts(219, 1)) * 2);
    EXPECT_EQ(b.getSts(Main::STS_ATK), atk + Main::getItmSts(219, Main::STS_ATK));
    EXPECT_EQ(b.getHp(), b.getSts(Main::STS_MHP));
    EXPECT_TRUE(b.bukiAll);
    EXPECT_EQ(b.anim, 11);
    EXPECT_EQ(b.getParYoke(), Main::getItmCol(219, Main::II_PAR));
    for (bool s : b.bouguSicks) EXPECT_FALSE(s);
    EXPECT_FALSE(b.specialEquips[0]);
    // The magic row's entries up to the level, packed to the front.
    const auto& mj = Main::MGC_JOB[0];
    size_t n = 0;
    // The row holds pairs of magic id and required level. The battler is built at level 1, so
    // later entries are skipped without leaving gaps.
    for (size_t k = 0; k + 1 < mj.size(); k += 2)
        if (mj[k + 1] <= 1) {
            EXPECT_EQ(b.mgcs[n++], mj[k]);
        }
    EXPECT_EQ(b.mgcs[n], -1);
    EXPECT_EQ(b.group, 1);
    EXPECT_EQ(b.action, -1);
    EXPECT_EQ(b.noAite, -2);
    EXPECT_THROW(Battler::setEne(100000, 1, 1, 0, 0, true), GameError);
    EXPECT_THROW(Battler::setEne(0, 1, 1, 0, 100000, true), GameError);
}

TEST_F(BattlerTest, CompanionBuildAndWriteBack) {
    // Ailment 1 lasts in the field (poison with a step interval); 2 ends with the battle.
    Pal& p = *Main::getPal(3);
    p.init(4, "Ann", true);
    Main::setPal(3, true);
    p.setItem(0, 17);
    p.setItem(1, 219);
    p.setItem(3, 105);
    p.setMgc(0, 5, 1);
    // This entry asks for 50, so the battler leaves it out and magic 7 moves up into the second
    // slot.
    p.setMgc(1, 6, 50);
    p.setMgc(2, 7, 1);
    // Low on purpose: the build must carry over current HP and not fill it to the maximum.
    p.setHpMp(0, 3);
    p.sicks[1] = true;
    Battler::setPal(3, 0);
    Battler& b = Battler::getMember(0, 0);
    EXPECT_EQ(b.noPal, 3);
    EXPECT_EQ(b.nm, "Ann");
    EXPECT_EQ(b.getHp(), 3);
    EXPECT_EQ(b.sickTimes[1], -1);
    EXPECT_EQ(b.mgcs[0], 5);
    EXPECT_EQ(b.mgcs[1], 7);
    EXPECT_EQ(b.mgcs[2], -1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(b.getSts(i), p.getSts(i));
    EXPECT_TRUE(b.bukiAll);
    EXPECT_TRUE(b.bouguSicks[2]);  // armour 105 wards off ailment 2
    EXPECT_FALSE(b.bouguSicks[3]);
    EXPECT_EQ(b.getParYoke(), Main::getItmCol(219, Main::II_PAR) + Main::getItmCol(105, Main::II_PAR));
    EXPECT_FALSE(b.specialEquips[0]);
    // The warding armour in the first armour slot; a weapon row of no hits still hits once.
    Main::INF_ITM[17] = test::withCell(Main::INF_ITM[17], Main::II_REP, Cell::num(0));
    p.setItem(1, 244);
    Battler::setPal(3, 1);
    EXPECT_TRUE(Battler::getMember(0, 1).specialEquips[0]);
    EXPECT_EQ(Battler::getMember(0, 1).bukiRep, 1);
    p.setItem(1, 219);
    EXPECT_FALSE(b.checkSickTime(1));  // lasting: never wears off in battle
    // The battler now differs from the companion in HP and in both ailments, so the write-back has
    // something to change. Ailment 1 was cured and must go, while 2 must not follow the companion
    // out of battle.
    b.setSick(2);
    b.offSick(1);
    b.setHpMp(0, 1);
    Battler::getPal(3, 0);
    EXPECT_EQ(p.getHp(), 1);
    EXPECT_FALSE(p.sicks[1]);
    EXPECT_FALSE(p.sicks[2]);

    Battler& e = Battler::setEneEd(p, 1, 2);
    EXPECT_EQ(e.noPal, Main::job2eneinf(4));
    // Unlike the companion build, this one starts at full HP although p has 1 left.
    EXPECT_EQ(e.getHp(), e.getSts(Main::STS_MHP));
    // The battler keeps the address of the companion and not a copy, so p has to stay where it is
    // while the battler uses it.
    EXPECT_EQ(e.palEd, &p);
    // A job that no enemy row names takes row 0.
    Main::ENE_INF[Main::job2eneinf(4)] =
        test::withCell(Main::ENE_INF[Main::job2eneinf(4)], Main::IE_JOB, Cell::num(5));
    ASSERT_EQ(Main::job2eneinf(4), 0);
    EXPECT_EQ(Battler::setEneEd(p, 1, 2).noPal, 0);
    // The highest difficulty is on, yet a battler made by setNet must keep the companion's own
    // attack.
    Main::easyHard = 3;
    Battler& v = Battler::setNet(p, 1, 3, 42);
    EXPECT_EQ(v.noPal, 42);
    EXPECT_EQ(v.getSts(Main::STS_ATK), p.getSts(Main::STS_ATK));
    EXPECT_EQ(v.exp, 0);
}

}  // namespace
}  // namespace orv
