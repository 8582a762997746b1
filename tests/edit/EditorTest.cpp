// The player-made dungeon model: floor geometry by index, the roster and summaries, box flags, and
// the check of a model taken from outside.
#include "edit/Editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "support/PlayState.h"
#include "support/SampleData.h"

namespace orv {
namespace {

// Runs Editor and Floor against a loaded play state: floor sizes derived from stored indices, a
// roster taken from the party, summaries over encounters and box guards, and the fault text that
// validate returns. Floors refer to monsters by roster index, and the roster leads on to the live
// companion in Main, so a change to the party shows in the editor. Main holds static state shared
// between tests, so the fixture loads it before a test and clears it afterwards.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
        test::loadPlayState();
    }
    void TearDown() override { Main::clearData(); }

    // The boxes hold item 1 and have no guards, so only their number matters to flag numbering and
    // the box limits.
    static std::unique_ptr<Floor> floorWith(int boxes) {
        auto f = std::make_unique<Floor>();
        for (int j = 0; j < boxes; ++j) f->addItem(EdItem(1));
        return f;
    }
};

// The stored size is 5 + 5 * index, so the default 15 is index 2, while the true width is 5 + 3 *
// index, here 11.
TEST_F(EditorTest, FloorGeometryByIndex) {
    Floor f;
    EXPECT_EQ(f.getW(), 15);
    EXPECT_EQ(f.getH(), 15);
    EXPECT_EQ(f.getTrueW(), 11);
    EXPECT_EQ(f.getTrueW() + Floor::X_AJUST, 14) << "the generator's width";
    EXPECT_EQ(f.getTrueH(), 8);
    EXPECT_EQ(f.getX0(), 7);
    EXPECT_EQ(f.getY0(), 4);
    EXPECT_EQ(f.getDiff(), 258);
    EXPECT_EQ(f.getEnc(), 40);
    EXPECT_EQ(f.getEncIx(), 3);
    EXPECT_EQ(f.getViewW(), 24);
    EXPECT_EQ(f.getViewH(), 24);
    EXPECT_EQ(f.getPosStr(), Game::getStrAry("STR_POS", 4).value_or("?"));
    EXPECT_FALSE(f.getPosStr().empty());

    // Positions run row by row over a 3 x 3 grid. With generator width 8 and true height 5,
    // position 0 gives (2, 1) and position 8 gives (8 - 3, 5 - 2) = (5, 3).
    struct Case {
        int wix, hix, pos;
        int trueW, genW, viewW, trueH, viewH, x0, y0;
    } cases[] = {
        {9, 0, 4, 32, 35, 66, 5, 12, 17, 2},
        {0, 0, 8, 5, 8, 12, 5, 12, 5, 3},
        {0, 0, 0, 5, 8, 12, 5, 12, 2, 1},
        {3, 9, 5, 14, 17, 30, 19, 66, 14, 9},
    };
    // One floor is reused, so a derived value left over from the previous case would show here.
    for (const Case& c : cases) {
        f.setWix(c.wix);
        f.setHix(c.hix);
        f.setPos(c.pos);
        EXPECT_EQ(f.getWix(), c.wix);
        EXPECT_EQ(f.getHix(), c.hix);
        EXPECT_EQ(f.getTrueW(), c.trueW) << c.wix;
        EXPECT_EQ(f.getTrueW() + Floor::X_AJUST, c.genW) << c.wix;
        EXPECT_EQ(f.getViewW(), c.viewW) << c.wix;
        EXPECT_EQ(f.getTrueH(), c.trueH) << c.hix;
        EXPECT_EQ(f.getViewH(), c.viewH) << c.hix;
        EXPECT_EQ(Floor::getMenuH(c.hix), c.viewH);
        EXPECT_EQ(f.getX0(), c.x0) << c.pos;
        EXPECT_EQ(f.getY0(), c.y0) << c.pos;
    }
    // Encounter steps are 10 * (index + 1): index 3 gave 40 above, index 9 gives 100.
    f.setEncIx(9);
    EXPECT_EQ(f.getEnc(), 100);
    // setH takes the stored size, not the index. It accepts 60, which is index 11, and the failure
    // comes only when the true height is asked for.
    f.setH(5 + 5 * 11);
    EXPECT_THROW(f.getTrueH(), GameError) << "a height index past the table";
}

