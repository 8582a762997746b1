// Game values and flags, their bounds and side effects, and the drop-rate bonus on an injected clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameError.h"
#include "Main.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

struct Values : ::testing::Test {
    test::FrameDriver fd{{{"trace", "true"}}};
    plat::ManualClock& clock = fd.loop().clock();
    bool traced(const std::string& line) {
        const auto& t = fd.host().traces;
        return std::find(t.begin(), t.end(), line) != t.end();
    }
};

TEST_F(Values, NewGameTablesAndReadsPastTheEnd) {
    EXPECT_EQ(Main::vals.size(), 160u);
    EXPECT_EQ(Main::flgs.size(), 999u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Main::getVal(128 + i), i);
    EXPECT_EQ(Main::getVal(127), 0);
    EXPECT_EQ(Main::getVal(160), 0);
    EXPECT_FALSE(Main::getFlg(999));
    Main::setFlg(999, true);
    EXPECT_TRUE(Main::getFlg(999));
    EXPECT_EQ(Main::flgs.size(), 1000u);  // what the next save writes
    Main::setVal(200, -7);
    EXPECT_EQ(Main::vals.size(), 201u);
    EXPECT_EQ(Main::getVal(200), -7);
    EXPECT_EQ(Main::getVal(180), 0);
    Main::vals[37] = 4;
    EXPECT_EQ(Main::getSuuClr(), 4);
}

TEST_F(Values, NumbersOutsideTheTablesAreRefusedOrIgnored) {
    Main::setVal(9999, 1);
    EXPECT_EQ(Main::getVal(9999), 1);
    EXPECT_THROW(Main::setVal(10000, 1), GameError);
    EXPECT_THROW(Main::getVal(10000), GameError);
    EXPECT_THROW(Main::setVal(32768, 1), GameError);
    EXPECT_THROW(Main::getFlg(10000), GameError);
    EXPECT_THROW(Main::setFlg(10000, true), GameError);
    EXPECT_EQ(Main::vals.size(), 10000u);
    EXPECT_EQ(Main::getVal(-1), 0);
    EXPECT_FALSE(Main::getFlg(-5));
    Main::setVal(-1, 9);
    Main::setFlg(-5, true);
    EXPECT_EQ(Main::getVal(-1), 0);
    EXPECT_TRUE(traced("<Main#setVal> NG no=-1"));
    EXPECT_TRUE(traced("<Main#setFlg> NG no=-5"));
}

TEST_F(Values, FlagSideEffectsOnlyWhenSet) {
    struct Case {
        int no;
        bool val;
        bool setBefore;  // the flag to be set already on, the flag to be cleared on
        bool onAfter, offAfter;
        int on, off;
    };
    for (Case c :
         {Case{72, false, false, false, true, 650, 667}, Case{72, true, true, true, false, 650, 667},
          Case{72, true, false, true, false, 650, 667}, Case{119, true, false, true, false, 659, 669},
          Case{119, false, false, false, true, 659, 669}}) {
        Main::initFlgs();
        Main::setFlg(c.on, c.setBefore);
        Main::setFlg(c.off, true);
        Main::setFlg(c.no, c.val);
        EXPECT_EQ(Main::getFlg(c.no), c.val) << c.no;
        EXPECT_EQ(Main::getFlg(c.on), c.onAfter) << c.no << " " << c.val;
        EXPECT_EQ(Main::getFlg(c.off), c.offAfter) << c.no << " " << c.val;
    }
}

TEST_F(Values, DropRateClockTakesWholeSecondsOnly) {
    clock.set(1'000'000'000'000);
    Main::setVal(44, 25);
    EXPECT_EQ(Main::getDropUpZan(), 0);  // nothing left: the clock is not read
    EXPECT_EQ(Main::getVal(44), 25);
    Main::startDropUp(1800, 20);
    EXPECT_EQ(Main::getVal(42), 1'000'000'000'000 / 60000);
    EXPECT_EQ(Main::getDropUpPer(), 20);
    clock.advance(10'000);
    EXPECT_EQ(Main::getDropUpZan(), 1790);
    clock.advance(5'000);
    EXPECT_EQ(Main::getDropUpZan(), 1785);
    EXPECT_EQ(Main::getVal(43), 1785);
    // The fraction is kept for the next reading.
    clock.advance(1'500);
    EXPECT_EQ(Main::getDropUpZan(), 1784);
    clock.advance(500);
    EXPECT_EQ(Main::getDropUpZan(), 1783);
    // Setting the wall clock back does not give time back.
    clock.set(1'000'000'000'000 - 3'600'000);
    clock.advance(3'000);
    EXPECT_EQ(Main::getDropUpZan(), 1780);
    // A second grant adds its time and replaces the percent.
    Main::startDropUp(1800, 50);
    EXPECT_EQ(Main::getVal(43), 3580);
    EXPECT_EQ(Main::getDropUpPer(), 50);
    clock.advance(3'580'000);
    EXPECT_EQ(Main::getDropUpZan(), -1);
    EXPECT_EQ(Main::getDropUpPer(), 0);
    EXPECT_EQ(Main::getDropUpZan(), 0);
}

TEST_F(Values, ResumingTheClockSkipsTimeSpentClosed) {
    Main::startDropUp(100, 10);
    clock.advance(600'000);  // the program was closed: a loaded game resumes the clock
    Main::startDropUpPlay();
    clock.advance(1'000);
    EXPECT_EQ(Main::getDropUpZan(), 99);
}

TEST_F(Values, TheBonusIsOfferedOnceTheFlagIsSetAndEightHoursAfterTheLastOne) {
    clock.set(int64_t{600} * 60000);
    Main::setVal(42, 0);
    EXPECT_FALSE(Main::isStartDropUp());  // flag 136 off
    Main::setFlg(136, true);
    EXPECT_TRUE(Main::isStartDropUp());  // more than 480 minutes since minute 0
    Main::setVal(42, 120);
    EXPECT_FALSE(Main::isStartDropUp());  // exactly 480: not more
    Main::setVal(42, 200);
    EXPECT_FALSE(Main::isStartDropUp());
    // Granting it starts the next wait.
    Main::setVal(42, 0);
    Main::startDropUp(1800, 50);
    EXPECT_FALSE(Main::isStartDropUp());
    clock.advance(int64_t{481} * 60000);
    EXPECT_TRUE(Main::isStartDropUp());
}

}  // namespace
}  // namespace orv
