// The stat holder: ailment codes, timers and their random draws, cures, HP and MP rules.
#include "Chara.h"

#include <gtest/gtest.h>

#include "Game.h"
#include "Main.h"
#include "support/PlayState.h"

namespace orv {
namespace {

using test::sickRow;

// Ailment rows of these tests.
enum : int {
    KO = 0,
    T3 = 1,      // time 3, priority 30
    T6 = 2,      // time 6, priority 30
    LAST = 3,    // lasting, priority 20
    T8 = 4,      // time 8, priority 40
    P50 = 5,     // priority 50
    P40 = 6,     // priority 40
    P41 = 7,     // priority 41
    PNEG = 8,    // priority -1
    POISON = 9,  // stays after battle, damage list with step 8
    TIE30 = 10,  // priority 30 like T3
};

// A holder whose effective maximum is set by the test and which counts its knock-outs.
class TestChara : public Chara {
public:
    int maxHp = 420, maxMp = 50, deaths = 0;
    int getSts(int ix) const override { return ix == 0 ? maxHp : ix == 1 ? maxMp : Chara::getSts(ix); }

protected:
    void die() override { ++deaths; }
};

class CharaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Main::clearData();
        Main::INF_SICK = {sickRow(-1, 100, 1), sickRow(3, 30),
                          sickRow(6, 30),      sickRow(-1, 20),
                          sickRow(8, 40),      sickRow(2, 50),
                          sickRow(2, 40),      sickRow(2, 41),
                          sickRow(2, -1),      sickRow(-1, 20, 1, {5, 0, 8}),
                          sickRow(2, 30)};
        c.clearSicks();
        c.clearZokus();
        c.setHpMp(0, 120);
        c.setHpMp(1, 10);
    }
    void TearDown() override { Main::clearData(); }

    // How many random draws fn makes: the stream after fn is matched against a replay.
    static int drawsOf(uint32_t seed, const std::function<void()>& fn) {
        Game::MersenneTwisterInitialize(seed);
        fn();
        int32_t next = Game::MersenneTwisterGetInt32();
        Game::MersenneTwisterInitialize(seed);
        for (int k = 0; k < 50; ++k)
            if (Game::MersenneTwisterGetInt32() == next) return k;
        return -1;
    }

    TestChara c;
};

TEST_F(CharaTest, GivingCodesTimersAndDraws) {
    int code = 0;
    EXPECT_EQ(drawsOf(7, [&] { code = c.setSick(T3); }), 0);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(c.sickTimes[T3], 3);
    EXPECT_TRUE(c.sicks[T3]);

    // Again at 3: 6 before randomising, then 6 or 7 after one draw for candidate 5 and one for 6.
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        c.sickTimes[T3] = 3;
        EXPECT_EQ(drawsOf(seed, [&] { code = c.setSick(T3); }), 2);
        EXPECT_EQ(code, 1);
        seen.insert(c.sickTimes[T3]);
    }
    EXPECT_EQ(seen, (std::set<int>{6, 7}));

    // Time 6 twice: the second starts from 6 or 7, adds 6 and caps at 8, so ends at 7 to 10.
    seen.clear();
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        c.offSick(T6);
        Game::MersenneTwisterInitialize(seed);
        c.setSick(T6);
        c.setSick(T6);
        seen.insert(c.sickTimes[T6]);
    }
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9, 10}));
}

TEST_F(CharaTest, CappedTimerOfEightFollowsTheStepWindow) {
    // Candidates 6 (never passes), 7 (r < 25), 8 (r < 50), 9 (r < 75), then 10 without a draw.
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        Game::MersenneTwisterInitialize(seed);
        std::vector<int> r;
        for (int k = 0; k < 4; ++k) r.push_back(Game::getRandomPlus(100));
        int want = 10, draws = 4;
        if (25 > r[1])
            want = 7, draws = 2;
        else if (50 > r[2])
            want = 8, draws = 3;
        else if (75 > r[3])
            want = 9, draws = 4;
        c.offSick(T8);
        EXPECT_EQ(drawsOf(seed, [&] { c.setSick(T8); }), draws) << seed;
        EXPECT_EQ(c.sickTimes[T8], want) << seed;
    }
}

TEST_F(CharaTest, TimerAtEightOrMoreRefuses) {
    for (int t : {8, 9, 10}) {
        c.offSick(T3);
        c.setSick(T3);
        c.sickTimes[T3] = t;
        EXPECT_EQ(c.ifSetSick(T3), 0);
        EXPECT_EQ(drawsOf(3, [&] { EXPECT_EQ(c.setSick(T3), 0); }), 0);
        EXPECT_EQ(c.sickTimes[T3], t);
        EXPECT_TRUE(c.sicks[T3]);
    }
}

