// Warp points and the built warp script, the map-view questions, completion counts, gold and ships.
#include <gtest/gtest.h>

#include <algorithm>

#include "Bamen.h"
#include "GameError.h"
#include "Main.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "srt/ScrCmndCommon.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// Checks Main's static play data through its public calls: warp points and the script built from
// one, map questions, counts, cursor memory, gold and ships. The fixture runs a FrameDriver with
// tracing on, so a test can count the trace lines a call leaves, and it flattens a built script
// into rows of opcode and operands for comparison. The tests count on a fresh start: the first
// adds two different points and expects a list of exactly two.
struct Warps : ::testing::Test {
    test::FrameDriver fd{{{"trace", "true"}}};
    int traced(const std::string& prefix) {
        const auto& t = fd.host().traces;
        return static_cast<int>(
            std::count_if(t.begin(), t.end(), [&](const std::string& s) { return s.starts_with(prefix); }));
    }
    // Opcode and operands of every command of s.
    static std::vector<std::vector<int>> cmnds(const Script* s) {
        std::vector<std::vector<int>> out;
        for (int i = 0; i < s->getSuuStep(); ++i) {
            auto* c = dynamic_cast<ScrCmndCommon*>(s->getScrCmnd(i));
            std::vector<int> row{c ? c->getAsrt() : -1};
            for (int a = 0; a < c->getSuuArgs(); ++a) {
                EXPECT_FALSE(c->isVar(a));
                row.push_back(c->getArg2(a));
            }
            out.push_back(row);
        }
        return out;
    }
};

TEST_F(Warps, AnExistingPointTakesTheNewShipPositionAndDoesNotGrow) {
    Main::addWorp(0, 29, 28, 4, 27, 29);
    Main::addWorp(3, 5, 6, 3, 1, 1);
    // The first three numbers match the row already there, so only its last three change, from 4,
    // 27, 29 to 7, 10, 11, and the row keeps index 0.
    Main::addWorp(0, 29, 28, 7, 10, 11);
    ASSERT_EQ(Main::worps.size(), 2u);
    EXPECT_EQ(Main::worps[0], (std::array<int, 6>{0, 29, 28, 7, 10, 11}));
    EXPECT_EQ(traced("<Main#addWorp> NG"), 1);
    EXPECT_EQ(Main::getWorpColum(1, 3), 3);
    EXPECT_THROW(Main::getWorpColum(2, 0), GameError);
    EXPECT_THROW(Main::getWorpColum(0, 6), GameError);
}

TEST_F(Warps, TheListHoldsWhatTheSaveCanCount) {
    // The second number differs each time, so these are 130 different points: 127 fit and the
    // other 130 - 127 = 3 leave the FULL trace.
    for (int i = 0; i < 130; ++i) Main::addWorp(1, i, 0, 1, 0, 0);
    EXPECT_EQ(Main::worps.size(), 127u);
    EXPECT_EQ(traced("<Main#addWorp> FULL"), 3);
    Main::addWorp(1, 5, 0, 9, 0, 0);  // an existing point is still updated
    EXPECT_EQ(Main::getWorpColum(5, 3), 9);
}

TEST_F(Warps, TheWarpScriptFollowsTheShipFlags) {
    using C = ScrCmnd;
    // What addWorp(6, 12, 13, 2, 20, 21) should give. Ship 0 goes to the point's last two numbers,
    // 20, 21, while ship 3 goes to the arrival tile 12, 13 itself.
    const std::vector<int> worp{C::ASRT_WORP, 6}, pos{C::ASRT_SETPOS_P, 12, 13}, muki{C::ASRT_MUKI_P_DIR, 2},
        ship0{C::ASRT_SHIP_SET, 0, 6, 20, 21}, ship3{C::ASRT_SHIP_SET, 3, 6, 12, 13};
    struct Case {
        bool f113, f165;
        std::vector<std::vector<int>> want;
    };
    for (const Case& c :
         {Case{false, false, {worp, pos, muki}}, Case{true, false, {worp, pos, muki, ship0}},
          Case{false, true, {worp, pos, muki, ship3}}, Case{true, true, {worp, pos, muki, ship0, ship3}}}) {
        // Empties the script stack for this round; the script pushed by the round before would
        // otherwise still hold entry 0.
        Main::makeSrt();
        Main::initWorp();
        Main::addWorp(6, 12, 13, 2, 20, 21);
        Main::setFlg(113, c.f113);
        Main::setFlg(165, c.f165);
        Bamen::setPause(true);
        Main::startWorp(0);
        ASSERT_NE(Main::eveSrt, nullptr);
        EXPECT_EQ(Main::eveSrt, Main::getNowSrt());
        EXPECT_EQ(Main::eveSrt, Main::srtObjs[0].get());
        EXPECT_TRUE(Main::isEvent());
        EXPECT_FALSE(Bamen::isPause());
        EXPECT_EQ(Main::eveSrt->getStep(), 0);
        EXPECT_EQ(cmnds(Main::eveSrt), c.want) << c.f113 << c.f165;
    }
}

