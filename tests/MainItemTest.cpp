// The item bag, equipment, who may wear what, prices, usability and the sorted item lists.
#include <gtest/gtest.h>

#include "Main.h"
#include "Pal.h"
#include "support/PlayState.h"

namespace orv {
namespace {

// A copy of a row with one cell replaced.
Row withCell(const Row& row, size_t col, Cell c) {
    Row r;
    for (size_t i = 0; i < row.size(); ++i) r.push_back(i == col ? c : row[i]);
    return r;
}

class MainItemTest : public ::testing::Test {
protected:
    void SetUp() override { test::loadPlayState(); }
    void TearDown() override { Main::clearData(); }

    static Pal& join(int slot, int job) {
        Pal& p = *Main::getPal(slot);
        p.init(job, "P" + std::to_string(slot), true);
        Main::setPal(slot, true);
        return p;
    }
    static std::vector<int> numbers(int list) {
        std::vector<int> v;
        for (const auto& r : Main::aryItmSort[static_cast<size_t>(list)]) v.push_back(r.no);
        return v;
    }
};

TEST_F(MainItemTest, StockMutatorsClampAndMark) {
    Main::setItem(5, -3);
    EXPECT_EQ(Main::getItem(5), 0);
    EXPECT_TRUE(Main::isGetItm[5]);
    Main::setItem(6, 0);
    EXPECT_FALSE(Main::isGetItm[6]);
    Main::setItem(6, 150);
    EXPECT_EQ(Main::getItem(6), 99);

    Main::addItem(7, 0);
    EXPECT_TRUE(Main::isGetItm[7]);
    EXPECT_EQ(Main::getItem(7), 0);
    Main::setItem(7, 70);
    Main::addItem(7, 50);
    EXPECT_EQ(Main::getItem(7), 99);

    Main::decItem(7, 200);
    EXPECT_EQ(Main::getItem(7), 0);
    EXPECT_TRUE(Main::isGetItm[7]);
    // Obtained once stays obtained with none left.
    EXPECT_TRUE(Main::ariItem(7));
    EXPECT_FALSE(Main::ariItem(9));

    Main::calcItem(8, -4);
    EXPECT_EQ(Main::getItem(8), 0);
    EXPECT_TRUE(Main::isGetItm[8]);
    Main::calcItem(8, 120);
    EXPECT_EQ(Main::getSuuItmStock(8), 99);
    EXPECT_THROW(Main::addItem(256, 1), GameError);
    EXPECT_THROW(Main::getItem(-1), GameError);

    Main::initItems();
    EXPECT_EQ(Main::getItem(8), 0);
    EXPECT_FALSE(Main::isGetItm[8]);
}

TEST_F(MainItemTest, EquipSwapsThroughTheBag) {
    Pal& p = join(0, 4);
    Main::setItem(102, 2);
    Main::setItem(103, 1);
    Main::equip(0, 102);  // armour for slot 2
    EXPECT_EQ(Main::getEquip(0, 2), 102);
    EXPECT_EQ(Main::getItem(102), 1);
    Main::equip(0, 103);
    EXPECT_EQ(Main::getEquip(0, 2), 103);
    EXPECT_EQ(Main::getItem(102), 2);
    EXPECT_EQ(Main::getItem(103), 0);
    EXPECT_EQ(p.getSts(3), p.getPureSts(3) + 9);

    EXPECT_FALSE(Main::equipOff(p, 3));
    EXPECT_TRUE(Main::equipOff(p, 2));
    EXPECT_EQ(Main::getItem(103), 1);
    EXPECT_EQ(p.getItem(2), -1);
    p.setItem(0, 10);
    p.setItem(4, 219);
    Main::equipOffAll(p);
    EXPECT_EQ(Main::getItem(10), 1);
    EXPECT_EQ(Main::getItem(219), 1);
    EXPECT_THROW(Main::equip(0, 0), GameError);  // not equipment

    // Trading the ring of +2 HP for one without: HP falls to the new maximum.
    const int ring = 219, slot = Main::getEquipAt(ring);
    Main::setItem(ring, 1);
    Main::equip(0, ring);
    p.setHp(p.getSts(Main::STS_MHP));
    const int full = p.getHp();
    int plain = -1;
    for (int no = 0; no < 256 && plain < 0; ++no)
        if (no != ring && Main::isEquip(no) && Main::getEquipAt(no) == slot &&
            Main::getItmSts(no, Main::STS_MHP) == 0)
            plain = no;
    ASSERT_GE(plain, 0);
    Main::setItem(plain, 1);
    Main::equip(0, plain);
    EXPECT_EQ(p.getHp(), full - 2);
    EXPECT_EQ(p.getHp(), p.getSts(Main::STS_MHP));
}

TEST_F(MainItemTest, WearingTheSamePieceAgainAtAFullStockKeepsTheCount) {
    Pal& p = join(0, 4);
    Main::setItem(102, 99);
    Main::equip(0, 102);
    EXPECT_EQ(Main::getItem(102), 98);
    Main::setItem(102, 99);
    // The worn piece returns, a new one is taken: nothing is lost to the cap of 99.
    Main::equip(0, 102);
    EXPECT_EQ(Main::getItem(102), 99);
    EXPECT_EQ(p.getItem(2), 102);
    EXPECT_EQ(Main::getSuuItmEquip(102), 1);
}

TEST_F(MainItemTest, AnotherPieceCannotReplaceOneHeldNinetyNineTimes) {
    Pal& p = join(0, 4);
    Main::setItem(102, 1);
    Main::equip(0, 102);
    Main::setItem(102, 99);
    int other = -1;
    for (int no = 0; no < 256 && other < 0; ++no)
        if (no != 102 && Main::isEquip(no) && Main::getEquipAt(no) == Main::getEquipAt(102)) other = no;
    ASSERT_GE(other, 0);
    Main::setItem(other, 1);
    // The worn piece could not go back: nothing changes.
    EXPECT_FALSE(Main::equip(0, other));
    EXPECT_EQ(p.getItem(2), 102);
    EXPECT_EQ(Main::getItem(102), 99);
    EXPECT_EQ(Main::getItem(other), 1);
    // One fewer held, the swap goes through.
    Main::setItem(102, 98);
    EXPECT_TRUE(Main::equip(0, other));
    EXPECT_EQ(p.getItem(2), other);
    EXPECT_EQ(Main::getItem(102), 99);
    EXPECT_EQ(Main::getItem(other), 0);
}

TEST_F(MainItemTest, WhoMayWear) {
    // Item 101: flag 0 with lineage 3 listed, a deny list. Job 1 is lineage 3, job 4 lineage 1.
    EXPECT_FALSE(Main::okJob(1, 101));
    EXPECT_TRUE(Main::okJob(4, 101));
    // No list: the flag alone (the sample's armour has flag 0, so nobody wears it).
    EXPECT_FALSE(Main::okJob(4, 100));
    // Allow list, flag 1 without a list, and a job without lineages.
    Main::INF_ITM[100] = withCell(withCell(Main::INF_ITM[100], Main::II_JOB_FLG, Cell::num(1)), Main::II_JOB,
                                  Cell::list({1, 2}));
    Main::INF_ITM[102] = withCell(Main::INF_ITM[102], Main::II_JOB_FLG, Cell::num(1));
    Main::INF_JOB[9] = withCell(Main::INF_JOB[9], Main::IJ_KEITOU, Cell());
    struct Case {
        int job, item;
        bool ok;
    };
    for (auto [job, item, ok] :
         {Case{4, 100, true}, Case{8, 100, true}, Case{1, 100, false}, Case{9, 100, false},
          Case{9, 101, false}, Case{9, 102, true}, Case{1, 102, true}, Case{4, 0, false}})
        EXPECT_EQ(Main::okJob(job, item), ok) << job << " " << item;
    join(3, 1);
    EXPECT_FALSE(Main::okJobPal(3, 101));

    // A job change empties what the new job may not wear, back into the bag outside previews.
    Pal& p = join(0, 4);
    p.setItem(1, 101);
    p.setItem(2, 102);
    p.setJob(1, false);
    EXPECT_EQ(p.getItem(1), -1);
    EXPECT_EQ(Main::getItem(101), 1);
    EXPECT_EQ(p.getItem(2), 102);
}

TEST_F(MainItemTest, EquipmentQueriesAndPrices) {
    join(0, 4).setItem(2, 102);
    join(1, 4).setItem(2, 102);
    join(2, 4);
    Main::getPal(1)->flgBtl = false;
    Main::getPal(2)->setItem(1, 102);  // worn in the wrong slot: not counted
    EXPECT_EQ(Main::getSuuItmEquip(102), 2);
    EXPECT_EQ(Main::getPalsItmEquip(102), (std::vector<int>{0, 1}));
    EXPECT_EQ(Main::getSuuItmEquipParty(102), 1);
    EXPECT_EQ(Main::getSuuItmEquip(0), 0);

    struct Case {
        int no, at, total, price;
        bool equip;
    };
    for (auto [no, at, total, price, equip] :
         {Case{13, 0, 13, 0, true}, Case{104, 3, 2, 50, true}, Case{219, 4, 4, 20, true},
          Case{0, -1, 0, 8, false}, Case{9, -1, 0, 300, false}, Case{20, -1, 0, 0, false}}) {
        EXPECT_EQ(Main::getEquipAt(no), at) << no;
        EXPECT_EQ(Main::isEquip(no), equip) << no;
        EXPECT_EQ(Main::getTotalEquip(no), total) << no;
        if (no != 13) {
            EXPECT_EQ(Main::getBuyPrice(no), price) << no;
        }
    }
    EXPECT_TRUE(Main::okEquipAt(104, 3));
    EXPECT_EQ(Main::getEquipAt(-1), -1);
    EXPECT_EQ(Main::getEquipAt(256), -1);

    std::vector<int> ary{100, 16, 219, 10, 11};
    Main::sortEquips(ary);
    EXPECT_EQ(ary, (std::vector<int>{16, 11, 219, 10, 100}));
}

TEST_F(MainItemTest, UsabilityAndExplanations) {
    for (int no : {160, 30, 59, 71}) EXPECT_TRUE(Main::usableItmField(no)) << no;
    for (int no : {10, 100, 117}) EXPECT_FALSE(Main::usableItmField(no)) << no;
    EXPECT_TRUE(Main::usableItmField(0));  // a herb casts a healing magic
    EXPECT_TRUE(Main::usableItmBtl(0));
    EXPECT_FALSE(Main::usableItmBtl(160));
    EXPECT_FALSE(Main::usableItmBtl(10));
    EXPECT_EQ(Main::getExItm(1), Main::EX_MGC[2]);
    EXPECT_EQ(Main::getExItm(30), Main::EX_ITM[30]);
}

TEST_F(MainItemTest, SortListsTakeEveryObtainedItem) {
    for (int no : {0, 1, 2, 8, 9, 20, 104, 13, 30}) Main::addItem(no, 0);
    Main::setItem(1, 5);
    Main::setItem(2, 5);
    Main::initItmSort();
    Main::initSortItem();
    EXPECT_EQ(numbers(0), (std::vector<int>{0, 1, 2, 8, 9}));
    EXPECT_EQ(numbers(1), (std::vector<int>{13}));
    EXPECT_EQ(numbers(4), (std::vector<int>{104}));
    EXPECT_EQ(numbers(6), (std::vector<int>{20, 30}));
    const auto& kind5 = Main::aryItmSort[0][4];
    EXPECT_EQ(kind5.price, 3);  // the listed price, not the buying price
    EXPECT_EQ(kind5.zan, 0);
    EXPECT_EQ(Main::aryItmSort[4][0].up, 2);

    Main::sortItem(0);  // price ascending, then stock descending
    EXPECT_EQ(numbers(0), (std::vector<int>{9, 8, 0, 2, 1}));
    Main::itmSorts[0] = {1, 0};  // the player puts the stock first
    Main::sortItem(0);
    EXPECT_EQ(numbers(0), (std::vector<int>{2, 1, 9, 8, 0}));
    // Full ties fall back on the item number, whatever order the list had before.
    Main::itmSorts[0] = {1};
    for (int round = 0; round < 2; ++round) {
        std::reverse(Main::aryItmSort[0].begin(), Main::aryItmSort[0].end());
        Main::sortItem(0);
        EXPECT_EQ(numbers(0), (std::vector<int>{1, 2, 0, 8, 9}));
    }
    Main::itmSorts[0].clear();  // no key order: unchanged
    std::reverse(Main::aryItmSort[0].begin(), Main::aryItmSort[0].end());
    Main::sortItem(0);
    EXPECT_EQ(numbers(0), (std::vector<int>{9, 8, 0, 2, 1}));
    Main::itmSorts[1] = {7};
    EXPECT_THROW(Main::sortItem(1), GameError);
}

}  // namespace
}  // namespace orv