TEST_F(EditorTest, InitTakesThePlayerAndThePartyInOrder) {
    Main::playerID0 = "abCD1234";
    Main::playerID1 = 1700000000;
    Main::playerNm = "Rowan";
    // Slot 3 joins before slot 1; the roster must keep the joining order and not sort by slot.
    test::joinPal(3, 5, 10);
    test::joinPal(1, 6, 12);
    Editor ed;
    EXPECT_TRUE(ed.isEmpty());
    EXPECT_EQ(ed.getSuuFloor(), 0);
    // Stale values go in first, so that init is seen to overwrite them.
    ed.setNm("old");
    ed.modeTest = 2;
    ed.init();
    EXPECT_EQ(ed.getMode(), 0);
    EXPECT_EQ(ed.getType(), 0);
    EXPECT_EQ(ed.modeTest, 0);
    EXPECT_EQ(ed.getNm(), Game::getString("nmmst"));
    EXPECT_EQ(ed.getID(), "abCD12341700000000");
    EXPECT_EQ(ed.getAuthor(), "Rowan");
    EXPECT_EQ(ed.getMuzu(), 2);
    EXPECT_EQ(ed.getMuzuStr(), Game::getStrAry("STR_MUZU", 2).value_or("?"));
    ASSERT_EQ(ed.getSuuFloor(), 1);
    EXPECT_EQ(ed.getFloor(0)->getDiff(), 258);
    ASSERT_EQ(ed.getSuuPal(), 2);
    EXPECT_EQ(ed.getPal(0), Main::getPal(3)) << "the companion itself, not a copy";
    EXPECT_EQ(ed.getPal(1), Main::getPal(1));
    Main::getPal(3)->setLv(40);
    EXPECT_EQ(ed.getPal(0)->getLv(), 40);
    Main::setPal(3, false);
    EXPECT_EQ(ed.getPal(0), nullptr) << "a companion that left reads as absent";
    // The roster's length is the highest index set plus one.
    ed.setPal(6, nullptr);
    // Clearing an entry past the end must not lengthen the roster.
    EXPECT_EQ(ed.getSuuPal(), 2);
    ed.setPal(6, 1);
    EXPECT_EQ(ed.getSuuPal(), 7);
    EXPECT_EQ(ed.getPal(4), nullptr);
    // Clearing the last entry also drops the unset ones before it, 2 to 5, so the length falls
    // from 7 to 2.
    ed.setPal(6, nullptr);
    EXPECT_EQ(ed.getSuuPal(), 2);
    EXPECT_THROW(ed.setPal(Main::SUU_PAL + Main::SUU_AZK, nullptr), GameError);
}

TEST_F(EditorTest, FloorListGrowsAndCuts) {
    Editor ed;
    ed.addFloor(std::make_unique<Floor>());
    // Setting past the end fills the gap with null: index 1 exists without a floor, whereas index
    // 3 is out of range and throws.
    ed.setFloor(2, std::make_unique<Floor>());
    ASSERT_EQ(ed.getSuuFloor(), 3);
    EXPECT_EQ(ed.getFloor(1), nullptr);
    EXPECT_NE(ed.getFloor(2), nullptr);
    EXPECT_THROW(ed.getFloor(3), GameError);
    ed.setFloor(4, std::make_unique<Floor>());
    // Cuts from the given index to the end: of five entries, 3 and 4 go.
    ed.delFloor(3);
    EXPECT_EQ(ed.getSuuFloor(), 3);
    ed.delFloor(0);
    EXPECT_EQ(ed.getSuuFloor(), 0);
}

// A floor's first flag is 700 plus the boxes of the floors before it: 700, 700 + 3 = 703, 703 + 5
// = 708. Adding a box to an early floor therefore shifts the flags of later ones.
TEST_F(EditorTest, BoxFlagsFollowTheBoxesOfEarlierFloors) {
    Editor ed;
    ed.addFloor(floorWith(3));
    ed.addFloor(floorWith(5));
    ed.addFloor(floorWith(2));
    EXPECT_EQ(ed.getFirstFlg(0), 700);
    EXPECT_EQ(ed.getFirstFlg(1), 703);
    EXPECT_EQ(ed.getFirstFlg(2), 708);
    EXPECT_EQ(ed.getSuuItem(), 10);
    EXPECT_EQ(ed.getSuuItemKind(1), 10);
    EXPECT_EQ(ed.getCostItem(), 10 * Main::getBuyPrice(1));
}

