// The new game on the sample data, field by field; the growth tables; the rebirth.
#include <gtest/gtest.h>

#include <algorithm>

#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"

namespace orv {
namespace {

// Checks the three ways Main prepares a play: initGame() builds a fresh state, makeGrowJob() turns
// EXP_JOB into experience tables per job, and reborn() resets part of a running play while keeping
// the rest. The state is static in Main, so the tests first fill it with values that differ from
// the expected ones and then look for what was reset and what survived. The fixture loads the
// sample tables and sets a manual clock before a test, which makes the time fields predictable.
struct NewGame : ::testing::Test {
    test::FrameDriver fd;
    // Must stay below fd: members are initialised in the order they are declared, and this
    // reference is taken from fd.
    plat::ManualClock& clock = fd.loop().clock();
    void SetUp() override {
        test::loadPlayState();
        clock.set(1'700'000'123'456);
    }
};

TEST_F(NewGame, FreshStateFieldByField) {
    // Leftovers of an earlier play.
    Main::needEnd = true;
    Main::playerNm = "Old";
    Main::playerChr = 3;
    Main::setGold(777);
    Main::setItem(5, 4);
    Main::setVal(3, 8);
    // Number 1200 lies beyond the 999 flags of a new game, so the size check after initGame() also
    // covers a table that had to hold more.
    Main::setFlg(1200, true);
    Main::addWorp(9, 9, 9, 9, 9, 9);
    Main::setPosCmnd(0, 1, 3);
    Main::setShip(1, 2, 3, 4);
    Main::playTime = 5000;
    Main::mukiControl = 2;
    Main::kindControl = 48;
    Main::stepNow = 12;
    Main::setNgPlayBgm(true);
    Main::getPal(5)->init(1, "x", false);
    Main::setPal(5, true);
    Main::onEne(2, 255);

    Main::initGame();
    EXPECT_FALSE(Main::needEnd);
    EXPECT_EQ(Main::verStart, "2.45");
    EXPECT_EQ(Main::easyHard, -1);
    EXPECT_EQ(Main::playerID0.size(), 8u);
    // The clock's milliseconds divided by 1000 with the rest cut off: 1700000123456 becomes
    // 1700000123. The field lastTime keeps the full value.
    EXPECT_EQ(Main::playerID1, 1'700'000'123);
    EXPECT_EQ(Main::playerNm, "");
    EXPECT_EQ(Main::playerChr, 9);
    // One companion: job 4 at level 1 in slot 0, a battle member wearing item 219.
    EXPECT_EQ(Main::getSuuPal(), 1);
    const Pal& p = *Main::getPal(0);
    EXPECT_EQ(p.job, 4);
    EXPECT_EQ(p.lv, 1);
    EXPECT_EQ(p.exp, p.getExpOfLv(1));
    EXPECT_EQ(p.nm, Game::getStrAry("NM_PAL", 0).value_or(""));
    EXPECT_EQ(p.getItem(4), 219);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.getItem(i), -1);
    EXPECT_TRUE(p.flgBtl);
    EXPECT_EQ(Main::palSort[0], 0);
    EXPECT_TRUE(std::all_of(Main::palSort.begin() + 1, Main::palSort.end(), [](int e) { return e == -1; }));
    EXPECT_TRUE(std::all_of(Main::azks.begin(), Main::azks.end(), [](const auto& a) { return !a; }));
    // The bestiary knows only the first companion's job.
    for (size_t j = 0; j < Main::isEncEne.size(); ++j)
        EXPECT_EQ(Main::isEncEne[j], j == 4 ? Main::IS_ENE_PAL | Main::IS_ENE_KS : 0) << j;
    // Items: 9 of item 0; obtained marks for it and the worn item only.
    for (int no = 0; no < Main::SUU_KIND_ITEM; ++no) {
        EXPECT_EQ(Main::getItem(no), no == 0 ? 9 : 0) << no;
        EXPECT_EQ(Main::isGetItm[static_cast<size_t>(no)], no == 0 || no == 219) << no;
    }
    // Matches the two obtained marks, items 0 and 219, although the worn item 219 has a stock of
    // 0.
    EXPECT_EQ(Main::getSuuItmAll(), 2);
    EXPECT_EQ(Main::getGold(), 50);
    EXPECT_EQ(Main::vals.size(), 160u);
    EXPECT_EQ(Main::getVal(3), 0);
    EXPECT_EQ(Main::getVal(137), 9);
    EXPECT_EQ(Main::flgs.size(), 999u);
    EXPECT_TRUE(std::none_of(Main::flgs.begin(), Main::flgs.end(), [](bool b) { return b; }));
    EXPECT_EQ(Main::worps, (std::vector<std::array<int, 6>>{{0, 29, 28, 4, 27, 29}}));
    EXPECT_EQ(Main::getPosCmnd(0, 1), 0);
    EXPECT_EQ(Main::lastTime, 1'700'000'123'456);
    EXPECT_EQ(Main::playTime, 0);
    EXPECT_EQ(Main::stepNow, 0);
    EXPECT_FALSE(Main::ngPlayBgm);
    EXPECT_EQ((std::array{Main::nowMap, Main::nowPosX, Main::nowPosY}), (std::array{5, 17, 11}));
    EXPECT_EQ(Main::kindControl, 0);
    EXPECT_EQ(Main::mukiControl, -1);
    EXPECT_TRUE(std::all_of(Main::shipMaps.begin(), Main::shipMaps.end(), [](int m) { return m == -1; }));
    for (const auto& s : Main::itmSorts)
        for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i], static_cast<int>(i));
}