TEST_F(Warps, AFullStackBuildsNothingAndAShipIsLeftFirst) {
    Main::addWorp(6, 12, 13, 2, 20, 21);
    std::vector<std::string> calls;
    bool aboard = true;
    Main::fieldLink.ridesShip = [&] { return aboard; };
    Main::fieldLink.shipOff = [&] {
        // Keeps the stack depth at the moment of the call: 0 here, against a suuSrt of 1
        // afterwards, proves the ship was left before the script was pushed.
        calls.push_back("shipOff depth=" + std::to_string(Main::suuSrt));
        aboard = false;
    };
    for (int i = 0; i < Main::SUU_SCRIPT; ++i) Main::startSrt(Main::getNextSrt());
    EXPECT_EQ(Main::getNextSrt(), nullptr);
    // With no free entry the warp must give up before it changes anything: the player stays aboard
    // and no event begins.
    Main::startWorp(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Main::isEvent());
    // endSrt answers true only when it takes the last script off, so all calls but the final one
    // are false.
    for (int i = 0; i < Main::SUU_SCRIPT - 1; ++i) EXPECT_FALSE(Main::endSrt());
    EXPECT_TRUE(Main::endSrt());
    Main::startWorp(0);
    EXPECT_EQ(calls, std::vector<std::string>{"shipOff depth=0"});
    EXPECT_EQ(Main::suuSrt, 1);
    EXPECT_EQ(Main::eveSrt->getSuuStep(), 3);
    Main::startWorp(0);  // on foot now
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_THROW(Main::startWorp(1), GameError);
}

TEST_F(Warps, MapViewAndVisits) {
    struct Case {
        int map;
        std::vector<std::array<int, 6>> worps;
        bool usable;
    };
    // Maps 17, 18 and 21 are usable with an empty list, 40 and 45 not even when listed. For the
    // others here a row must name the map in column 0 or 3: the row with 3 and 9 opens both, but
    // not 22.
    for (const Case& c :
         {Case{18, {}, true}, Case{17, {}, true}, Case{21, {}, true}, Case{45, {{45, 0, 0, 45, 0, 0}}, false},
          Case{40, {{40, 0, 0, 40, 0, 0}}, false}, Case{3, {{3, 1, 1, 9, 0, 0}}, true},
          Case{9, {{3, 1, 1, 9, 0, 0}}, true}, Case{22, {{3, 1, 1, 9, 0, 0}}, false}, Case{0, {}, false}}) {
        Main::worps = c.worps;
        Main::nowMap = c.map;
        EXPECT_EQ(Main::usableMap(), c.usable) << c.map;
    }
    Main::worps = {{3, 1, 1, 9, 0, 0}};
    EXPECT_TRUE(Main::isVisited(9));
    EXPECT_FALSE(Main::isVisited(3));
    Main::nowMap = 0;
    EXPECT_TRUE(Main::usableWorldMap());
    Main::nowMap = 1;
    EXPECT_FALSE(Main::usableWorldMap());
}

