// Job statistics, storage capacity, bestiary marks, reward scaling and the first companion.
#include <gtest/gtest.h>

#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "support/PlayState.h"
#include "support/SampleData.h"

namespace orv {
namespace {

// The tables and play values under test are static members of Main, so a value left by one test
// would reach the next. SetUp loads the play state anew, and TearDown clears the data and puts
// back the fields these tests write by hand.
class MainJobTest : public ::testing::Test {
protected:
    void SetUp() override { test::loadPlayState(); }
    void TearDown() override {
        Main::clearData();
        Main::easyHard = -1;
        Main::vals.clear();
        Main::ptnHaichi = 0;
    }
};

TEST_F(MainJobTest, StatsByLevelFloorTowardMinusInfinity) {
    // The row holds seven stats at level 1, then the same seven at level 99. Levels between lie on
    // a straight line: stat 0 goes from 10 to 500, which is 490 / 98 = 5 a level, so level 50
    // gives 10 + 49 * 5 = 255.
    Main::STS_JOB[0] = {10, 100, 0, 0, 0, 0, 0, 500, 50, 0, 0, 0, 0, 0};
    struct Case {
        int job, ix, lv, want;
    };
    // The falling stat shows the rounding: at level 2 the line stands at 100 - 50 / 98 = 99.49,
    // and the floor gives 99. Cutting the negative step toward zero would leave 100.
    const Case cases[] = {
        {0, 0, 1, 10}, {0, 0, 2, 15},   {0, 0, 50, 255}, {0, 0, 99, 500},  // a = 10, b = 500
        {0, 1, 2, 99}, {0, 1, 99, 50},                                     // a = 100, b = 50
        {4, 0, 1, 44}, {4, 0, 99, 436},                                    // the sample's first companion
        {16, 4, 1, 8}, {16, 4, 99, 8},                                     // a flat row of 7
    };
    for (auto [job, ix, lv, want] : cases)
        EXPECT_EQ(Main::getJobStsByLv(job, ix, lv), want) << job << " " << ix << " " << lv;
    // Index 7 is one past the seven stats. In a row of 14 it would land on the level 99 half, so
    // it has to throw instead of returning a plausible number.
    EXPECT_THROW(Main::getJobStsByLv(4, 7, 1), GameError);
    EXPECT_THROW(Main::getJobStsByLv(static_cast<int>(Main::STS_JOB.size()), 0, 1), GameError);
}

TEST_F(MainJobTest, LineageAndMagicNames) {
    Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
    EXPECT_EQ(Main::getKeiNmsByJob(4), Game::getStrAry("NM_KEITOU", 1));
    // Names come in the order of the job's own list, not by number, hence 14 before 8.
    EXPECT_EQ(Main::getMgcNmsByJob(4, 1, 2), Main::NM_MGC[14] + ", " + Main::NM_MGC[8]);
    EXPECT_EQ(Main::getMgcNmsByJob(4, 3, 9), Main::NM_MGC[92]);  // as far as the list goes
    EXPECT_EQ(Main::getMgcNmsByJob(9, 0, 4), "");                // no list
    Game::xmlStrings.reset();
}

TEST_F(MainJobTest, StorageCapacityByBothRules) {
    // The current rule fits the held amount plus 10 with a cap of 100, so 99 gives 100 and not
    // 109. The 200313 rule stops at 50.
    for (auto [capa, now, old] : {std::tuple{0, 10, 10}, {50, 60, 50}, {99, 100, 50}}) {
        Main::setItem(Main::NO_ITEM_CAPA, capa);
        EXPECT_EQ(Main::getSuuAbleAzk(), now) << capa;
        EXPECT_EQ(Main::getSuuAbleAzk200313(), old) << capa;
    }
}

TEST_F(MainJobTest, BestiaryBits) {
    Main::isEncEne[5] = 45;
    // 45 is 32 + 8 + 4 + 1, so taking 32 away leaves 13.
    Main::offEne(5, 32);
    EXPECT_EQ(Main::isEncEne[5], 13);
    Main::isEncEne[5] = 300;  // a mark beyond 8 bits loses them on the next clear
    // Clearing 0 names no bit, so the drop from 300 to 44 is just the lost 256.
    Main::offEne(5, 0);
    EXPECT_EQ(Main::isEncEne[5], 44);
    Main::isEncEne[6] = 2;
    // One shared bit is enough: 2 & 6 is 2, while 2 & 5 is 0.
    EXPECT_TRUE(Main::isEne(6, 6));
    EXPECT_FALSE(Main::isEne(6, 5));
    Main::onEne(6, 32);
    EXPECT_EQ(Main::isEncEne[6], 34);
    EXPECT_FALSE(Main::isEne(-1, 255));
    EXPECT_THROW(Main::onEne(static_cast<int>(Main::INF_JOB.size()), 1), GameError);
    Main::initReki();
    EXPECT_EQ(Main::isEncEne, std::vector<int>(Main::INF_JOB.size(), 0));
}

TEST_F(MainJobTest, RewardScaling) {
    struct Case {
        int hard, clears, rebirths, val, want;
    };
    // Difficulty scales first by 1.5, 0.5, 1, 2 or 2.5, fractions dropped; clears and rebirths
    // then add their percentages. 100 at difficulty 1 with two clears is 150 plus 30 percent, 195.
    // The last row would pass the range of a 32-bit int (2000000000 * 2.5), and the cap of 9999999
    // must still hold.
    const Case cases[] = {
        {1, 0, 0, 101, 151},           {-1, 0, 0, 101, 50},
        {0, 0, 0, 101, 101},           {2, 0, 0, 7, 14},
        {3, 0, 0, 101, 252},           {1, 2, 0, 100, 195},
        {0, 0, 1, 100, 120},           {0, 1, 1, 100, 144},
        {3, 30, 30, 9000000, 9999999}, {3, 0, 0, 2000000000, 9999999},
    };
    for (auto [hard, clears, rebirths, val, want] : cases) {
        Main::easyHard = hard;
        Main::vals[37] = clears;
        Main::vals[38] = rebirths;
        EXPECT_EQ(Main::getValOfGameLv(val), want) << hard << " " << clears << " " << rebirths << " " << val;
    }
    Main::vals.clear();  // values beyond the table read 0
    Main::easyHard = 0;
    EXPECT_EQ(Main::getValOfGameLv(100), 100);

    const int per[] = {0, 20, 30, 40, 50, 60, 68, 75, 80, 84, 87, 89, 90};
    for (int n = 0; n <= 12; ++n) EXPECT_EQ(Main::addPerOf(100, n), 100 + per[n]) << n;
    // Past 12 the bonus grows by one per step: 90 + 3 = 93 percent.
    EXPECT_EQ(Main::addPerOf(100, 15), 193);
    EXPECT_EQ(Main::addPerOf(10, 1), 12);
    EXPECT_EQ(Main::addPerOf(-10, 1), -12);  // floor, not truncation
    EXPECT_EQ(Main::getActFace(3), 0);
}

TEST_F(MainJobTest, UprightLayouts) {
    for (int ptn = 0; ptn <= 9; ++ptn) {
        Main::ptnHaichi = ptn;
        EXPECT_EQ(Main::isTate(), ptn == 6 || ptn == 7) << ptn;
    }
}

TEST_F(MainJobTest, FirstCompanionFromTheShippedTable) {
    Main::setFirstJob();
    ASSERT_TRUE(Main::isPal(0));
    EXPECT_FALSE(Main::isPal(1));
    Pal& p = *Main::getPal(0);
    EXPECT_EQ(p.job, 4);
    EXPECT_EQ(p.lv, 1);
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(p.getItem(4), 219);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(p.getItem(slot), -1);
    // HP and MP were filled before the item went on: full at the pure maximum, which item 219
    // (+2 max HP) now exceeds.
    EXPECT_EQ(p.getHp(), p.getPureSts(0));
    // Item 219 raises max HP alone, so MP still equals the full stat with the item on.
    EXPECT_EQ(p.getMp(), p.getSts(1));
    EXPECT_TRUE(p.flgBtl);
    EXPECT_EQ(Main::palSort[0], 0);
    EXPECT_EQ(Main::palSort[1], -1);
    EXPECT_EQ(Main::isEncEne[4], Main::IS_ENE_PAL | Main::IS_ENE_KS);
    EXPECT_TRUE(Main::isGetItm[219]);
    EXPECT_EQ(Main::getItem(219), 0);  // the bag is not touched
}

}  // namespace
}  // namespace orv
