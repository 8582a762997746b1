// The general script command's flow, number, music, tile, warp, position, screen and ship opcodes,
// run as events through the real field and event scene on the sample game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Event.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "layer/LayerImg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "srt/ScrAsm.h"
#include "srt/ScrCmndCommon.h"
#include "support/FieldPlay.h"
#include "task/TaskChar.h"
#include "task/TaskColTran.h"
#include "task/TaskMsg.h"
#include "task/TaskScroll.h"

namespace orv {
namespace {

using namespace test;

bool samePixels(const plat::Bitmap& a, const plat::Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + static_cast<size_t>(a.width()) * a.height(), b.data());
}

struct SysCmnds : ::testing::Test {
    FieldPlay play;
    std::vector<std::unique_ptr<Script>> built;

    void SetUp() override {
        play.newGame();
        play.placeAt(0, 29, 28, 0);
        play.start(30);
        ASSERT_EQ(FieldPlay::phase(), 105);
        ASSERT_EQ(Main::nowMap, 0);
    }
    static Map& map() { return *SceneField::getMap(); }
    static TaskChar* ctrl() { return SceneField::chrControl; }
    Script& load(const std::string& src) {
        plat::ByteArray bin = ScrAsm::assemble(src, "fixture", nullptr);
        Script& s = *built.emplace_back(std::make_unique<Script>(10, 10, 10));
        EXPECT_TRUE(s.setByData(bin));
        return s;
    }
    // One command built in code, for operands the assembler refuses.
    static void add(Script& s, int asrt, std::initializer_list<int> args) {
        auto c = std::make_unique<ScrCmndCommon>(&s, asrt);
        c->make(static_cast<int>(args.size()), 0);
        int i = 0;
        for (int a : args) c->setArg(i++, a);
        s.addScrCmnd(std::move(c));
    }
    // Starts s as a touched character's event, the player its partner; true when its first slice
    // yielded.
    static bool start(Script& s, TaskChar* chr = nullptr) {
        Main::startEventSrt(&s, chr, ctrl(), &map());
        return Main::step1();
    }
    // Frames until the field walks again; their number.
    int untilWalking(int limit = 300) {
        int n = 0;
        for (; n < limit && !(FieldPlay::phase() == 105 && !Main::isEvent()); ++n) {
            // Messages on the way (an arrival greeting) are read on.
            if (SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown())
                play.tap(KEY_ENTER);
            else
                play.frame();
        }
        EXPECT_FALSE(Main::isEvent());
        return n;
    }
    int run(Script& s) {
        start(s);
        return untilWalking();
    }
};

TEST_F(SysCmnds, NumbersValuesGoldAndCompanions) {
    Main::setVal(7, 0);
    Main::setVal(8, 2147483647);
    Main::setGold(500);
    Script& s = load(R"(
        SET_VAL 9 -5
        RANDOM 1 9
        SET_VAL 10 -5
        RANDOM 0 10
        VAL_DEC 7
        VAL_INC 8
        VAL_GET 8 11
        VAL_SET 12 var 11
        GOLD_GET 13
        GOLD_SET 1234
        SET_VAL 14 -5
        GET_ACT 0 0 14
        SET_VAL 15 -5
        GET_ACT 1 0 15
        SET_ACT 3 1 2
        MUKI2 3 9
        SET_VAL 16 -5
        SET_VAL 17 200
        VAL_GET var 17 16
    )");
    add(s, ScrCmnd::ASRT_VAL_SET, {200, 9});  // a game value past the table
    run(s);
    const Script& v = s;
    EXPECT_EQ(v.getVal(9), 0);
    EXPECT_EQ(v.getVal(10), 0);
    EXPECT_EQ(Main::getVal(7), -1);
    EXPECT_EQ(Main::getVal(8), -2147483647 - 1);
    EXPECT_EQ(Main::getVal(12), -2147483647 - 1);
    EXPECT_EQ(v.getVal(13), 500);
    EXPECT_EQ(Main::getGold(), 1234);
    EXPECT_EQ(v.getVal(14), 0);
    EXPECT_EQ(v.getVal(15), -5);  // only kind 0 answers
    EXPECT_EQ(v.getVal(16), -5);
    EXPECT_LE(Main::vals.size(), static_cast<size_t>(Main::SUU_VAL));
    EXPECT_TRUE(play.traced("VAL_SET: game value 200 outside 0..159"));
    EXPECT_TRUE(play.traced("VAL_GET: game value 200 outside 0..159"));
}

TEST_F(SysCmnds, HpAndMpOfOneOrEveryCompanion) {
    Main::ene2pal(2, 1);
    ASSERT_TRUE(Main::isPal(0) && Main::isPal(1) && !Main::isPal(2));
    Pal& p0 = *Main::getPal(0);
    Pal& p1 = *Main::getPal(1);
    const int mhp0 = p0.getSts(0), mhp1 = p1.getSts(0), mmp1 = p1.getSts(1);
    ASSERT_GT(mhp1, 5);
    ASSERT_GT(mmp1, 1);
    struct Case {
        int kind, val, slot;
        int hp0, hp1, mp1;
    };
    // Each case starts with both at full HP and half MP.
    for (const Case& c : {Case{0, 0, -1, 0, 0, mmp1 / 2}, Case{0, 5, 1, mhp0, 5, mmp1 / 2},
                          Case{0, 99999, -1, mhp0, mhp1, mmp1 / 2}, Case{1, 99999, 1, mhp0, mhp1, mmp1},
                          Case{1, -3, -1, mhp0, mhp1, 0}, Case{4, 1, -1, mhp0, mhp1, mmp1 / 2}}) {
        for (Pal* p : {&p0, &p1}) p->setHp(p->getSts(0));
        p1.setMp(mmp1 / 2);
        Script& s = *built.emplace_back(std::make_unique<Script>(10, 10, 10));
        add(s, ScrCmnd::ASRT_PAL_HPMP, {c.kind, c.val, c.slot});
        run(s);
        const std::string at =
            std::to_string(c.kind) + " " + std::to_string(c.val) + " " + std::to_string(c.slot);
        EXPECT_EQ(p0.getHp(), c.hp0) << at;
        EXPECT_EQ(p1.getHp(), c.hp1) << at;
        EXPECT_EQ(p1.getMp(), c.mp1) << at;
        // HP 0 knocks out, a positive HP revives.
        EXPECT_EQ(p0.isAlive(), c.hp0 > 0) << at;
        EXPECT_EQ(p1.isAlive(), c.hp1 > 0) << at;
    }
    EXPECT_TRUE(play.traced("PAL_HPMP: kind 4"));
}

TEST_F(SysCmnds, EndsWaitsAndFades) {
    // WAIT 0 still yields once; END stops before the command after it.
    Script& s = load("WAIT 0\nSET_VAL 1 7\nEND\nSET_VAL 2 7");
    EXPECT_TRUE(start(s));
    EXPECT_EQ(s.getVal(1), 0);
    EXPECT_LE(untilWalking(), 4);
    EXPECT_EQ(s.getVal(1), 7);
    EXPECT_EQ(s.getVal(2), 0);

    // A negative count waits for a key.
    Script& k = load("WAIT -1\nSET_VAL 1 7");
    EXPECT_TRUE(start(k));
    play.frame(20);
    EXPECT_TRUE(Main::isEvent());
    play.tap(KEY_ENTER);
    EXPECT_LE(untilWalking(), 4);
    EXPECT_EQ(k.getVal(1), 7);

    // Every modal byte holds the script until the fade has ended; another kind goes on at once.
    for (const char* src : {"FADE 1 6 0", "FADE 1 6 1", "FADE 0 6 255"}) {
        Script& f = load(std::string(src) + "\nSET_VAL 1 1");
        EXPECT_TRUE(start(f)) << src;
        EXPECT_TRUE(Main::taskColTran->isWait()) << src;
        const int n = untilWalking();
        EXPECT_GE(n, 6) << src;
        EXPECT_LE(n, 10) << src;
        EXPECT_EQ(f.getVal(1), 1) << src;
    }
    EXPECT_EQ(play.driver().game().getColTran().mulR, 1.0);  // the last one faded in
    Script& other = load("FADE 2 6 1\nSET_VAL 1 1");
    EXPECT_FALSE(start(other));
    EXPECT_EQ(other.getVal(1), 1);

    Main::needEnd = false;
    Script& e = load("END_GAME\nSET_VAL 1 1");
    EXPECT_FALSE(start(e));
    EXPECT_TRUE(Main::needEnd);
    EXPECT_EQ(e.getVal(1), 0);
    Main::needEnd = false;
}

TEST_F(SysCmnds, MusicStopsAndStaysOffUntilPlayedAgain) {
    Main::setFlgSound(true);
    Main::playBgm(4);
    Script& s = load("GET_MUSIC 1\nSTOP_MUSIC\nGET_MUSIC 2\nSTART_MUSIC\nGET_MUSIC 3");
    run(s);
    EXPECT_EQ(s.getVal(1), 4);
    EXPECT_EQ(s.getVal(2), -1);
    EXPECT_EQ(s.getVal(3), -1);  // lifting the mute starts nothing
    EXPECT_FALSE(Main::isNgPlayBgm());
    Script& p = load("STOP_MUSIC\nPLAY_MUSIC 2\nGET_MUSIC 1\nSTART_MUSIC\nPLAY_MUSIC 3\nGET_MUSIC 2");
    run(p);
    EXPECT_EQ(p.getVal(2), 3);
    Script& bad = load("PLAY_MUSIC 120\nSET_VAL 1 1");
    run(bad);
    EXPECT_EQ(bad.getVal(1), 1);
    EXPECT_TRUE(play.traced("PLAY_MUSIC: music number out of range"));
    EXPECT_EQ(Main::getBgm(), 3);
}

TEST_F(SysCmnds, ATileWrittenIsReadInTheSameRunAndDrawnAfterIt) {
    const int x = ctrl()->getMapX() + 2, y = ctrl()->getMapY();
    const int before = map().getSou(0, x, y);
    const int tile = before == 40 ? 41 : 40;
    Script& s = load("SET_TIP 0 " + std::to_string(tile) + " " + std::to_string(x) + " " + std::to_string(y) +
                     "\nGET_TIP 0 1 " + std::to_string(x) + " " + std::to_string(y) + "\nGET_TIP 1 2 -5 -5");
    // Bad writes change nothing and leave the view alone.
    add(s, ScrCmnd::ASRT_SET_TIP, {0, 7, 300, 5});
    add(s, ScrCmnd::ASRT_SET_TIP, {0, 256, x, y});
    EXPECT_FALSE(start(s));
    EXPECT_EQ(s.getVal(1), tile);
    EXPECT_EQ(s.getVal(2), map().getSou(1, -5, -5));
    EXPECT_EQ(map().getSou(0, x, y), tile);
    EXPECT_FALSE(Main::needRepaintMap);
    // The run redrew the view: painting it again changes nothing.
    const plat::Bitmap shown = map().getShownGrp().getBitmapData();
    map().paintAll();
    EXPECT_TRUE(samePixels(shown, map().getShownGrp().getBitmapData()));
    EXPECT_TRUE(play.traced("<Map#setSou> ignored sou=0 val=7 x=300 y=5"));
    EXPECT_TRUE(play.traced("<Map#setSou> ignored sou=0 val=256"));

    Script& bad = *built.emplace_back(std::make_unique<Script>(10, 10, 10));
    add(bad, ScrCmnd::ASRT_SET_TIP, {0, 7, 300, 5});
    start(bad);
    EXPECT_FALSE(Main::needRepaintMap);
}

TEST_F(SysCmnds, AWarpGoesOnAtOnceOnTheNewMap) {
    const int x = ctrl()->getMapX(), y = ctrl()->getMapY();
    ctrl()->setMuki(1);
    // Kept position and facing until the script places the player.
    Script& s = load("WORP 1\nGETPOS_P 1 2\nMUKI_P_DIR 3\nSETPOS_P 17 11\nGETPOS_P 3 4");
    EXPECT_FALSE(start(s));
    EXPECT_EQ(Main::nowMap, 1);
    EXPECT_EQ(s.getVal(1), x);
    EXPECT_EQ(s.getVal(2), y);
    EXPECT_EQ(s.getVal(3), 17);
    EXPECT_EQ(s.getVal(4), 11);
    EXPECT_EQ(ctrl()->getMuki(), 3);
    EXPECT_EQ(Main::nowPosX, -1);
    EXPECT_EQ(Main::mukiControl, -1);
    // The view is centred on the player; the screen fades in from black over 10 frames.
    const int vx = map().getViewX(), vy = map().getViewY();
    map().setPosCenterMas(17, 11);
    EXPECT_EQ(std::pair(map().getViewX(), map().getViewY()), std::pair(vx, vy));
    EXPECT_EQ(play.driver().game().getColTran().mulR, 0.0);
    play.frame(11);
    EXPECT_EQ(play.driver().game().getColTran().mulR, 1.0);
    untilWalking();
    EXPECT_EQ(FieldPlay::phase(), 105);

    // A map without a block is refused and the script goes on where it is.
    Script& r = load("WORP 9\nGETPOS_P 1 2\nSET_VAL 3 1");
    EXPECT_FALSE(start(r));
    EXPECT_EQ(Main::nowMap, 1);
    EXPECT_EQ(r.getVal(1), 17);
    EXPECT_EQ(r.getVal(3), 1);
    EXPECT_EQ(Main::nowPosX, -1);
    EXPECT_EQ(Main::mukiControl, -1);
    EXPECT_TRUE(play.traced("refused map 9: no stored map block"));
}

TEST_F(SysCmnds, TheBuiltWarpRunsAsAnEventWithTheShipsOfItsFlags) {
    Main::initWorp();
    Main::addWorp(1, 17, 11, 1, 27, 29);
    Main::setFlg(113, true);
    Main::setShip(0, 0, 10, 10);
    Main::startWorp(0);
    EXPECT_TRUE(Main::isEvent());
    untilWalking();
    EXPECT_EQ(Main::nowMap, 1);
    EXPECT_EQ(ctrl()->getMapX(), 17);
    EXPECT_EQ(ctrl()->getMapY(), 11);
    EXPECT_EQ(ctrl()->getMuki(), 2);
    EXPECT_EQ(Main::shipMaps[0], 1);
    EXPECT_EQ(Main::shipXs[0], 27);
    EXPECT_EQ(Main::shipYs[0], 29);
    EXPECT_NE(map().getChr(2, Main::BASE_NO_SHIP), nullptr);
    EXPECT_EQ(FieldPlay::phase(), 105);
}

TEST_F(SysCmnds, VisitsPositionsAndFacingsOfEvents) {
    map().setEve(3, 9, 5, 6);
    map().setEvePtn(3, 9, 0, true, -1, 0, 0, 16, 16, 0, false, 0, 0, 0, 0, 0, nullptr);
    map().updateAllEvent();
    TaskChar* npc = map().getChr(3, 9);
    ASSERT_TRUE(npc && npc->isAlive());
    Main::initWorp();
    Script& s = load(R"(
        VISIT 1 17 11 1 27 29
        VISIT 1 17 11 5 3 4
        SETPOS 8 9
        GETPOS 1 2
        SOUNO_JIBUN 3 4
        MUKI_P_GET 5
        SETPOS2 3 9 6 7
        GETPOS2 3 9 6 7
        MUKI2_DIR 3 9 1
        SET_VAL 8 -5
        SET_VAL 9 -5
        GETPOS2 3 50 8 9
        SETPOS2 3 50 1 1
        MUKI2_DIR 2 60 1
    )");
    ctrl()->setMuki(3);
    Main::startEventSrt(&s, npc, ctrl(), &map());
    EXPECT_FALSE(Main::step1());
    EXPECT_EQ(Main::worps, (std::vector<std::array<int, 6>>{{1, 17, 11, 5, 3, 4}}));
    EXPECT_EQ(s.getVal(1), 8);
    EXPECT_EQ(s.getVal(2), 9);
    EXPECT_EQ(npc->getMapX(), 6);
    EXPECT_EQ(s.getVal(3), 3);
    EXPECT_EQ(s.getVal(4), 9);
    EXPECT_EQ(s.getVal(5), 3);
    EXPECT_EQ(s.getVal(6), 6);
    EXPECT_EQ(s.getVal(7), 7);
    EXPECT_EQ(npc->getMuki(), 1);
    EXPECT_EQ(s.getVal(8), -5);  // missing events leave the variables
    EXPECT_EQ(s.getVal(9), -5);

    // Without event character or partner: the commands on them change nothing.
    Script& none = load("SET_VAL 1 -5\nSETPOS 1 1\nGETPOS 1 2\nMUKI_P_GET 1\nSOUNO_JIBUN 1 2");
    Main::startEventSrt(&none, nullptr, nullptr, &map());
    EXPECT_FALSE(Main::step1());
    EXPECT_EQ(none.getVal(1), -5);
    EXPECT_TRUE(play.traced("SETPOS: no event character"));
}

TEST_F(SysCmnds, ACalledPageScriptRunsAfterTheCallersNextYield) {
    map().setEve(3, 9, 5, 6);
    auto page = std::make_shared<const plat::ByteArray>(ScrAsm::assemble("GOLD_SET 77", "fixture", nullptr));
    map().setEvePtn(3, 9, 0, true, -1, 0, 0, 16, 16, 0, false, 0, 0, 0, 0, 0, page);
    map().updateAllEvent();
    Main::setGold(5);
    Script& s = load("SCRIPT 3 9\nSCRIPT 3 50\nGOLD_GET 1\nWAIT 0\nGOLD_GET 2");
    EXPECT_TRUE(start(s));
    EXPECT_EQ(Main::suuSrt, 2);  // the missing event called nothing
    EXPECT_EQ(s.getVal(1), 5);
    untilWalking();
    EXPECT_EQ(s.getVal(2), 77);
}

TEST_F(SysCmnds, ViewScrollHeldOrNot) {
    const int vx = map().getViewX();
    // Held: 3 tiles at 4 frames a tile keep the event for 12 frames.
    Script& s = load("SCR_DIR 1 3 4 1\nSET_VAL 1 1");
    EXPECT_TRUE(start(s));
    const int n = untilWalking();
    EXPECT_GE(n, 12);
    EXPECT_LE(n, 15);
    EXPECT_EQ(s.getVal(1), 1);
    EXPECT_EQ(map().getViewX(), vx + 3 * Map::MAS_SIZE);
    // Not held: the script goes on while the view scrolls.
    Script& g = load("SCR_DIR 3 3 4 0\nSET_VAL 1 1");
    EXPECT_FALSE(start(g));
    EXPECT_EQ(g.getVal(1), 1);
    EXPECT_TRUE(SceneField::taskScr->isAlive());
    play.frame(14);
    EXPECT_FALSE(SceneField::taskScr->isAlive());
    EXPECT_EQ(map().getViewX(), vx);
    // No tiles or no speed: no hang, the picture at rest.
    for (const char* src : {"SCR_DIR 0 0 4 1", "SCR_DIR 0 0 4 0", "SCR_DIR 2 1 0 1", "SCR_DIR 2 -2 0 1"}) {
        Script& z = load(src);
        const int vy = map().getViewY();
        start(z);
        EXPECT_LE(untilWalking(), 4) << src;
        play.frame(2);
        EXPECT_FALSE(SceneField::taskScr->isAlive()) << src;
        EXPECT_EQ(map().getLayer()->getPosSrcX(), Map::MAS_SIZE) << src;
        EXPECT_EQ(map().getLayer()->getPosSrcY(), Map::MAS_SIZE) << src;
        EXPECT_EQ(map().getViewY(), std::string(src).starts_with("SCR_DIR 2 1") ? vy + Map::MAS_SIZE : vy)
            << src;
    }
}

TEST_F(SysCmnds, TheShakeNeverHoldsTheScript) {
    Script& s = load("EFFECT 0 1\nSET_VAL 1 1");
    EXPECT_FALSE(start(s));
    EXPECT_EQ(s.getVal(1), 1);
    play.frame(8);
    EXPECT_EQ(map().getLayer()->getX(), 0);
    EXPECT_EQ(map().getLayer()->getY(), 0);
}

TEST_F(SysCmnds, ShipsPlacedRemovedBoardedAndLeft) {
    auto boat = [] { return map().getChr(2, Main::BASE_NO_SHIP); };
    Script& s = load("SHIP_SET 0 0 27 29\nSHIP_SET 1 5 3 3\nSHIP_SET 5 0 2 2");
    add(s, ScrCmnd::ASRT_SHIP_SET, {20, 0, 1, 1});
    run(s);
    ASSERT_NE(boat(), nullptr);
    EXPECT_EQ(boat()->getMapX(), 27);
    EXPECT_EQ(boat()->getMapY(), 29);
    EXPECT_EQ(Main::shipMaps[1], 5);
    EXPECT_EQ(map().getChr(2, Main::BASE_NO_SHIP + 1), nullptr);
    // Ships 4-15 only keep their place.
    EXPECT_EQ(Main::shipMaps[5], 0);
    EXPECT_EQ(Main::shipXs[5], 2);
    EXPECT_EQ(map().getEvent(2, Main::BASE_NO_SHIP + 5), nullptr);
    EXPECT_TRUE(play.traced("SHIP_SET: ship 20 outside 0..15"));

    // Boarding runs common script 0; landing common script 1 puts the party on the tile in front.
    TaskChar* b = boat();
    ASSERT_NE(b, nullptr);
    TaskChar* walker = ctrl();
    ASSERT_TRUE(Main::checkRiding(&map(), walker, b, 0));
    // The boat is the event's character: the boarding script's commands act on it.
    EXPECT_EQ(Main::eveChr, b);
    EXPECT_EQ(Main::eveAite, walker);
    untilWalking();
    EXPECT_EQ(ctrl(), b);
    EXPECT_EQ(SceneField::getNowNoShip(), 0);
    b->setPos(29, 29);
    b->setMuki(0);
    ASSERT_TRUE(Main::checkLanding(&map(), 29, 28, b, 0, 0));
    untilWalking();
    EXPECT_EQ(SceneField::getNowNoShip(), -1);
    EXPECT_EQ(ctrl()->getMapX(), 29);
    EXPECT_EQ(ctrl()->getMapY(), 28);
    EXPECT_EQ(ctrl()->getMuki(), 0);

    // Removing the boat takes its character off at once; a ship elsewhere only loses its place.
    Script& d = load("SHIP_DEL 0\nSHIP_DEL 1");
    run(d);
    EXPECT_EQ(boat(), nullptr);
    EXPECT_EQ(Main::shipMaps[0], -1);
    EXPECT_EQ(Main::shipMaps[1], -1);
}

// The cottage exit, set off by the walker stepping onto its trigger, warps to the harbour.
TEST(SysCmndsFromAStep, TheCottageExitWarpsInsideTheWalkersStep) {
    FieldPlay play;
    play.newGame();
    play.placeAt(5, 16, 12, 2);
    play.start(30);
    play.tap(KEY_DOWN);
    for (int i = 0; i < 60 && (Main::nowMap != 0 || Main::isEvent() || FieldPlay::phase() != 105); ++i)
        play.frame();
    EXPECT_EQ(Main::nowMap, 0);
    ASSERT_NE(SceneField::chrControl, nullptr);
    EXPECT_EQ(SceneField::chrControl->getMapX(), 29);
    EXPECT_EQ(SceneField::chrControl->getMapY(), 28);
    EXPECT_EQ(SceneField::chrControl->getMuki(), 2);
    play.frame(20);
    EXPECT_EQ(SceneField::chrControl->getMapY(), 28);  // standing still
    EXPECT_EQ(FieldPlay::phase(), 105);
}

}  // namespace
}  // namespace orv