TEST_F(CharaTest, LastingAilmentAndCountdown) {
    EXPECT_EQ(c.setSick(LAST), 2);
    EXPECT_EQ(c.sickTimes[LAST], -1);
    EXPECT_EQ(c.ifSetSick(LAST), 3);
    EXPECT_EQ(c.setSick(LAST), 3);
    EXPECT_EQ(c.sickTimes[LAST], -1);
    for (int k = 0; k < 20; ++k) EXPECT_FALSE(c.checkSickTime(LAST));
    EXPECT_TRUE(c.sicks[LAST]);

    c.setSick(T3);
    c.sickTimes[T3] = 0;
    EXPECT_TRUE(c.checkSickTime(T3));
    EXPECT_FALSE(c.sicks[T3]);
    EXPECT_EQ(c.sickTimes[T3], 0);
    // Timer 2 wears off at the third call; an ailment that is off stays untouched.
    c.setSick(P40);
    EXPECT_EQ(c.sickTimes[P40], 2);
    EXPECT_FALSE(c.checkSickTime(P40));
    EXPECT_FALSE(c.checkSickTime(P40));
    EXPECT_TRUE(c.checkSickTime(P40));
    EXPECT_FALSE(c.checkSickTime(P40));
}

TEST_F(CharaTest, PriorityCureAndTopAilment) {
    EXPECT_EQ(c.getTopPrioSick(), -1);
    c.setSick(PNEG);
    EXPECT_EQ(c.getTopPrioSick(), -1);  // priority -1 is never reported
    c.setSick(TIE30);
    c.setSick(T3);
    EXPECT_EQ(c.getTopPrioSick(), T3);  // ties go to the lower index
    c.setSick(P40);
    c.setSick(P41);
    c.setSick(P50);
    EXPECT_FALSE(c.sicks[P40]);
    EXPECT_FALSE(c.sicks[T3]);
    EXPECT_FALSE(c.sicks[TIE30]);
    EXPECT_FALSE(c.sicks[PNEG]);
    EXPECT_TRUE(c.sicks[P41]);
    EXPECT_TRUE(c.sicks[P50]);
    EXPECT_EQ(c.getTopPrioSick(), P50);
}

TEST_F(CharaTest, HpRulesKnockOutAndRevive) {
    c.setHp(0);
    EXPECT_EQ(c.getHp(), 0);
    EXPECT_TRUE(c.sicks[KO]);
    EXPECT_FALSE(c.isAlive());
    EXPECT_EQ(c.deaths, 1);
    c.setHp(-5);  // judged by the request: die runs again though it was already on
    EXPECT_EQ(c.deaths, 2);
    c.setHp(1);
    EXPECT_EQ(c.getHp(), 1);
    EXPECT_TRUE(c.isAlive());
    EXPECT_EQ(c.deaths, 2);

    c.setHpMp(0, 120);
    EXPECT_EQ(c.addHp(-500), -120);
    EXPECT_FALSE(c.isAlive());
    EXPECT_EQ(c.addHp(30), 30);  // a positive amount revives
    EXPECT_TRUE(c.isAlive());
    EXPECT_EQ(c.subMp(30), 10);
    EXPECT_EQ(c.getMp(), 0);
    EXPECT_EQ(c.addMp(500), 50);

    c.setHpMp(0, 5000);
    EXPECT_EQ(c.getHp(), 420);  // clamped through the virtual maximum
    c.setHpMp(1, -3);
    EXPECT_EQ(c.getMp(), 0);
}

TEST_F(CharaTest, QueuedGrowthCopyAndFieldAilments) {
    c.setHp(0);
    c.setZouHpMp(25, 5);
    c.zouHpMp();
    EXPECT_EQ(c.getHp(), 25);  // a knocked-out holder stands up again
    EXPECT_TRUE(c.isAlive());
    EXPECT_EQ(c.getMp(), 15);
    c.zouHpMp();
    EXPECT_EQ(c.getHp(), 25);
    EXPECT_EQ(c.getMp(), 15);

    EXPECT_TRUE(Chara::isSickDoku(POISON));
    EXPECT_FALSE(Chara::isSickDoku(KO));
    c.setSickStep(POISON);  // off: nothing
    EXPECT_EQ(c.sickTimes[POISON], 0);
    c.setSick(POISON);
    c.setSickStep(POISON);
    EXPECT_EQ(c.sickTimes[POISON], 8);

    c.sts = {1, 2, 3, 4, 5, 6, 7};
    c.addZoku(3, 2);
    c.setZouHpMp(99, 99);
    TestChara d;
    EXPECT_FALSE(d.isAlive());  // ailments not yet sized
    d.copyFrom(c);
    EXPECT_EQ(d.sts, c.sts);
    EXPECT_EQ(d.sicks, c.sicks);
    EXPECT_EQ(d.sickTimes, c.sickTimes);
    EXPECT_EQ(d.getZoku(3), 2);
    EXPECT_EQ(d.getHp(), 25);
    d.zouHpMp();  // the queue is not copied
    EXPECT_EQ(d.getHp(), 25);

    c.sts[2] = 990;
    EXPECT_EQ(c.getAddSts(2, 20), 9);
    c.addSts(2, 20);
    EXPECT_EQ(c.sts[2], 999);
    EXPECT_THROW(c.setSick(11), GameError);
}

}  // namespace
}  // namespace orv