TEST_F(NewGame, TheFirstCompanionIsNamedFromTheStringTable) {
    // The strings have to be loaded first, because initGame() copies the name into the companion.
    Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
    Main::initGame();
    EXPECT_EQ(Main::getPal(0)->nm, "Fennel");  // the sample game's own name
}

TEST_F(NewGame, GrowthTables) {
    Main::EXP_JOB.resize(std::max<size_t>(Main::EXP_JOB.size(), 6));
    Main::EXP_JOB[0] = Cell::list({10, 2});
    Main::EXP_JOB[1] = Cell::list({0});  // the table of job 0
    // Job 1 has itself taken its table from job 0, so job 2 equals g only if the lower jobs are
    // built before it.
    Main::EXP_JOB[2] = Cell::num(1);     // one job number, of a lower job
    Main::EXP_JOB[3] = Cell::list({4});  // a higher job: none yet
    Main::EXP_JOB[4] = Cell();
    Main::EXP_JOB[5] = Cell::list({2'000'000'000, 2'000'000'000});
    Main::makeGrowJob();
    ASSERT_EQ(Main::GROW_JOB.size(), Main::INF_JOB.size());
    // A reference into GROW_JOB, used only before the sample tables are loaded again further down.
    const auto& g = Main::GROW_JOB[0];
    ASSERT_EQ(g.size(), 100u);
    EXPECT_EQ((std::vector<int>(g.begin(), g.begin() + 5)), (std::vector<int>{0, 10, 22, 40, 68}));
    // Step n adds 10 + 2 x (n - 1) squared: 10, 12, 18, 28 and so on. After 99 steps that is 990 +
    // 2 x 318549 = 638088.
    EXPECT_EQ(g[99], 99 * 10 + 2 * (98 * 99 * 197 / 6));
    EXPECT_EQ(Main::GROW_JOB[1], g);
    EXPECT_EQ(Main::GROW_JOB[2], g);
    EXPECT_TRUE(Main::GROW_JOB[3].empty());
    EXPECT_TRUE(Main::GROW_JOB[4].empty());
    // Terms and the running sum wrap as 32-bit integers.
    EXPECT_EQ(Main::GROW_JOB[5][1], 2'000'000'000);
    // The second step is 2000000000 + 2000000000 x 1 = 4000000000, which wraps to -294967296, so
    // the entry is 1705032704.
    EXPECT_EQ(Main::GROW_JOB[5][2], 2'000'000'000 + static_cast<int32_t>(4'000'000'000u));
    // The sample game's own rows.
    test::loadPlayState();
    Main::initGame();
    // Index 1 holds the experience for level 2, as index 0 stands for level 1. Job 4 had an empty
    // table above, so at() would throw if the reload had not rebuilt it.
    EXPECT_EQ(Main::getPal(0)->getExpOfLv(2), Main::GROW_JOB[4].at(1));
}

