// Party order, battle-member limits, counts, healing and moves to and from storage.
#include <gtest/gtest.h>

#include "Main.h"
#include "Pal.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"

namespace orv {
namespace {

using Order = std::array<int, Main::SUU_PAL>;

Order order(std::initializer_list<int> head) {
    Order o;
    o.fill(-1);
    std::copy(head.begin(), head.end(), o.begin());
    return o;
}

class MainPartyTest : public ::testing::Test {
protected:
    void SetUp() override { test::loadPlayState(); }
    void TearDown() override { Main::clearData(); }

    // Jobs 4 and 5 have size 1, jobs 40 and 41 size 2, job 31 size 4.
    static Pal& join(int slot, int job, bool skipParty = false) {
        Pal& p = *Main::getPal(slot);
        p.init(job, "P" + std::to_string(slot), true);
        Main::setPal(slot, true, skipParty);
        return p;
    }
};

TEST_F(MainPartyTest, JoiningRespectsCountAndSize) {
    join(0, 4);
    join(1, 4);
    join(2, 40);
    EXPECT_EQ(Main::getSizeBtl(), 4);
    Pal& big = join(3, 41);  // 4 + 2 > 5
    EXPECT_FALSE(big.flgBtl);
    EXPECT_EQ(Main::palSort, order({0, 1, 2, 3}));
    Pal& small = join(4, 5);  // 4 + 1 fits, the fourth member
    EXPECT_TRUE(small.flgBtl);
    Pal& fifth = join(5, 5);  // size 6 and a fifth member: refused
    EXPECT_FALSE(fifth.flgBtl);
    Pal& skipped = join(6, 4, true);
    EXPECT_FALSE(skipped.flgBtl);
    EXPECT_EQ(Main::getSuuBtl(), 4);
    EXPECT_EQ(Main::getSizeAll(), 1 + 1 + 2 + 2 + 1 + 1 + 1);
    EXPECT_EQ(Main::getSuuPal(), 7);
    EXPECT_EQ(Main::getEmptyPos(), 7);

    // Four members of size 1 fill the count, though the size would allow a fifth.
    Main::initPals();
    for (int i = 0; i < 5; ++i) join(i, 4);
    EXPECT_EQ(Main::getSuuBtl(), 4);
    EXPECT_FALSE(Main::getPal(4)->flgBtl);

    // Worn items become obtained.
    Main::initPals();
    Pal& p = *Main::getPal(0);
    p.init(4, "W", true);
    p.setItem(0, 13);
    Main::setPal(0, true);
    EXPECT_TRUE(Main::isGetItm[13]);
}

TEST_F(MainPartyTest, LeavingMovesLaterEntriesUp) {
    join(0, 4);
    join(1, 4);
    join(2, 4);
    Main::palSort = order({2, 0, 1});
    Main::setPal(0, false);
    EXPECT_EQ(Main::palSort, order({2, 1}));
    EXPECT_FALSE(Main::isPal(0));
    EXPECT_FALSE(Main::getPal(0)->flgBtl);

    // A join fills the first free entry and never compacts.
    Main::palSort = order({2, -1, 1});
    join(0, 4);
    EXPECT_EQ(Main::palSort, order({2, 0, 1}));
}

TEST_F(MainPartyTest, LastBattleMemberLeaving) {
    join(0, 4);
    join(1, 31, true);
    join(2, 4, true);
    // Job 31 made bigger than the whole party may be.
    Row r;
    for (size_t i = 0; i < Main::INF_JOB[31].size(); ++i)
        r.push_back(i == Main::IJ_SIZE ? Cell::num(6) : Main::INF_JOB[31][i]);
    Main::INF_JOB[31] = r;
    Main::palSort = order({0, 1, 2});
    Main::setPal(0, false);
    EXPECT_TRUE(Main::getPal(1)->flgBtl);  // the first remaining in party order, whatever its size
    EXPECT_FALSE(Main::getPal(2)->flgBtl);
    EXPECT_EQ(Main::getSizeBtl(), 6);
}

TEST_F(MainPartyTest, RecovPartyGoesBySlotOrder) {
    for (int i = 0; i < 6; ++i) join(i, 4).flgBtl = true;
    Main::palSort = order({5, 4, 3, 2, 1, 0});
    Main::recovParty();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Main::getPal(i)->flgBtl, i < 4) << i;
}

TEST_F(MainPartyTest, CountsAndRevival) {
    join(0, 4);
    join(1, 4);
    join(2, 4, true);
    Main::palSort = order({1, 0, 2});
    for (int i = 0; i < 3; ++i) {
        Main::getPal(i)->setHp(0);
        Main::getPal(i)->setMp(0);
    }
    Main::getPal(2)->setHp(5);
    EXPECT_EQ(Main::getSuuAlive(), 1);
    EXPECT_EQ(Main::getSuuAliveParty(), 0);

    Main::reliveParty();  // the first battle member in party order only
    EXPECT_EQ(Main::getPal(1)->getHp(), 44);
    EXPECT_EQ(Main::getPal(1)->getMp(), 16);
    EXPECT_FALSE(Main::getPal(0)->isAlive());
    EXPECT_EQ(Main::getSuuAliveParty(), 1);
    Main::reliveParty();  // already full: still only that one
    EXPECT_FALSE(Main::getPal(0)->isAlive());

    Main::getPal(1)->setSick(2);
    Main::reliveParty(true);
    EXPECT_TRUE(Main::getPal(0)->isAlive());
    EXPECT_TRUE(Main::getPal(1)->sicks[2]);  // other ailments stay
    EXPECT_EQ(Main::getPal(2)->getHp(), 5);  // no battle member
    EXPECT_EQ(Main::getSuuAliveParty(), 2);
}

TEST_F(MainPartyTest, PartyOrderTidyUp) {
    join(3, 4);
    Main::palSort = order({3, -1, 5, 3, 7});
    Main::recovPalSort();
    EXPECT_EQ(Main::palSort, order({3}));
    Main::palSort = order({3, -1, 5});
    Main::recovPalSort();
    EXPECT_EQ(Main::palSort, order({3, -1, -1}));
    join(5, 4);
    EXPECT_EQ(Main::palSort, order({3, 5, -1}));
}

TEST_F(MainPartyTest, StorageRoundTrip) {
    for (int i = 0; i < 5; ++i) join(i, 4 + i);
    Main::getPal(2)->setItem(4, 219);
    Main::pal2azk(2);
    EXPECT_FALSE(Main::isPal(2));
    EXPECT_EQ(Main::getItem(219), 1);  // back in the bag
    ASSERT_NE(Main::azks[0], nullptr);
    EXPECT_EQ(Main::azks[0]->getItem(4), -1);
    EXPECT_FALSE(Main::azks[0]->flgBtl);
    EXPECT_EQ(Main::palSort, order({0, 1, 3, 4}));
    for (int i : {0, 1, 3, 4}) Main::pal2azk(i);
    EXPECT_EQ(Main::getSuuAzk(), 5);
    EXPECT_EQ(Main::getSuuPal(), 0);

    // Storage holds jobs 6, 4, 5, 7, 8; taking the third out leaves the rest in their order.
    Pal* back = Main::azk2pal(2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back, Main::getPal(0));
    EXPECT_EQ(back->job, 5);
    EXPECT_FALSE(back->flgBtl);  // taken out as no battle member, even into an empty party
    std::vector<int> jobs;
    for (const auto& a : Main::azks)
        if (a) jobs.push_back(a->job);
    EXPECT_EQ(jobs, (std::vector<int>{6, 4, 7, 8}));
    EXPECT_EQ(Main::azks[4], nullptr);

    Pal* next = Main::azk2pal(0);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->flgBtl);
    EXPECT_EQ(Main::palSort, order({0, 1}));
}

