// Player-made dungeon floors entered through the real field on the sample game: the entry by the
// field result, the cave built from the floor settings, the stairs to the dungeon gate, the box
// flags counted over the floors, the box scripts by ownership and mode, and models that are refused.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "Env.h"
#include "Event.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Random.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "edit/Editor.h"
#include "scene/SceneField.h"
#include "srt/ScrCmndCommon.h"
#include "support/BuiltScript.h"
#include "support/FieldPlay.h"
#include "support/PlayState.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

using namespace test;
using SF = SceneField;
using C = ScrCmndCommon;

struct SeededUniform : plat::UniformRandom {
    std::mt19937 mt;
    double next() override { return mt() * 0x1.0p-32; }
};

struct SceneFieldEdTest : ::testing::Test {
    FieldPlay play;
    SeededUniform uni;
    void SetUp() override {
        play.newGame();
        seed(5);
        Main::playerID0 = "abCD";
        Main::playerID1 = 42;
        joinPal(1, 5, 10);
        joinPal(2, 5, 12, 3);
        play.start();
    }
    void TearDown() override { plat::env().uniform = nullptr; }
    void seed(uint32_t s) {
        Game::MersenneTwisterInitialize(s);
        uni.mt.seed(s);
        plat::env().uniform = &uni;
    }
    static Editor& ed() { return *Main::editor; }
    static Map& map() { return *SF::getMap(); }
    static SceneField& field() { return *SF::get(); }
    // Another author's dungeon in real play: three floors with 3, 5 and 2 boxes (the last floor
    // larger); box 0 of floor 0 guarded.
    static void threeFloors() {
        ed().init();
        ed().setID("someone");
        ed().setMode(Editor::COMP);
        ed().addFloor(std::make_unique<Floor>());
        ed().addFloor(std::make_unique<Floor>());
        const int boxes[] = {3, 5, 2};
        for (int f = 0; f < 3; ++f)
            for (int j = 0; j < boxes[f]; ++j) ed().getFloor(f)->addItem(EdItem(10 + 10 * f + j));
        ed().getFloor(0)->getItem(0).addEne(0);
        ed().getFloor(1)->setWix(5);
        ed().getFloor(1)->setHix(5);
        ed().getFloor(2)->setWix(5);
        ed().getFloor(2)->setHix(5);
        ASSERT_EQ(ed().validate(), "");
    }
    // Hands the field a result through an event that ends at once.
    void runEvent(int result) {
        field().setResult(result);
        Main::startEventSrt(Main::getNextSrt(), SF::chrControl, nullptr, SF::getMap());
        play.frame(6);
    }
    static const Script* srtOf(int sou, int no) {
        Event* e = map().getEvent(sou, no);
        return e && e->isAlive() ? e->getOwnPtn(0)->getSrt2() : nullptr;
    }
    static int boxFlg(int i) {
        Event* e = map().getEvent(2, 16 + i);
        if (!e || !e->isAlive()) return -1;
        const EvePtn& p = *e->getOwnPtn(0);
        return p.getSuuJouken() > 0 ? p.getJouken(0).getNo() : -1;
    }
};

std::vector<int> cat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<int> FLG_OFFS(16, C::ASRT_FLG_OFF);

