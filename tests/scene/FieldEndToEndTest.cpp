// The field in the whole app run headless on the sample game: the start-up load, then a new game
// started as the title starts it, keys delivered as the window delivers them, the screen checked
// against the character sheet and kept as PNG shots.
#include <gtest/gtest.h>

#include "Bamen.h"
#include "Container.h"
#include "Env.h"
#include "EvePtn.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "scene/SceneField.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "support/FakeSound.h"
#include "support/HostRun.h"
#include "support/SpriteOnScreen.h"
#include "support/TextSupport.h"
#include "task/TaskAutoMsg.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

struct FieldEndToEnd : ::testing::Test {
    test::HostRun run;
    test::FakeSound snd;
    void SetUp() override {
        plat::env().sound = &snd;
        run.toIdle();
        // The title stand-in loads its font next; play starts once it idles for good.
        for (int i = 0; i < 500 && !(Main::snMain->getPhase() == 2 && Bamen::getSuuNow() == 1); ++i)
            frames(1);
        ASSERT_EQ(Bamen::getNowScene(), Main::snMain.get());
        Main::initGame();
    }
    void TearDown() override {
        Main::setFlgSound(false);
        plat::env().sound = nullptr;
    }
    void frames(int n) { run.loop().frames(n); }
    void press(int code) {
        run.loop().key(code, true);
        frames(1);
        run.loop().key(code, false);
        frames(1);
    }
    static const plat::Bitmap& screen() { return Main::game->getGrp()->getBitmapData(); }
    static TaskChar* ctrl() { return SceneField::chrControl; }
    void shot(const std::string& name) { EXPECT_FALSE(test::writePng(screen(), name).empty()) << name; }
    // Opaque pixels of the sprite's current cell that the screen shows otherwise, and how many
    // were compared.
    static std::pair<int, int> cellDiff(const TaskChar& c) { return test::cellDiff(*c.getSpr(), screen()); }
};

TEST_F(FieldEndToEnd, ANewGameShowsTheWalkerInTheCottage) {
    SceneField::startPlay();
    frames(30);
    SceneField* f = SceneField::get();
    ASSERT_EQ(Bamen::getNowScene(), f);
    EXPECT_EQ(f->getPhase(), 105);
    EXPECT_EQ(Main::nowMap, 5);
    ASSERT_NE(ctrl(), nullptr);
    const LayerImg& s = *ctrl()->getSpr();
    EXPECT_TRUE(s.isChild());
    EXPECT_EQ(s.getX(), 188);
    EXPECT_EQ(s.getY(), 176);
    EXPECT_EQ(s.getPosSrcY(), 2 * Main::HCHR);  // facing down
    EXPECT_EQ(s.getImgSrc(), Main::getBitmapData(Main::CHR_SELECT[Main::playerChr >> 3]));
    auto [diff, n] = cellDiff(*ctrl());
    EXPECT_GT(n, 200);
    EXPECT_EQ(diff, 0);
    shot("field_new_game.png");
}

TEST_F(FieldEndToEnd, TheCottageEventsFollowTheFlags) {
    SceneField::startPlay();
    frames(30);
    Map* map = SceneField::getMap();
    ASSERT_EQ(Main::nowMap, 5);
    TaskChar* talker = map->getChr(2, 20);
    TaskChar* chest = map->getChr(2, 21);
    ASSERT_TRUE(talker && chest);
    EXPECT_EQ(talker->getMapX(), 13);
    EXPECT_EQ(chest->getMapX(), 15);
    EXPECT_EQ(talker->getPtnNo(), 0);
    EXPECT_EQ(chest->getPtnNo(), 0);
    EXPECT_EQ(chest->getPtn()->animSrcY, 224);
    for (TaskChar* c : {talker, chest}) {
        auto [diff, n] = cellDiff(*c);
        EXPECT_GT(n, 50);
        EXPECT_EQ(diff, 0);
    }
    shot("field_cottage_events.png");

    // The chest is taken: it leaves, and the floor shows where it stood.
    const LayerImg& box = *chest->getSpr();
    Main::setFlg(101, true);
    map->updateAllEvent();
    frames(2);
    EXPECT_FALSE(chest->isAlive());
    EXPECT_FALSE(box.isChild());
    auto [gone, n] = cellDiff(*chest);
    EXPECT_GT(gone, n / 2);
    // The greeting is over: the talker shows its second page on its tile.
    Main::setFlg(100, true);
    map->updateAllEvent();
    frames(2);
    EXPECT_EQ(talker->getPtnNo(), 1);
    EXPECT_EQ(talker->getMapX(), 13);
    EXPECT_EQ(talker->getPtn()->animSrcX, 144);
    auto [diff, m] = cellDiff(*talker);
    EXPECT_GT(m, 200);
    EXPECT_EQ(diff, 0);
    shot("field_cottage_events_after.png");
}

