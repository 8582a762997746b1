// The field scene through the real frame on the sample game: start of play and its recovery warp,
// the walking set-up and the rest in phase 105, the dispatch to the main menu, the map view and the
// event scene, the menu's and the event's results, the quick saves, leaving play and the banners.
#include "scene/SceneField.h"

#include <gtest/gtest.h>

#include <functional>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Script.h"
#include "Softkey.h"
#include "SqliteStores.h"
#include "layer/LayerImg.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "srt/ScrAsm.h"
#include "support/FieldPlay.h"
#include "support/TempDir.h"
#include "task/TaskAutoMsg.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

using namespace test;

// The sample's warp item.
constexpr int ITEM_WARP = 7;

struct SceneFieldTest : ::testing::Test {
    FieldPlay play;
    void SetUp() override {
        play.newGame();
        Main::setFlg(102, true);  // Brookvale's greeting seen: entering it starts no event
    }
    static TaskChar* ctrl() { return SceneField::chrControl; }
    static Map& map() { return *SceneField::getMap(); }
    static SceneField& field() { return *SceneField::get(); }
    void openMenu() {
        play.tap(KEY_SOFT1);
        ASSERT_TRUE(menuReady());
    }
    // Steps frames until the menu's entry list waits for input (its pictures are loaded first).
    bool menuReady() {
        for (int i = 0; i < 120; ++i) {
            if (Bamen::getNowScene() == SceneField::getMenu() && SceneField::getMenu()->getPhase() == 10)
                return true;
            play.frame();
        }
        return false;
    }
    // Leaves the menu with that result: Back, the quit question, or warp 0 by the sample's warp item.
    void choose(int result) {
        if (result == SceneMainMenu::RES_CLOSE) {
            play.tap(KEY_SOFT1);
        } else if (result == SceneMainMenu::RES_QUIT) {
            for (int k : {KEY_UP, KEY_UP, KEY_ENTER, KEY_UP, KEY_ENTER}) play.tap(k);
        } else {
            ASSERT_EQ(result, -100);
            // The warp item alone in the tools list.
            for (int no = 0; no < Main::SUU_KIND_ITEM; ++no) Main::isGetItm[static_cast<size_t>(no)] = false;
            Main::setItem(ITEM_WARP, 1);
            for (int k : {KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER}) play.tap(k);
        }
        play.frame(2);
    }
    // Starts an event and lets the field take it to the event scene and back.
    void runEvent(int result) {
        field().setResult(result);
        Main::startEventSrt(Main::getNextSrt(), SceneField::chrControl, nullptr, SceneField::getMap());
        play.frame(6);
    }
    // Taps Enter until done holds (a message first shows its whole page).
    void enterUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10 && !done(); ++i) play.tap(KEY_ENTER);
        EXPECT_TRUE(done());
    }
    // Frames until the field walks again, as after the warp script has run.
    void settle() {
        for (int i = 0; i < 60 && (FieldPlay::phase() != 105 || Main::isEvent()); ++i) play.frame();
    }
    void at(int map, int x, int y) {
        EXPECT_EQ(Main::nowMap, map);
        ASSERT_NE(ctrl(), nullptr);
        EXPECT_EQ(ctrl()->getMapX(), x);
        EXPECT_EQ(ctrl()->getMapY(), y);
    }
    static std::string text(const TaskAutoMsg* m) { return m && m->getMsg() ? m->getMsg()->getMsg() : ""; }
};