TEST_F(EditorTest, SummariesAndMonsterTests) {
    Editor ed;
    ed.init();
    for (int i = 0; i < 20; ++i) test::joinPal(i, 5, 10 + i % 2, i);
    // The first init saw an empty party; the roster is filled only when init runs again after the
    // joins.
    ed.init();
    ASSERT_EQ(ed.getSuuPal(), 20);
    EXPECT_FALSE(ed.isAriMons()) << "a roster alone is no monster of the dungeon";
    // With no guarded box there is nothing to average, and the results must be 0.
    ed.readyItemInf();
    EXPECT_EQ(ed.maxItemLv, 0);
    EXPECT_EQ(ed.avgItemSts, 0);

    Floor& f = *ed.getFloor(0);
    f.addEne(0);  // level 10, plus 0
    f.addEne(1);  // level 11, plus 1
    ed.addFloor(std::make_unique<Floor>());
    // Companion 1 now stands on two floors and counts twice, hence 2 * s1 below and a plus average
    // of (0 + 1 + 1) / 3 = 0.
    ed.getFloor(1)->addEne(1);
    EXPECT_TRUE(ed.isAriMons());
    EXPECT_TRUE(ed.isMonsEnc(1));
    EXPECT_FALSE(ed.isMonsEnc(2));
    // The result is the place in the encounter list, or -1 when the roster index is not in it.
    EXPECT_EQ(f.ariEne(1), 1);
    EXPECT_EQ(f.ariEne(5), -1);
    ed.readyEncInf();
    EXPECT_EQ(ed.avgEneLv, 10) << "(10 + 11 + 11) / 3 truncated";
    EXPECT_EQ(ed.maxEneLv, 11);
    EXPECT_EQ(ed.avgEnePlus, 0);
    EXPECT_EQ(ed.maxEnePlus, 1);
    int s0 = Main::getPal(0)->getStsKei(), s1 = Main::getPal(1)->getStsKei();
    EXPECT_EQ(ed.avgEneSts, (s0 + 2 * s1) / 3);

    f.addItem(EdItem(1));
    // Guards 3 and 4 carry plus 3 and 4, so the average is 7 / 2 = 3 truncated.
    f.getItem(0).addEne(3);
    f.getItem(0).addEne(4);
    EXPECT_TRUE(ed.isMonsItm(4));
    // Roster index 0 is only in an encounter list, which the guard test does not count.
    EXPECT_FALSE(ed.isMonsItm(0));
    EXPECT_EQ(ed.getSizeEnes(f.getItem(0)), 2 * Main::INF_JOB[5][Main::IJ_SIZE].asInt());
    EXPECT_TRUE(ed.isKindItm(Main::getItmCol(1, Main::II_KIND)));
    ed.readyItemInf();
    EXPECT_EQ(ed.avgItemPlus, 3);
    EXPECT_EQ(ed.maxItemPlus, 4);
    // Guard 4 leaves the party: skipped.
    Main::setPal(4, false);
    ed.readyItemInf();
    EXPECT_EQ(ed.maxItemPlus, 3);
}