TEST_F(MainPartyTest, StorageRefusalsChangeNothing) {
    join(0, 4);
    join(1, 4);
    for (auto& a : Main::azks) {
        a = std::make_unique<Pal>();
        a->init(5, "S", true);
    }
    Main::pal2azk(1);  // no free entry
    EXPECT_TRUE(Main::isPal(1));
    EXPECT_EQ(Main::palSort, order({0, 1}));
    EXPECT_EQ(Main::azks[99]->job, 5);

    for (int ix : {-1, 100, 5000}) EXPECT_EQ(Main::azk2pal(ix), nullptr) << ix;
    Main::azks[7].reset();
    EXPECT_EQ(Main::azk2pal(7), nullptr);
    EXPECT_EQ(Main::getSuuPal(), 2);

    for (int i = 2; i < Main::SUU_PAL; ++i) join(i, 4, true);
    EXPECT_EQ(Main::getEmptyPos(), -1);
    EXPECT_EQ(Main::azk2pal(0), nullptr);  // every slot occupied
    EXPECT_EQ(Main::getSuuAzk(), 99);
    EXPECT_THROW(Main::getPal(20), GameError);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Through the real registry: the constructor builds the play state, and a refused move to storage
// leaves a trace line instead of writing past the end.
TEST(MainPartyRegistry, ConstructorBuildsThePlayStateAndRefusalsAreTraced) {
    test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
    fd.frame();
    for (int i = 0; i < Main::SUU_PAL; ++i) {
        ASSERT_NE(Main::pals[static_cast<size_t>(i)], nullptr);
        EXPECT_FALSE(Main::isPal(i));
    }
    EXPECT_EQ(Main::palSort, order({}));
    EXPECT_EQ(Main::getSuuAzk(), 0);
    EXPECT_EQ(Main::itmSorts[1], (std::vector<int>{0, 1, 2, 3}));
    Main::azk2pal(3);
    bool traced = false;
    for (const auto& t : fd.host().traces) traced |= t.find("Main#azk2pal") != std::string::npos;
    EXPECT_TRUE(traced);
}

}  // namespace
}  // namespace orv