TEST_F(SceneFieldTest, ANewGameRestsInTheCottage) {
    play.start();
    EXPECT_EQ(FieldPlay::phase(), 105);
    // The arrival script ran and, ending at once, woke the scene once more: it rests again.
    play.frame(3);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_TRUE(Bamen::isPause());
    at(5, 17, 11);
    EXPECT_EQ(ctrl()->getMuki(), 2);
    EXPECT_EQ(ctrl()->getNo(), 0);
    EXPECT_EQ(Main::nowPosX, -1);
    EXPECT_EQ(Softkey::getSuu(), 1);
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("menu")));
    EXPECT_FALSE(Softkey::isSoft(1, Game::getString("map")));
    EXPECT_NE(Main::getLogs().find("nw-999"), std::string::npos);
    EXPECT_NE(Main::getLogs().find("noMap5"), std::string::npos);
    EXPECT_EQ(SceneField::getNoWorp(), -999);
    // Nothing wakes it: it keeps resting.
    play.frame(10);
    EXPECT_EQ(FieldPlay::phase(), 105);
    // The right key has no label here: pressing it does nothing.
    play.tap(KEY_SOFT2);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_TRUE(Bamen::isPause());
}

TEST_F(SceneFieldTest, ABoxedInPartyWarpsToTheRecoveryPoint) {
    Map probe(240, 240, 256, 256, 4);
    probe.init(Main::mapdt[5].get(), nullptr, nullptr, nullptr, Main::masinf[0], Main::masinf[1], false, 5);
    for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
        Main::masinf[0][probe.getSou(0, 17 + dx, 11 + dy)][1] = 1;
        const int up = probe.getSou(1, 17 + dx, 11 + dy);
        if (up < 255) Main::masinf[1][up][1] = 1;
    }
    play.start();
    settle();
    at(0, 29, 28);
    EXPECT_EQ(ctrl()->getMuki(), 2);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_NE(Main::getLogs().find("nw0"), std::string::npos);
}

TEST_F(SceneFieldTest, TheMapKeyNeedsItem117AndAMapOverFifteenTiles) {
    play.placeAt(0, 29, 28);
    play.start();
    EXPECT_FALSE(Softkey::isSoft(1, Game::getString("map")));
    Main::setItem(Main::NO_ITEM_MAP, 1);
    openMenu();
    choose(SceneMainMenu::RES_CLOSE);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("menu")));
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("map")));
    // The map view opens with the map stopped; any key closes it, and the field rests again with
    // its keys.
    play.tap(KEY_SOFT2);
    play.frame();
    EXPECT_EQ(FieldPlay::phase(), 125);
    EXPECT_FALSE(map().getLayer()->isAlive());
    play.tap(KEY_ENTER);
    play.frame();
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_EQ(Softkey::getSuu(), 1);
    EXPECT_TRUE(map().getLayer()->isAlive());
    EXPECT_TRUE(ctrl()->isAlive());
}

TEST_F(SceneFieldTest, TheMenuStopsTheMapAndClosingRestartsIt) {
    play.start();
    TaskChar* walker = ctrl();
    openMenu();
    EXPECT_EQ(field().getPhase(), 109);
    EXPECT_FALSE(map().getLayer()->isAlive());
    EXPECT_FALSE(walker->isAlive());
    choose(SceneMainMenu::RES_CLOSE);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_TRUE(map().getLayer()->isAlive());
    EXPECT_TRUE(walker->isAlive());
    EXPECT_EQ(ctrl(), walker);
}

TEST_F(SceneFieldTest, AWarpFromTheMenu) {
    // The warp item works only on a map large enough for the map view.
    play.placeAt(0, 31, 30);
    play.start();
    openMenu();
    choose(-100);
    settle();
    at(0, 29, 28);
    EXPECT_EQ(ctrl()->getMuki(), 2);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_EQ(SceneField::getNoWorp(), -999);
}

struct QuitCase {
    bool saveOnQuit;
    bool answerYes;
};
// A new game each: the title the field quits to is not at its first start any more.
struct SceneFieldQuit : SceneFieldTest, ::testing::WithParamInterface<QuitCase> {};