TEST_F(SceneFieldEdTest, EnteringBuildsFloorZeroFromItsSettingsAndBoxesOwnFlagsFrom700) {
    threeFloors();
    Main::setFlg(700, true);
    Main::setFlg(799, true);
    Main::setVal(151, 2);
    Main::setVal(152, 0);
    Main::setVal(153, 6);
    const int mapBefore = Main::nowMap;
    ASSERT_GE(mapBefore, 0);
    runEvent(-99);
    EXPECT_EQ(Main::nowMap, -1);
    EXPECT_TRUE(SF::isRnd);
    EXPECT_EQ(Main::getVal(151), 0);
    EXPECT_EQ(Main::getVal(152), 1);
    EXPECT_EQ(Main::getVal(153), 0);
    EXPECT_FALSE(Main::getFlg(700));
    EXPECT_FALSE(Main::getFlg(799));
    // The generator's grid: width 11 + 3, height 8; the party on the start cell (7, 4).
    ASSERT_EQ(SF::aryRnd.size(), 8u);
    EXPECT_EQ(SF::aryRnd[0].size(), 14u);
    EXPECT_EQ(map().getWidth(), 28);
    EXPECT_EQ(map().getHeight(), 32);
    ASSERT_NE(SF::chrControl, nullptr);
    EXPECT_EQ(SF::chrControl->getMapX(), 2 * 7);
    EXPECT_EQ(SF::chrControl->getMapY(), 4 * 4 + 2);
    EXPECT_EQ(SF::aryRnd[4][7], 1);
    ASSERT_EQ(SF::posRndItms.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(boxFlg(i), 700 + i);
    EXPECT_FALSE(play.traced("refused map -1"));

    // The same floor again from inside (a warp between floors) with a fixed seed carves what 258
    // walker steps carve from (7, 4) on a 14 x 8 grid, and draws as many numbers (the walkers',
    // then one a box).
    seed(9);
    SF::makeEdFloor(map(), -1);
    ASSERT_EQ(SF::posRndItms.size(), 3u);
    const auto built = SF::aryRnd;
    const int after = Game::getRandomPlus(1 << 30);
    seed(9);
    SF::makeRnd(7, 4, 14, 8, 258);
    EXPECT_EQ(SF::aryRnd, built);
    for (int i = 0; i < 3; ++i) Game::getRandomPlus(2);
    EXPECT_EQ(Game::getRandomPlus(1 << 30), after);

    // Within the visit flags keep their state; floor 2's first box owns 708.
    Main::setFlg(700, true);
    Main::setVal(151, 2);
    runEvent(-99);
    EXPECT_EQ(Main::nowMap, -1);
    EXPECT_EQ(Main::getVal(151), 2);
    EXPECT_EQ(Main::getVal(153), 2);
    EXPECT_TRUE(Main::getFlg(700));
    ASSERT_GE(SF::posRndItms.size(), 1u);
    EXPECT_EQ(boxFlg(0), 708);
    EXPECT_EQ(SF::aryRnd[0].size(), 20u + 3u);
    EXPECT_EQ(SF::aryRnd.size(), 13u);
}

TEST_F(SceneFieldEdTest, StairsLeadBetweenFloorsAndOutToTheGate) {
    threeFloors();
    runEvent(-99);
    const std::vector<int> toGate =
        cat({C::ASRT_TEXT, C::ASRT_MENU, C::ASRT_IF_TRUE, C::ASRT_END, C::ASRT_WAIT, ScrCmnd::ASRT_WORP,
             ScrCmnd::ASRT_SETPOS_P, ScrCmnd::ASRT_MUKI_P_DIR},
            {});
    struct Case {
        int floor;
        std::vector<int> back, on;
    } cases[] = {
        {0, cat(cat(toGate, {C::ASRT_VAL_SET}), FLG_OFFS),
         cat({C::ASRT_VAL_INC, C::ASRT_WAIT, ScrCmnd::ASRT_WORP}, FLG_OFFS)},
        {1, cat({C::ASRT_VAL_DEC, C::ASRT_WAIT, ScrCmnd::ASRT_WORP}, FLG_OFFS),
         cat({C::ASRT_VAL_INC, C::ASRT_WAIT, ScrCmnd::ASRT_WORP}, FLG_OFFS)},
        {2, cat({C::ASRT_VAL_DEC, C::ASRT_WAIT, ScrCmnd::ASRT_WORP}, FLG_OFFS), cat(toGate, FLG_OFFS)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        Main::setVal(151, c.floor);
        runEvent(-99);
        const Script* back = srtOf(1, 0);
        const Script* on = srtOf(1, 1);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(ops(*back), c.back);
        EXPECT_EQ(ops(*on), c.on);
        for (const Script* s : {back, on}) {
            const int w = ops(*s)[0] == C::ASRT_TEXT ? 5 : 2;
            EXPECT_EQ(args(*s, w), (std::vector<int>{ops(*s)[0] == C::ASRT_TEXT ? 67 : -1}));
            if (ops(*s)[0] == C::ASRT_TEXT) {
                EXPECT_EQ(s->getScrCmnd(0)->getStr(0), Game::getString("cnfedend"));
                EXPECT_EQ(args(*s, 6), (std::vector<int>{7, 7}));
                EXPECT_EQ(args(*s, 7), (std::vector<int>{2}));
            }
        }
    }
    // One floor: both ways lead out, only the way back resets value 151; the player's own dungeon
    // asks nothing.
    ed().delFloor(1);
    ed().setID("abCD42");
    Main::setVal(151, 0);
    runEvent(-99);
    const std::vector<int> out{C::ASRT_WAIT, ScrCmnd::ASRT_WORP, ScrCmnd::ASRT_SETPOS_P,
                               ScrCmnd::ASRT_MUKI_P_DIR};
    EXPECT_EQ(ops(*srtOf(1, 0)), cat(cat(out, {C::ASRT_VAL_SET}), FLG_OFFS));
    EXPECT_EQ(ops(*srtOf(1, 1)), cat(out, FLG_OFFS));
    EXPECT_EQ(args(*srtOf(1, 1), 1), (std::vector<int>{67}));
}

TEST_F(SceneFieldEdTest, BoxScriptsByOwnershipAndMode) {
    threeFloors();
    const std::string found = Game::getString("teniire", {"10"});
    struct Case {
        const char* id;
        int mode;
        const char* note;  // nullptr: the item is given
    } cases[] = {
        {"abCD42", Editor::COMP, "teniirez0"}, {"abCD42", 4, "teniirez0"},
        {"someone", 4, "teniirez1"},           {"someone", 3, "teniirez2"},
        {"someone", Editor::COMP, nullptr},    {"", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " mode " + std::to_string(c.mode));
        ed().setID(c.id);
        ed().setMode(c.mode);
        Main::setVal(151, 0);
        runEvent(-99);
        const Script* s = srtOf(2, 16);
        ASSERT_NE(s, nullptr);
        const std::vector<int> guard{C::ASRT_TEXT, C::ASRT_BTL,        C::ASRT_IF_TRUE,
                                     C::ASRT_END,  C::ASRT_PLAY_SOUND, C::ASRT_FLG_ON};
        EXPECT_EQ(ops(*s), cat(guard, c.note ? std::vector<int>{C::ASRT_TEXT}
                                             : std::vector<int>{C::ASRT_ADD_ITEM, C::ASRT_TEXT}));
        EXPECT_EQ(s->getScrCmnd(0)->getStr(0), "！");
        EXPECT_EQ(args(*s, 1), (std::vector<int>{0, 0, 25, 1}));
        EXPECT_EQ(args(*s, 2)[0], 4) << "a won battle goes on to the sound";
        EXPECT_EQ(args(*s, 5), (std::vector<int>{700}));
        const int last = s->getSuuStep() - 1;
        if (c.note) {
            EXPECT_EQ(s->getScrCmnd(last)->getStr(0), found + "\\n" + Game::getString(c.note));
            EXPECT_FALSE(Game::getString(c.note).empty());
        } else {
            EXPECT_EQ(args(*s, last - 1), (std::vector<int>{10, 1}));
            EXPECT_EQ(s->getScrCmnd(last)->getStr(0), found);
        }
        // An unguarded box opens at once.
        const Script* s1 = srtOf(2, 17);
        ASSERT_NE(s1, nullptr);
        EXPECT_EQ(ops(*s1)[0], C::ASRT_PLAY_SOUND);
        EXPECT_EQ(args(*s1, 1), (std::vector<int>{701}));
    }
}

TEST_F(SceneFieldEdTest, OpeningABoxGivesItsItemOnlyInAnotherAuthorsRealPlay) {
    threeFloors();
    struct Case {
        const char* id;
        int mode;
        int gain;
    } cases[] = {
        {"someone", Editor::COMP, 1}, {"abCD42", Editor::COMP, 0}, {"someone", 4, 0}, {"someone", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " mode " + std::to_string(c.mode));
        ed().setID(c.id);
        ed().setMode(c.mode);
        runEvent(-1 - 100);  // out to map 1: the next entry starts a new visit
        runEvent(-99);
        ASSERT_EQ(Main::nowMap, -1);
        const int before = Main::getItem(11);
        // Box 1 of floor 0 (item 11, no guard) run as its event would run it (the event scene
        // does not run scripts yet).
        Event* box = map().getEvent(2, 17);
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(Main::getFlg(701));
        Script& srt = *box->getOwnPtn(0)->getSrt2();
        srt.init();
        for (int i = 0; i < 10 && srt.getStep() < srt.getSuuStep(); ++i) srt.update();
        EXPECT_TRUE(Main::getFlg(701));
        EXPECT_EQ(Main::getItem(11), before + c.gain);
        EXPECT_EQ(Main::nowMap, -1);
    }
}

TEST_F(SceneFieldEdTest, UnsoundModelsAndFloorIndexesAreRefusedOrMended) {
    const int mapBefore = Main::nowMap;
    const int x = SF::chrControl->getMapX(), y = SF::chrControl->getMapY();
    // The lowest result names no map; the empty model of a new game; a roster index never set.
    runEvent(INT_MIN);
    EXPECT_EQ(Main::nowMap, mapBefore);
    runEvent(-99);
    EXPECT_EQ(Main::nowMap, mapBefore);
    EXPECT_TRUE(play.traced("refused map -1: the player-made dungeon is unsound: 0 floors"));
    threeFloors();
    ed().getFloor(1)->addEne(30);
    runEvent(-99);
    EXPECT_EQ(Main::nowMap, mapBefore);
    EXPECT_TRUE(play.traced("floor 1: roster index 30 not set"));
    ASSERT_NE(SF::chrControl, nullptr);
    EXPECT_EQ(SF::chrControl->getMapX(), x);
    EXPECT_EQ(SF::chrControl->getMapY(), y);
    EXPECT_FALSE(SF::isRnd);
    EXPECT_EQ(Main::nowPosX, -1) << "no arrival point left for a later map change";
    EXPECT_EQ(Main::mukiControl, -1);

    // A floor index past the floors builds floor 0 (on a warp inside, where nothing resets it).
    ed().getFloor(1)->delEnes();
    runEvent(-99);
    ASSERT_EQ(Main::nowMap, -1);
    Main::setVal(151, 7);
    runEvent(-99);
    EXPECT_EQ(Main::getVal(151), 0);
    EXPECT_EQ(SF::aryRnd[0].size(), 14u);
    EXPECT_TRUE(play.traced("floor 7 outside the 3 floors"));
}

TEST_F(SceneFieldEdTest, ABoxPastFlag799IsNotMade) {
    threeFloors();
    runEvent(-99);
    ASSERT_GE(SF::posRndItms.size(), 2u);
    SF::FloorBuild build(map());
    SF::posRndItms = {SF::Pos{4, 6}, SF::Pos{6, 6}, SF::Pos{8, 6}};
    SF::startRandomEveItemEd(798, *ed().getFloor(0));
    EXPECT_EQ(boxFlg(0), 798);
    EXPECT_EQ(boxFlg(1), 799);
    EXPECT_EQ(srtOf(2, 18), nullptr);
    EXPECT_TRUE(play.traced("box 2 would own flag 800"));
}

}  // namespace
}  // namespace orv