// A three-floor model that passes, spoiled one way per case.
TEST_F(EditorTest, ValidateNamesTheFirstFault) {
    for (int i = 0; i < 8; ++i) test::joinPal(i, 5, 10);
    // The companions must have joined before this runs, since init reads the party. Floor 0 gets
    // an encounter, floor 1 a guarded box, and floor 2 stays bare.
    auto make = [] {
        auto ed = std::make_unique<Editor>();
        ed->init();
        ed->addFloor(std::make_unique<Floor>());
        ed->addFloor(std::make_unique<Floor>());
        ed->getFloor(0)->addEne(0);
        ed->getFloor(1)->addItem(EdItem(200));
        ed->getFloor(1)->getItem(0).addEne(1);
        return ed;
    };
    ASSERT_EQ(make()->validate(), "");
    struct Case {
        const char* what;
        std::function<void(Editor&)> spoil;
        const char* expect;
    } cases[] = {
        {"11 floors",
         [](Editor& e) {
             for (int i = 0; i < 8; ++i) e.addFloor(std::make_unique<Floor>());
         },
         "11 floors"},
        {"no floor", [](Editor& e) { e.delFloor(0); }, "0 floors"},
        {"an empty entry", [](Editor& e) { e.setFloor(4, std::make_unique<Floor>()); }, "floor 3: empty"},
        {"21 encounter entries",
         [](Editor& e) {
             // The indices repeat as well, so this case also fixes that the count is reported
             // before a duplicate.
             for (int i = 0; i < 21; ++i) e.getFloor(2)->addEne(i % 8);
         },
         "floor 2: 21 encounter"},
        {"a repeated entry", [](Editor& e) { e.getFloor(0)->addEne(0); },
         "floor 0: roster index 0 listed twice"},
        {"5 guards",
         [](Editor& e) {
             // Guard 1 is already there, so adding 2 to 5 makes five.
             for (int i = 2; i < 6; ++i) e.getFloor(1)->getItem(0).addEne(i);
         },
         "floor 1 box 0: 5 guards"},
        {"guards of size 6",
         [](Editor& e) {
             // Job 5 now has size 3, so guards 1 and 2 together make 6. The job table is shared,
             // and the loop below has to put the row back.
             Main::INF_JOB[5] = Row{Cell::num(3), Main::INF_JOB[5][1], Main::INF_JOB[5][2]};
             e.getFloor(1)->getItem(0).addEne(2);
         },
         "floor 1 box 0: guards of size 6"},
        {"stored width 7", [](Editor& e) { e.getFloor(2)->setW(7); }, "floor 2: width 7"},
        {"stored width 55", [](Editor& e) { e.getFloor(2)->setW(55); }, "floor 2: width 55"},
        {"height index 10", [](Editor& e) { e.getFloor(0)->setHix(10); }, "floor 0: height 55"},
        {"position 9", [](Editor& e) { e.getFloor(0)->setPos(9); }, "floor 0: position 9"},
        {"complexity 16", [](Editor& e) { e.getFloor(0)->setDiffIx(16); }, "floor 0: complexity 16"},
        {"looks 5", [](Editor& e) { e.getFloor(0)->setLooks(5); }, "floor 0: looks 5"},
        {"encounter index 10", [](Editor& e) { e.getFloor(0)->setEncIx(10); },
         "floor 0: encounter steps 110"},
        {"roster index 30", [](Editor& e) { e.getFloor(1)->addEne(30); }, "floor 1: roster index 30 not set"},
        {"item 300", [](Editor& e) { e.getFloor(2)->addItem(EdItem(300)); }, "floor 2 box 0: item 300"},
        {"job 9999", [](Editor&) { Main::getPal(1)->job = 9999; }, "floor 1 box 0: roster 1: job 9999"},
        {"level 0", [](Editor&) { Main::getPal(0)->setLv(0); }, "floor 0: roster 0: level 0"},
        {"plus 100", [](Editor&) { Main::getPal(0)->plus = 100; }, "floor 0: roster 0: plus 100"},
        {"17 boxes",
         [](Editor& e) {
             for (int i = 0; i < 17; ++i) e.getFloor(2)->addItem(EdItem(1));
         },
         "floor 2: 17 boxes"},
        {"101 boxes",
         [](Editor& e) {
             // Seven more floors make ten, and 16 boxes a floor pass, so only the total fails.
             // Floors 0 to 2 hold 16 + 1 + 1 = 18 and floors 3 to 7 add 80, giving 98; box 2 of
             // floor 8 is then the 101st.
             for (int f = 3; f < 10; ++f) e.addFloor(floorWith(16));
             e.getFloor(2)->addItem(EdItem(1));
             for (int i = 0; i < 16; ++i) e.getFloor(0)->addItem(EdItem(1));
         },
         "floor 8 box 2: more than 100 boxes"},
    };
    const Row job5 = Main::INF_JOB[5];
    for (const Case& c : cases) {
        // The previous round ended by resetting the companions, so they have to join again before
        // make.
        for (int i = 0; i < 8; ++i) test::joinPal(i, 5, 10);
        auto ed = make();
        c.spoil(*ed);
        std::string got = ed->validate();
        EXPECT_NE(got.find(c.expect), std::string::npos) << c.what << ": " << got;
        // Some cases change the job table or a companion instead of the editor, and a fresh model
        // would not undo that.
        Main::INF_JOB[5] = job5;
        Main::initPals();
    }
}

}  // namespace
}  // namespace orv