TEST_P(SceneFieldQuit, QuittingWithoutAndWithSaveOnQuit) {
    const QuitCase& c = GetParam();
    Main::autoSvs[1] = c.saveOnQuit;
    Main::posSave = -1;
    play.start();
    openMenu();
    choose(SceneMainMenu::RES_QUIT);
    EXPECT_FALSE(map().isAlive());
    if (c.saveOnQuit) {
        ASSERT_NE(SceneThread::getMenuConfirm(), nullptr);
        EXPECT_EQ(SceneEvent::sprMsg->getMsg(), Game::getString("savesi"));
        if (!c.answerYes) play.tap(KEY_RIGHT);
        play.tap(KEY_ENTER);
        play.frame(12);
        // Yes with no slot in use opens the save list; leaving it saves nothing.
        if (c.answerYes) {
            play.tap(KEY_SOFT1);
            play.frame(12);
        }
    }
    EXPECT_EQ(play.titleResult(), 0) << c.saveOnQuit << c.answerYes;
    EXPECT_NE(Bamen::getNowScene(), SceneField::get()) << c.saveOnQuit << c.answerYes;
    if (c.answerYes) {
        EXPECT_EQ(field().getSaveScene()->getResult(), 0);
    }
    Main::needEnd = false;
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFieldQuit,
                         ::testing::Values(QuitCase{false, false}, QuitCase{true, false},
                                           QuitCase{true, true}));

TEST_F(SceneFieldTest, SaveOnQuitIntoTheSlotInUseSaysSaved) {
    TempDir dir;
    plat::SqliteStores sql(dir.path());
    plat::env().stores = &sql;
    Main::makeSaveState();
    Main::autoSvs[1] = true;
    Main::posSave = 2;
    play.start();
    openMenu();
    choose(SceneMainMenu::RES_QUIT);
    play.tap(KEY_ENTER);
    for (int i = 0; i < 20 && field().getPhase() != 114; ++i) play.frame();
    EXPECT_EQ(field().getSaveScene()->getResult(), 1);
    EXPECT_TRUE(Main::infSave[2].umu);
    EXPECT_EQ(SceneEvent::sprMsg->getMsg(), Game::getString("svok"));
    play.frame(200);  // the automatic page ends by itself
    EXPECT_EQ(play.titleResult(), 0);
    plat::env().stores = nullptr;
}

TEST_F(SceneFieldTest, TheEventMailbox) {
    play.start();
    // -100 - n: map n where the party stands.
    runEvent(-101);
    at(1, 17, 11);
    EXPECT_EQ(field().getResult(), -1);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_FALSE(Main::isEvent());
    // 1 lost without game over: nothing happens.
    runEvent(1);
    at(1, 17, 11);
    EXPECT_EQ(FieldPlay::phase(), 105);
    // 9 game over: the recovery point.
    runEvent(9);
    at(0, 29, 28);
    EXPECT_EQ(field().getResult(), -1);
    // Won without auto-save: walking resumes, the mailbox reads 0.
    Main::autoSvs[0] = false;
    runEvent(123);
    EXPECT_EQ(field().getResult(), 0);
    EXPECT_EQ(FieldPlay::phase(), 105);
    // The end of play.
    Main::needEnd = true;
    runEvent(-1);
    EXPECT_EQ(play.titleResult(), 0);
    EXPECT_NE(Bamen::getNowScene(), SceneField::get());
    EXPECT_FALSE(map().isAlive());
}

TEST_F(SceneFieldTest, AutoSaveWithNoSlotAsksToTurnItOff) {
    play.start();
    Main::autoSvs[0] = true;
    Main::posSave = -1;
    runEvent(125);
    EXPECT_EQ(field().getPhase(), 121);
    EXPECT_EQ(SceneEvent::sprMsg->getMsg(), Game::getString("chzsvpos"));
    enterUntil([&] { return field().getPhase() != 121; });
    // No slot in use: the save list opens; leaving it saves nothing.
    play.frame(4);
    play.tap(KEY_SOFT1);
    for (int i = 0; i < 20 && field().getPhase() != 123; ++i) play.frame(1);
    EXPECT_EQ(field().getPhase(), 123);
    EXPECT_EQ(SceneEvent::sprMsg->getMsg(), Game::getString("autosvcnf"));
    play.tap(KEY_ENTER);
    play.frame(2);
    EXPECT_FALSE(Main::autoSvs[0]);
    EXPECT_EQ(FieldPlay::phase(), 105);
    // Aboard a ship a won battle never saves.
    Main::autoSvs[0] = true;
    Main::setShip(0, 5, 17, 12);
    SceneField::changeMap(5);
    SceneField::shipOn(map().getChr(2, Main::BASE_NO_SHIP));
    runEvent(123);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_TRUE(Main::autoSvs[0]);
}

