// The field in the whole app run headless on the sample game: the start-up load, then a new game
// started as the title starts it, keys delivered as the window delivers them, the screen checked
// against the character sheet and kept as PNG shots.
#include <gtest/gtest.h>

#include <algorithm>

#include "Bamen.h"
#include "Container.h"
#include "Env.h"
#include "EvePtn.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "support/FakeSound.h"
#include "support/HostRun.h"
#include "support/SpriteOnScreen.h"
#include "support/TextSupport.h"
#include "support/TitlePlay.h"
#include "task/TaskAutoMsg.h"
#include "task/TaskChar.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

struct FieldEndToEnd : test::TitlePlay {
    static TaskChar* ctrl() { return SceneField::chrControl; }
    // Opaque pixels of the sprite's current cell that the screen shows otherwise, and how many
    // were compared.
    static std::pair<int, int> cellDiff(const TaskChar& c) { return test::cellDiff(*c.getSpr(), screen()); }
    // Presses Enter (one frame down, one up) until no event runs; the pages it took.
    int readToTheEnd() {
        int n = 0;
        for (; n < 40 && Main::isEvent(); ++n) {
            for (int i = 0; i < 200 && !SceneEvent::taskMsg->isCursorShown() && Main::isEvent(); ++i)
                frames(1);
            frames(5);  // a reader's pause
            press(plat::key::ENTER);
            frames(2);
        }
        return n;
    }
    static std::string shownText() { return SceneEvent::sprMsg->getMsg(); }
};

TEST_F(FieldEndToEnd, ANewGameShowsTheWalkerInTheCottage) {
    play();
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
    play();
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
    EXPECT_EQ(talker->getPtn()->animSrcX, 216);  // the same keeper, in the same look
    auto [diff, m] = cellDiff(*talker);
    EXPECT_GT(m, 200);
    EXPECT_EQ(diff, 0);
    shot("field_cottage_events_after.png");
}

TEST_F(FieldEndToEnd, TheWorldWithItsBannerAndMusic) {
    for (std::string_view v : Main::SOUND_FILE)
        if (!v.empty()) snd.files.insert(Game::getParam("dirSound", "") + std::string(v) + ".mp3");
    Main::setFlgSound(true);
    play();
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
    play();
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
    play();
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

// Into the keeper and the chest from a new game: the window types the text, Enter pages and ends
// each event, and the player walks on at once.
TEST_F(FieldEndToEnd, TalkingToTheKeeperAndOpeningTheChest) {
    play();
    Map* map = SceneField::getMap();
    ASSERT_EQ(Main::nowMap, 5);
    TaskChar* talker = map->getChr(2, 20);
    ASSERT_TRUE(talker && ctrl());
    ASSERT_EQ(ctrl()->getMapX(), 17);
    ASSERT_EQ(ctrl()->getMapY(), 11);
    const uint32_t before = screen().getPixel(100, 2 * 160);

    walkIntoEvent(plat::key::LEFT);
    ASSERT_TRUE(Main::isEvent());
    EXPECT_EQ(ctrl()->getMapX(), 14);
    EXPECT_EQ(Main::eveChr, talker);
    EXPECT_EQ(Main::eveAite, ctrl());
    // Another start while this one runs is refused.
    EXPECT_FALSE(Main::checkAndStartEvent(map, 13, 11, ctrl(), 0));
    const Layer& win = *SceneEvent::sprWin;
    EXPECT_TRUE(win.isAlive());
    EXPECT_EQ(std::tuple(win.getX(), win.getY(), win.getWidth(), win.getHeight()),
              std::tuple(0, 160, 240, 80));
    const int typed = SceneEvent::sprMsg->getSuuMoji();
    frames(3);
    EXPECT_GT(SceneEvent::sprMsg->getSuuMoji(), typed);
    EXPECT_EQ(shownText().find("Welcome back!"), 0u);
    frames(60);
    // The skin's frame along the window's top edge.
    EXPECT_NE(screen().getPixel(100, 2 * 160), before);
    EXPECT_EQ(screen().getPixel(100, 2 * 160), screen().getPixel(380, 2 * 160));
    shot("event_keeper_greets.png");
    // The greeting, then the line naming the item.
    press(plat::key::ENTER);
    for (int i = 0; i < 100 && !SceneEvent::taskMsg->isCursorShown(); ++i) frames(1);
    EXPECT_EQ(shownText(), "You found Dew Drop!");
    frames(5);
    shot("event_keeper_gift.png");
    press(plat::key::ENTER);
    frames(2);  // the event scene leaves, then the field takes its turn back
    EXPECT_FALSE(Main::isEvent());
    EXPECT_FALSE(win.isAlive());
    EXPECT_EQ(Bamen::getNowScene(), SceneField::get());
    // The player walks at once.
    run.loop().key(plat::key::RIGHT, true);
    frames(1);
    run.loop().key(plat::key::RIGHT, false);
    EXPECT_EQ(ctrl()->getMapX(), 15);
    frames(10);
    shot("event_keeper_after.png");

    // The chest below: its line names item 2.
    walkIntoEvent(plat::key::DOWN);
    ASSERT_TRUE(Main::isEvent());
    EXPECT_EQ(Main::eveChr, map->getChr(2, 21));
    for (int i = 0; i < 100 && !SceneEvent::taskMsg->isCursorShown(); ++i) frames(1);
    EXPECT_EQ(shownText(), "You found Antidote!");
    shot("event_chest.png");
    EXPECT_EQ(readToTheEnd(), 1);
}

// The gift, the flag, the page it chooses, and the chest with its effect.
TEST_F(FieldEndToEnd, TheKeepersGiftAndTheChestChangeThePlay) {
    // Effect 4 loaded into the fake channel, sound on.
    const std::string path4 = Game::getParam("dirSound", "") + std::string(Main::SOUND_FILE[4]) + ".mp3";
    snd.files.insert(path4);
    Game::setSound(4, snd.load(path4));
    Game::loadedSound = true;
    Main::setFlgSound(true);
    auto effects4 = [this] {
        return std::count_if(snd.started.begin(), snd.started.end(), [](const auto& i) {
            return i->path.find(std::string(Main::SOUND_FILE[4])) != std::string::npos;
        });
    };
    play();
    Map* map = SceneField::getMap();
    walkIntoEvent(plat::key::LEFT);
    EXPECT_EQ(readToTheEnd(), 2);
    EXPECT_EQ(Main::getItem(1), 1);
    EXPECT_TRUE(Main::getFlg(100));
    EXPECT_EQ(map->getChr(2, 20)->getPtnNo(), 1);
    // Talking again: page 1's line.
    walkIntoEvent(plat::key::LEFT);
    frames(60);
    EXPECT_EQ(shownText(), "Brookvale lies south along the coast, down the garden path.");
    EXPECT_EQ(readToTheEnd(), 1);
    // The chest: effect 4 once, the item, and the floor where it stood in the next shot.
    run.loop().key(plat::key::RIGHT, true);
    frames(1);
    run.loop().key(plat::key::RIGHT, false);
    frames(10);
    ASSERT_EQ(effects4(), 0);
    walkIntoEvent(plat::key::DOWN);
    EXPECT_EQ(effects4(), 1);
    EXPECT_EQ(readToTheEnd(), 1);
    EXPECT_EQ(Main::getItem(2), 1);
    frames(2);
    TaskChar* chest = map->getChr(2, 21);
    EXPECT_TRUE(!chest || !chest->isAlive());
    shot("event_chest_taken.png");
}

}  // namespace
}  // namespace orv