TEST_F(Warps, BestiaryCountsByMask) {
    // The results fit when an entry of zukan is a place in the four masks below: 2, 0 and 1 give
    // 255, 5 and 1, while -1 and 5 fall outside and are not counted. Mask 4 then meets 5 and 255,
    // mask 32 only 255.
    Main::zukan = {2, -1, 0, 5, 1};
    Main::isEncEne = {4 | 1, 1, 255, 0};  // job 5 lies beyond the bits
    EXPECT_EQ(Main::getSuuEneAll(255), 3);
    EXPECT_EQ(Main::getSuuEneAll(4), 2);
    EXPECT_EQ(Main::getSuuEneAll(32), 1);
    EXPECT_EQ(Main::getSuuEneAll(0), 0);
}

TEST_F(Warps, CursorMemoryPerCompanion) {
    Main::setPosCmnd(3, Main::POS_CMND_MGC, 5);
    Main::setPosCmnd(3, Main::POS_CMND_MGC, -1);  // a cancelled menu
    EXPECT_EQ(Main::getPosCmnd(3, Main::POS_CMND_MGC), 5);
    EXPECT_EQ(Main::getPosCmnd(4, Main::POS_CMND_MGC), 0);
    Main::posCmnd[3][Main::POS_CMND_ITM] = -4;  // a stored negative reads 0
    EXPECT_EQ(Main::getPosCmnd(3, Main::POS_CMND_ITM), 0);
    Main::useKioku = false;
    EXPECT_EQ(Main::getPosCmnd(3, Main::POS_CMND_MGC), 0);
    // Switched back on first, so that the 0 read below comes from initCmnd1 and not from the
    // switch.
    Main::useKioku = true;
    Main::initCmnd1(3);
    EXPECT_EQ(Main::getPosCmnd(3, Main::POS_CMND_MGC), 0);
    EXPECT_THROW(Main::getPosCmnd(20, 0), GameError);
    EXPECT_THROW(Main::setPosCmnd(0, 8, 1), GameError);
}

TEST_F(Warps, GoldStaysWithinThePurse) {
    const int M = Main::MAX_GOLD;
    struct Case {
        const char* op;
        int before, val, after, ret;
    };
    // addGold returns the change really made: from M - 49, adding 100 stops at M and returns 49;
    // from 10, adding -30 stops at 0 and returns -10. For set and dec no result is read, so ret
    // stays 0.
    for (Case c : {Case{"add", M - 49, 100, M, 49}, Case{"add", 50, 100, 150, 100}, Case{"add", M, 1, M, 0},
                   Case{"add", 10, -30, 0, -10}, Case{"add", M, 2'000'000'000, M, 0},
                   Case{"set", 0, -5, 0, 0}, Case{"set", 0, M + 1, M, 0}, Case{"set", 0, 77, 77, 0},
                   Case{"dec", 40, 50, 0, 0}, Case{"dec", 40, 15, 25, 0}, Case{"dec", M, -10, M, 0}}) {
        Main::setGold(c.before);
        int ret = 0;
        if (std::string(c.op) == "add")
            ret = Main::addGold(c.val);
        else if (std::string(c.op) == "set")
            Main::setGold(c.val);
        else
            Main::decGold(c.val);
        EXPECT_EQ(Main::getGold(), c.after) << c.op << " " << c.before << " " << c.val;
        EXPECT_EQ(ret, c.ret) << c.op << " " << c.before << " " << c.val;
    }
}

TEST_F(Warps, ShipsAreRemovedAndPlacedAgain) {
    for (int i = 0; i < Main::SUU_SHIP; ++i) EXPECT_EQ(Main::shipMaps[static_cast<size_t>(i)], -1);
    Main::setShip(2, 0, 10, 11);
    Main::delShip(2);
    EXPECT_EQ(Main::shipMaps[2], -1);
    EXPECT_EQ(Main::shipXs[2], 10);  // the old position stays
    EXPECT_EQ(Main::shipYs[2], 11);
    Main::setShip(2, 0, 12, 13);
    EXPECT_EQ(Main::shipMaps[2], 0);
    EXPECT_EQ(Main::shipXs[2], 12);
    EXPECT_THROW(Main::setShip(16, 0, 0, 0), GameError);
    EXPECT_THROW(Main::delShip(-1), GameError);
}

}  // namespace
}  // namespace orv