TEST_F(SceneFieldTest, TheMapNameBannerAndTheMusic) {
    Main::flgSound = true;
    play.start();
    EXPECT_EQ(Main::nowBgm, 2);
    Main::nowPosX = 29;
    Main::nowPosY = 28;
    Main::mukiControl = 1;
    EXPECT_FALSE(SceneField::changeMap(0));
    at(0, 29, 28);
    EXPECT_EQ(ctrl()->getMuki(), 1);
    EXPECT_EQ(Main::nowBgm, 4);
    TaskAutoMsg* b = SceneField::getMsgMapNm();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(text(b), "\\>Lumeri Isles\\<");
    EXPECT_EQ(b->getWin()->getX(), 0);
    EXPECT_EQ(b->getWin()->getY(), 0);
    EXPECT_EQ(b->getWin()->getWidth(), 240);
    EXPECT_EQ(b->getWin()->getHeight(), 28);
    play.frame(49);
    EXPECT_TRUE(b->isAlive());
    play.frame(2);
    EXPECT_FALSE(b->isAlive());
    // Same name: no banner. Without a stored position: the map's centre.
    SceneField::changeMap(0);
    EXPECT_FALSE(SceneField::getMsgMapNm()->isAlive());
    at(0, 60, 60);
    // A script has stopped the music: the map leaves it alone.
    Main::setNgPlayBgm(true);
    SceneField::changeMap(5);
    EXPECT_EQ(Main::nowBgm, 4);
    EXPECT_NE(Main::getLogs().find("scmOk"), std::string::npos);
    Main::flgSound = false;
}

TEST_F(SceneFieldTest, TheDropRateBanner) {
    Main::startDropUp(600, 20);
    play.start();
    // The arrival script wakes the walking set-up once more, which shows the banner afresh.
    play.frame(3);
    TaskAutoMsg* b = SceneField::getMsgDropUp();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(text(b), "ドロップ率+20% 残り 10 分");
    EXPECT_EQ(b->getWin()->getY(), 212);
    play.frame(51);
    EXPECT_FALSE(b->isAlive());
    // Under three minutes left; then over: " 終了" once, then nothing.
    Main::setVal(43, 100);
    Main::startDropUpPlay();
    openMenu();
    choose(SceneMainMenu::RES_CLOSE);
    EXPECT_EQ(text(SceneField::getMsgDropUp()), "ドロップ率+20% 残り わずか");
    Main::setVal(43, 1);
    Main::startDropUpPlay();
    play.frame(80);
    openMenu();
    choose(SceneMainMenu::RES_CLOSE);
    EXPECT_EQ(text(SceneField::getMsgDropUp()), "ドロップ率+20% 終了");
    openMenu();
    choose(SceneMainMenu::RES_CLOSE);
    EXPECT_FALSE(SceneField::getMsgDropUp()->isAlive());
}

TEST_F(SceneFieldTest, LeavingAMapWithoutAreasResetsTheStepCounter) {
    play.start();
    Main::stepNow = 12;
    SceneField::changeMap(0);  // the cottage has no areas
    EXPECT_EQ(Main::stepNow, 0);
    Main::stepNow = 12;
    SceneField::changeMap(5);  // the world has
    EXPECT_EQ(Main::stepNow, 12);
}