struct Reborn : NewGame, ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(Reborn, RoomFlagsByTheCapacityItems) {
    const auto [stock, cleared] = GetParam();
    Main::initGame();
    Main::setGold(1234);
    Main::setFlg(1100, true);
    // With each flag true beforehand, a false one afterwards can only come from reborn().
    std::fill(Main::flgs.begin(), Main::flgs.end(), true);
    for (size_t i = 0; i < Main::vals.size(); ++i) Main::vals[i] = 7;
    for (int no = 0; no < Main::SUU_KIND_ITEM; ++no) Main::setItem(no, 5);
    // Has to follow the loop, which gives this item 5 like the others.
    Main::setItem(Main::NO_ITEM_CAPA, stock);
    Main::posSave = 3;
    Main::setShip(0, 0, 5, 5);
    Main::addWorp(7, 1, 1, 7, 0, 0);
    Main::reborn();

    const std::array<int, 5> room{143, 146, 234, 267, 283};
    // The first `cleared` flags of the list end false and the others stay true. With a stock of 88
    // that is 143 and 146 false, and 234, 267 and 283 true.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Main::getFlg(room[static_cast<size_t>(i)]), i >= cleared) << room[i];
    for (int n : {315, 316, 680, 685, 689, 697, 698, 994, 995}) EXPECT_TRUE(Main::getFlg(n)) << n;
    for (int n : {0, 72, 142, 144, 679, 690, 993, 996, 997, 998, 1100}) EXPECT_FALSE(Main::getFlg(n)) << n;
    EXPECT_FALSE(Main::getFlg(650));  // no side effects either way
    EXPECT_EQ(Main::flgs.size(), 1101u);
    EXPECT_EQ(Main::getVal(38), 8);
    for (int n : {10, 11, 12, 39, 66, 67, 68, 69, 80, 151, 152, 153, 158}) EXPECT_EQ(Main::getVal(n), 0) << n;
    // Several of these sit right beside cleared numbers, such as 37, 70 and 154, and so catch a
    // range that reaches too far.
    for (int n : {0, 37, 42, 70, 71, 154, 159}) EXPECT_EQ(Main::getVal(n), 7) << n;
    const std::array<int, 20> zeroed{117, 30,  50,  51,  52,  53,  57,  59,  71,  118,
                                     160, 174, 204, 205, 206, 208, 209, 210, 249, 250};
    for (int no = 0; no < Main::SUU_KIND_ITEM; ++no) {
        const bool z = std::find(zeroed.begin(), zeroed.end(), no) != zeroed.end();
        EXPECT_EQ(Main::getItem(no), z ? 0 : no == Main::NO_ITEM_CAPA ? stock : 5) << no;
        // The obtained marks outlive the stock: they stay set even for the items reborn() takes
        // away.
        EXPECT_TRUE(Main::isGetItm[static_cast<size_t>(no)]) << no;
    }
    EXPECT_EQ(Main::posSave, -1);
    // The added row is gone and one start row remains. It differs from the new game's row in its
    // third and fourth numbers, 31 and 3 instead of 28 and 4.
    EXPECT_EQ(Main::worps, (std::vector<std::array<int, 6>>{{0, 29, 31, 3, 27, 29}}));
    EXPECT_EQ(Main::shipMaps[0], -1);
    EXPECT_EQ(Main::getGold(), 1234);
    EXPECT_EQ(Main::getSuuPal(), 1);
}

// Stock of the capacity item, then how many room flags end false. The values step through the
// outcomes: none kept at 0 and 80, three kept at 88, all five from 90.
INSTANTIATE_TEST_SUITE_P(Capacity, Reborn,
                         ::testing::Values(std::pair{80, 5}, std::pair{88, 2}, std::pair{90, 0},
                                           std::pair{99, 0}, std::pair{0, 5}));

}  // namespace
}  // namespace orv
