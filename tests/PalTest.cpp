// The companion: creation, level curve, stones, seeds, magic lists and fusion on the sample tables.
#include "Pal.h"

#include <gtest/gtest.h>

#include "Main.h"
#include "support/PlayState.h"

namespace orv {
namespace {

class PalTest : public ::testing::Test {
protected:
    void SetUp() override { test::loadPlayState(); }
    void TearDown() override { Main::clearData(); }

    static Pal made(int job, int lv = 1) {
        Pal p;
        p.init(job, "Mo", true);
        if (lv != 1) p.setLv(lv);
        return p;
    }
};

TEST_F(PalTest, InitMakesAFullFreshCompanion) {
    Pal p;
    p.flgBtl = true;
    p.auto_ = 2;
    p.init(4, "Ada", false);
    EXPECT_TRUE(p.ari());
    EXPECT_EQ(p.lv, 1);
    EXPECT_EQ(p.sts, (std::array<int, 7>{44, 16, 17, 16, 5, 7, 8}));
    EXPECT_EQ(p.getHp(), 44);
    EXPECT_EQ(p.getMp(), 16);
    EXPECT_TRUE(p.isAlive());
    // The job's list (0 at 1, 14 at 6, 8 at 10, 92 at 12): only magic 0 is usable at level 1.
    EXPECT_EQ(p.mgcs[0], 0);
    EXPECT_EQ(p.mgcLvs[3], 12);
    EXPECT_EQ(p.mgcs[4], -1);
    EXPECT_EQ(p.getSuuMgc(), 1);
    EXPECT_EQ(p.getSuuMgcAtLv(12), 4);
    EXPECT_EQ(p.getMgc(1), -1);
    EXPECT_EQ(Main::isEncEne[4], Main::IS_ENE_PAL | Main::IS_ENE_KS);
    EXPECT_TRUE(p.flgBtl);  // left as it was
    EXPECT_EQ(p.auto_, 2);

    Pal q = made(28);  // elements 1, 1: water 2; a preview sets no marks
    EXPECT_EQ(q.zokus, (std::array<int, 8>{0, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Main::isEncEne[28], 0);
    p.goodbye();
    EXPECT_FALSE(p.ari());
    EXPECT_EQ(p.nm, "Ada");
}

TEST_F(PalTest, NamesExperienceAndLevels) {
    Pal p = made(4);
    std::string nm = p.getJobName();
    EXPECT_FALSE(nm.empty());
    EXPECT_EQ(p.getJobNmPlus(), nm);
    p.plus = 12;
    EXPECT_EQ(p.getJobNmPlus(), nm + "+12");

    p.addExp(9999990);
    p.addExp(100);
    EXPECT_EQ(p.exp, Pal::MAX_EXP);

    // Growth entry k is 10 k^2: level 5 begins at 160.
    EXPECT_EQ(p.getExpOfLv(5), 160);
    EXPECT_EQ(p.getExpOfLv(100), 0);
    for (auto [exp, lv] : {std::pair{0, 1}, {159, 4}, {160, 5}, {10 * 98 * 98, 99}, {Pal::MAX_EXP, 99}}) {
        p.exp = exp;
        EXPECT_EQ(p.getLvOfExp(), lv) << exp;
    }
    Main::GROW_JOB[4].clear();
    EXPECT_EQ(p.getLvOfExp(), 1);
    EXPECT_EQ(p.getExpOfLv(5), 0);
}

TEST_F(PalTest, ChangeLvCarriesSurplusAndStones) {
    // Item 219 raises agility (stat 4) by one per level from slots 1-4 only.
    Pal p = made(4, 10);
    int agl10 = Main::getJobStsByLv(4, 4, 10), agl12 = Main::getJobStsByLv(4, 4, 12);
    p.sts[2] += 5;
    p.setItem(2, 219);
    p.changeLv(12);
    EXPECT_EQ(p.sts[4], agl12 + 2);
    EXPECT_EQ(p.sts[2], Main::getJobStsByLv(4, 2, 12) + 5);
    p.changeLv(10);
    EXPECT_EQ(p.sts[4], agl10);

    Pal q = made(4, 10);
    q.setItem(0, 219);
    q.changeLv(12);
    EXPECT_EQ(q.sts[4], agl12);

    // The pure cap first, then the stone on top of it, capped at 999.
    Pal r = made(4, 10);
    r.sts[4] = 2000;
    r.setItem(1, 219);
    r.changeLv(12);
    EXPECT_EQ(r.sts[4], 752);
    r.sts[4] = 998;
    r.changeLv(14);
    EXPECT_EQ(r.sts[4], 750 + 2);  // the surplus is capped again at the pure cap

    // setLv drops any surplus; the bonus with PAR_BONUS 0 only applies the pure caps.
    r.sts[0] = 5000;
    r.setLvBonus();
    EXPECT_EQ(r.sts[0], 900);
    r.setLv(3);
    EXPECT_EQ(r.sts[0], Main::getJobStsByLv(4, 0, 3));
}

TEST_F(PalTest, SeedCapacityTruncatesTowardZero) {
    Main::STS_JOB[16] = {300, 700, 15, 14, 8, 3, 9};
    Pal p = made(16, 7);
    struct Case {
        int ix, plus, cap;
    };
    for (auto [ix, plus, cap] : {Case{0, 0, 76}, Case{0, 99, 274}, Case{1, 0, -7}, Case{1, 99, -25}}) {
        p.plus = plus;
        EXPECT_EQ(p.getZanTane(ix), cap) << ix << " " << plus;
        EXPECT_EQ(p.getMaxSts(ix), p.sts[ix] + cap);
    }
    p.plus = 0;
    p.sts[0] += 6;  // a surplus eats into the room
    EXPECT_EQ(p.getZanTane(0), 70);
    EXPECT_EQ(p.getAddSts(0, 5), 5);
    EXPECT_EQ(p.getAddSts(0, 500), 70);
    EXPECT_EQ(p.getAddSts(1, 5), -7);
}

TEST_F(PalTest, EquipmentBonusesRaiseTheUsableMaximum) {
    Pal p = made(4);
    p.setItem(4, 219);  // +2 max HP, +1 defence, +1 agility
    EXPECT_EQ(p.getUp(0), 2);
    EXPECT_EQ(p.getSts(0), 46);
    EXPECT_EQ(p.getPureSts(0), 44);
    p.setHpMp(0, 999);
    EXPECT_EQ(p.getHp(), 46);
    p.setItem(4, -1);
    EXPECT_EQ(p.getHp(), 44);  // re-clamped to the new maximum
    p.sts[2] = 995;
    p.setItem(0, 16);  // +20 attack
    EXPECT_EQ(p.getSts(2), 999);
    EXPECT_EQ(p.getStsKei(), 44 + 16 + 999 + 18 + 7 + 7 + 10);
}

TEST_F(PalTest, MagicListsMergeForgetAndSwap) {
    Pal p = made(4);
    p.forgetMgc(1);
    EXPECT_EQ(p.mgcs[1], 8);
    EXPECT_EQ(p.mgcs[2], 92);
    EXPECT_EQ(p.mgcs[39], -1);
    EXPECT_EQ(p.mgcLvs[39], 0);
    p.changeMgc(0, 2);
    EXPECT_EQ(p.mgcs[0], 92);
    EXPECT_EQ(p.mgcLvs[0], 12);
    EXPECT_EQ(p.mgcs[2], 0);
    EXPECT_EQ(p.getMgcAtLv(-1, 99), -1);
    EXPECT_TRUE(p.inMgc(92));
    EXPECT_FALSE(p.isBugSekaiju());
    p.setMgc(5, 148, 1);
    EXPECT_TRUE(p.isBugSekaiju());
    Pal q = made(121);
    q.setMgc(0, 47, 1);
    EXPECT_FALSE(q.isBugSekaiju());
    q.initMgcDbg();
    EXPECT_EQ(q.mgcs[3], 148);
    EXPECT_EQ(q.getSuuMgc(), 4);
}

// Fusion worked by hand: this companion (plus 3) absorbs a plus-5 partner and becomes job 16
// (a flat row 40, 14, 15, 14, 8, 3, 9). New plus 3 + 5 + 1 = 9: ROOT[9] = 31, the partner's ROOT[5]
// = 24. Gain of stat i = ceil(old * 31 / 10 / 40 + partner * 24 / 10 / 40):
//   200, 100: 15.5 + 6.0 = 21.5 -> 22       80, 40: 6.2 + 2.4 = 8.6 -> 9
//   150, 77: 11.625 + 4.62 = 16.245 -> 17  120, 10: 9.3 + 0.6 = 9.9 -> 10
//   90, 0: 6.975 -> 7                       60, 333: 4.65 + 19.98 = 24.63 -> 25
//   30, 1: 2.325 + 0.06 = 2.385 -> 3
TEST_F(PalTest, FusionGainWorkedByHand) {
    Pal me = made(4, 10), aite = made(7, 5);
    me.plus = 3;
    aite.plus = 5;
    me.sts = {200, 80, 150, 120, 90, 60, 30};
    aite.sts = {100, 40, 77, 10, 0, 333, 1};
    me.setHpMp(0, 200);
    me.nm = "Kit";
    me.flgBtl = true;
    me.auto_ = 1;
    me.exp = 500;
    me.kyuushuu(aite, 16);
    EXPECT_EQ(me.plus, 9);
    EXPECT_EQ(me.job, 16);
    EXPECT_EQ(me.lv, 1);
    EXPECT_EQ(me.exp, 0);
    EXPECT_EQ(me.sts, (std::array<int, 7>{40 + 22, 14 + 9, 15 + 17, 14 + 10, 8 + 7, 3 + 25, 9 + 3}));
    EXPECT_EQ(me.getHp(), 62);
    EXPECT_EQ(me.nm, "Kit");
    EXPECT_TRUE(me.flgBtl);
    EXPECT_EQ(me.auto_, 1);
    EXPECT_EQ(Main::isEncEne[16], 0);

    // Two plus-0 companions: 200 and 100 give ceil(200 * 14 / 400 + 100 * 10 / 400) = 10.
    Pal a = made(4), b = made(4);
    a.sts[0] = 200;
    b.sts[0] = 100;
    a.kyuushuu(b, 16);
    EXPECT_EQ(a.plus, 1);
    EXPECT_EQ(a.sts[0], 50);
    Pal c = made(4), d = made(4);
    c.plus = 60;
    d.plus = 50;
    c.kyuushuu(d, 16);
    EXPECT_EQ(c.plus, 99);
    // The pure caps hold after the gain.
    Main::STS_JOB[16] = {800, 14, 700, 14, 8, 3, 9};
    Pal e = made(4), f = made(4);
    e.sts[0] = e.sts[2] = 600;
    f.sts[0] = f.sts[2] = 600;
    e.plus = f.plus = 98;
    e.kyuushuu(f, 16);
    EXPECT_EQ(e.sts[0], 900);
    EXPECT_EQ(e.sts[2], 750);
}

TEST_F(PalTest, FusionMagicEquipmentAndElements) {
    Pal me = made(4, 10), aite = made(16, 5);
    me.mgcs.fill(-1);
    me.mgcLvs.fill(0);
    aite.mgcs.fill(-1);
    aite.mgcLvs.fill(0);
    me.setMgc(0, 30, 5);   // learned: kept
    me.setMgc(1, 31, 20);  // not yet learned: forgotten
    aite.setMgc(0, 40, 3);
    aite.setMgc(1, 41, 8);  // the partner has not learned it: not taken over
    aite.setMgc(2, 30, 2);  // both know it: the lower level
    me.setItem(0, 14);
    me.zokus = {2, 0, 3, 0, 0, 0, 0, 0};
    aite.zokus = {0, 3, 3, 0, 0, 0, 0, 0};
    me.kyuushuu(aite, 7);  // job 7 names fire (0) once and learns 5 at 1, 6 at 12
    EXPECT_TRUE(me.inMgc(30));
    EXPECT_EQ(me.mgcLvs[0], 2);
    EXPECT_FALSE(me.inMgc(31));
    EXPECT_TRUE(me.inMgc(40));
    EXPECT_FALSE(me.inMgc(41));
    EXPECT_TRUE(me.inMgc(5));
    EXPECT_TRUE(me.inMgc(6));
    // Nobody may wear item 14: removed without returning to the bag.
    EXPECT_EQ(me.getItem(0), -1);
    EXPECT_EQ(Main::getItem(14), 0);
    // Fire 2 + water 3 leaves water 1; the job's fire then sets fire 1, water 0; earth 6 caps at 4.
    EXPECT_EQ(me.zokus, (std::array<int, 8>{1, 0, 4, 0, 0, 0, 0, 0}));

    Pal x = made(4), y = made(4);
    x.zokus = {2, 0, 0, 0, 0, 0, 0, 0};
    y.zokus = {0, 3, 0, 0, 0, 0, 0, 0};
    x.kyuushuu(y, 16);  // no element list
    EXPECT_EQ(x.zokus, (std::array<int, 8>{0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PalTest, CopyFromPalWithAndWithoutItems) {
    Pal p = made(4, 8);
    p.setItem(4, 219);
    p.plus = 4;
    p.auto_ = 2;
    p.flgBtl = true;
    p.setSick(2);
    Pal q;
    q.copyFromPal(p);
    EXPECT_EQ(q.getArray(), p.getArray());
    EXPECT_EQ(q.sickTimes, p.sickTimes);
    Pal r;
    r.copyFromPal(p, false);
    EXPECT_EQ(r.getItem(4), -1);
    EXPECT_EQ(r.plus, 4);
}

}  // namespace
}  // namespace orv