TEST_F(SceneFieldTest, BadMapsAreRefusedAndPlayGoesOn) {
    play.start();
    TaskChar* walker = ctrl();
    for (int bad : {200, 72, -1}) {
        EXPECT_FALSE(SceneField::changeMap(bad)) << bad;
        at(5, 17, 11);
        EXPECT_EQ(ctrl(), walker);
        EXPECT_TRUE(walker->isAlive());
    }
    EXPECT_TRUE(play.traced("<SceneField#changeMap> refused map 200"));
    EXPECT_NE(Main::getLogs().find("chgMapNG-1"), std::string::npos);
}

TEST_F(SceneFieldTest, AnUnusableMapAtTheStartIsADataError) {
    play.placeAt(200, 1, 1);
    play.startToError(4);
    EXPECT_NE(FieldPlay::phase(), 105);
    EXPECT_NE(Main::msgErr.find("start of play"), std::string::npos) << Main::msgErr;
}

TEST_F(SceneFieldTest, MonsterPicturesOfTheNewMapAreLoadedFirst) {
    // Map 1 gets one event showing monster picture group 3.
    plat::ByteArray ev;
    ev.writeShort(1);
    ev.writeShort(1);
    for (int v : {0, 1}) ev.writeByte(v);
    ev.writeShort(4);
    ev.writeShort(4);
    ev.writeByte(1);  // one page
    for (int v : {2, 0, 2, 0, 0, -2}) ev.writeByte(v);
    ev.writeShort(3);
    for (int v : {0, 0, 0, 0, 0, 0, 0, 0})
        ev.writeByte(v);  // cell, frequency, movement, no conditions or script
    ev.compress();
    Main::mapeve.at(1) = std::make_shared<plat::ByteArray>(ev);
    // The start-up has cached every monster picture: emptied, map 1's must be loaded again.
    Main::initBmpEne(Main::SUU_BMP_ENE);
    play.start();
    runEvent(-101);
    for (int i = 0; i < 200 && FieldPlay::phase() != 105; ++i) play.frame();
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_NE(Main::getLogs().find("to10"), std::string::npos);
    EXPECT_TRUE(Main::bmpEneWork.empty());
    TaskChar* c = map().getChr(0, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(Main::getMonsBitmapData(3), Main::getBitmapData(Main::NO_IMG_NONE));
    EXPECT_EQ(c->getSpr()->getImgSrc(), Main::getMonsBitmapData(3));
}

TEST_F(SceneFieldTest, ArrivalScriptsRunOnEnteringAMap) {
    // Map 1 gets two invisible layer-0 events with scripts; the first ends at once.
    plat::ByteArray ev;
    ev.writeShort(1);
    ev.writeShort(2);
    auto event = [&](int no, std::string_view src, bool badTail) {
        plat::ByteArray srt = ScrAsm::assemble(src, "fixture", nullptr);
        if (badTail) srt.writeShort(777);  // its load leaves a trace
        for (int v : {0, no}) ev.writeByte(v);
        ev.writeShort(no);
        ev.writeShort(2);
        ev.writeByte(1);
        for (int v : {2, 1, 2, 0, 0, -1}) ev.writeByte(v);
        ev.writeShort(0);
        for (int v : {0, 16, 16, 0, 0, 0, 0, 1}) ev.writeByte(v);
        ev.writeInt(static_cast<int>(srt.length()));
        for (uint8_t b : srt.bytes()) ev.writeByte(b);
    };
    event(1, "SET_VAL 0 1", true);
    event(2, "SET_VAL 0 2\nSET_VAL 1 7", false);
    ev.compress();
    Main::mapeve.at(1) = std::make_shared<plat::ByteArray>(ev);
    play.start();
    play.frame(3);
    runEvent(-101);
    for (int i = 0; i < 200 && !(FieldPlay::phase() == 105 && Bamen::isPause()); ++i) play.frame();
    EXPECT_EQ(Main::nowMap, 1);
    EXPECT_TRUE(play.traced("bad opcode 777 at byte"));
    EXPECT_EQ(Main::srtObjs[0]->getVal(1), 7);
    EXPECT_EQ(Main::eveChr, map().getChr(0, 2));
    EXPECT_FALSE(Main::isEvent());
}

}  // namespace
}  // namespace orv