TEST_F(FieldEndToEnd, TheWorldWithItsBannerAndMusic) {
    for (std::string_view v : Main::SOUND_FILE)
        if (!v.empty()) snd.files.insert(Game::getParam("dirSound", "") + std::string(v) + ".mp3");
    Main::setFlgSound(true);
    SceneField::startPlay();
    frames(30);
    Main::nowPosX = 31;
    Main::nowPosY = 27;
    Main::mukiControl = 3;
    SceneField::changeMap(0);
    EXPECT_EQ(Main::nowMap, 0);
    EXPECT_EQ(ctrl()->getMapX(), 31);
    EXPECT_EQ(ctrl()->getMuki(), 3);
    EXPECT_EQ(Main::nowBgm, 4);
    ASSERT_FALSE(snd.streamed.empty());
    EXPECT_NE(snd.streamed.back().find(std::string(Main::SOUND_FILE[Main::BGM_NO + 4])), std::string::npos);
    TaskAutoMsg* b = SceneField::getMsgMapNm();
    frames(25);
    ASSERT_TRUE(b && b->isAlive());
    EXPECT_EQ(b->getWin()->getY(), 0);
    shot("field_world_banner.png");
    const uint32_t top = screen().getPixel(20, 20);
    frames(26);
    EXPECT_FALSE(b->isAlive());
    EXPECT_NE(screen().getPixel(20, 20), top);  // the window is gone
    shot("field_world.png");
}

TEST_F(FieldEndToEnd, AboardTheBoatAndOff) {
    Main::nowMap = 0;
    Main::nowPosX = 29;
    Main::nowPosY = 28;
    SceneField::startPlay();
    frames(30);
    Main::setShip(0, 0, 27, 29);
    Main::nowPosX = 29;
    Main::nowPosY = 28;
    SceneField::changeMap(0);
    Map& map = *SceneField::getMap();
    TaskChar* boat = map.getChr(2, Main::BASE_NO_SHIP);
    TaskChar* walker = map.getChr(2, 0);
    SceneField::shipOn(boat);
    frames(2);
    EXPECT_EQ(ctrl(), boat);
    EXPECT_FALSE(walker->getSpr()->isChild());
    EXPECT_EQ(cellDiff(*boat).first, 0);
    shot("field_aboard.png");
    SceneField::changeMap(0);
    EXPECT_EQ(SceneField::getNowNoShip(), 0);
    EXPECT_FALSE(map.getChr(2, 0)->isAlive());
    SceneField::shipOff(ctrl());
    frames(2);
    EXPECT_EQ(ctrl(), map.getChr(2, 0));
    EXPECT_EQ(ctrl()->getMapX(), 27);
    EXPECT_EQ(ctrl()->getMapY(), 30);
    EXPECT_EQ(ctrl()->getMuki(), 2);
    EXPECT_EQ(cellDiff(*ctrl()).first, 0);
    shot("field_off_the_boat.png");
}

TEST_F(FieldEndToEnd, QuittingBackToTheTitleWithoutSaving) {
    Main::autoSvs[1] = true;
    SceneField::startPlay();
    frames(30);
    press(plat::key::F1);
    for (int i = 0; i < 120 && (Bamen::getNowScene() != SceneField::getMenu() ||
                                SceneField::getMenu()->getPhase() != 10);
         ++i)
        frames(1);
    ASSERT_EQ(Bamen::getNowScene(), SceneField::getMenu());
    shot("field_menu.png");
    // Quit is the entry above Save, the last one; its question opens on Back.
    press(plat::key::UP);
    press(plat::key::UP);
    press(plat::key::ENTER);
    frames(1);
    press(plat::key::UP);
    press(plat::key::ENTER);
    frames(2);
    ASSERT_NE(SceneThread::getMenuConfirm(), nullptr);
    shot("field_save_on_quit.png");
    press(plat::key::RIGHT);
    press(plat::key::ENTER);
    frames(2);
    EXPECT_EQ(Bamen::getNowScene(), Main::snMain.get());
    EXPECT_EQ(Main::snMain->getResult(), 0);
    EXPECT_FALSE(SceneField::getMap()->isAlive());
}

}  // namespace
}  // namespace orv
