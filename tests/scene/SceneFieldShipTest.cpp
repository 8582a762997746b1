// Ships and control on the sample world: boarding, a map change aboard, getting off a boat and a
// flying ship, landing from the menu, control changes and the walker's look.
#include <gtest/gtest.h>

#include "Bamen.h"
#include "Event.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenuText.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMainMenu.h"
#include "support/FieldPlay.h"
#include "support/MenuOnScreen.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using namespace test;

constexpr int BOAT = 0, BIRD = 3;

struct SceneFieldShipTest : ::testing::Test {
    FieldPlay play;
    void SetUp() override {
        play.newGame();
        play.placeAt(0, 29, 28);
        play.start();
    }
    static TaskChar* ctrl() { return SceneField::chrControl; }
    static Map& map() { return *SceneField::getMap(); }
    static TaskChar* walker() { return map().getChr(2, Main::kindControl); }
    static TaskChar* ship(int i) {
        return map().getChr(Main::INF_SHIP[i].type == 0 ? 2 : 3, Main::BASE_NO_SHIP + i);
    }
    // Ship i put on the world at (x, y) and the world entered again at the party's place.
    static TaskChar* placeShip(int i, int x, int y) {
        Main::setShip(i, 0, x, y);
        Main::nowPosX = ctrl()->getMapX();
        Main::nowPosY = ctrl()->getMapY();
        SceneField::changeMap(0);
        return ship(i);
    }
};

TEST_F(SceneFieldShipTest, ABoatCarriesThePartyAcrossAMapChange) {
    TaskChar* boat = placeShip(BOAT, 27, 29);
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->getMuki(), 2);
    EXPECT_TRUE(boat->isAlive());
    ASSERT_NE(boat->getPtn(), nullptr);
    EXPECT_EQ(boat->getPtn()->animSrcImg, 6);
    SceneField::shipOn(boat);
    EXPECT_EQ(ctrl(), boat);
    EXPECT_EQ(SceneField::getNowNoShip(), BOAT);
    EXPECT_FALSE(walker()->isAlive());
    EXPECT_FALSE(walker()->getSpr()->isChild());
    EXPECT_FALSE(Main::isSvQuick());
    // Control changes are ignored aboard.
    SceneField::changeControl(3);
    EXPECT_EQ(Main::kindControl, 0);
    EXPECT_EQ(ctrl(), boat);

    // The map change takes the boat along: placed again there, the party aboard, the walker hidden.
    SceneField::changeMap(5);
    EXPECT_EQ(Main::shipMaps[BOAT], 5);
    EXPECT_EQ(SceneField::getNowNoShip(), BOAT);
    EXPECT_EQ(ctrl(), ship(BOAT));
    EXPECT_EQ(ctrl()->getMapX(), 27);
    EXPECT_FALSE(walker()->isAlive());
    SceneField::changeMap(0);
    EXPECT_EQ(Main::shipMaps[BOAT], 0);
    boat = ctrl();

    // Off a boat: one tile ahead, facing the boat's way.
    boat->setMuki(3);
    SceneField::shipOff(boat);
    EXPECT_EQ(ctrl(), walker());
    EXPECT_EQ(ctrl()->getMapX(), 26);
    EXPECT_EQ(ctrl()->getMapY(), 29);
    EXPECT_EQ(ctrl()->getMuki(), 3);
    EXPECT_TRUE(ctrl()->isAlive());
    EXPECT_EQ(SceneField::getNowNoShip(), -1);
    EXPECT_TRUE(boat->isAlive());  // the boat stays where it lies
    EXPECT_NE(Main::getLogs().find("shipOff27-29-47-3"), std::string::npos);
}

TEST_F(SceneFieldShipTest, OffAFlyingShipOnItsOwnTileAndLandingFromTheMenu) {
    TaskChar* bird = placeShip(BIRD, 30, 28);
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->getSou(), 3);
    SceneField::shipOn(bird);
    Main::mukiControl = 0;  // a pending facing does not win over the ship's
    SceneField::shipOff(bird);
    EXPECT_EQ(ctrl()->getMapX(), 30);
    EXPECT_EQ(ctrl()->getMapY(), 28);
    EXPECT_EQ(ctrl()->getMuki(), 2);

    // Boarding by a character that is not a ship: the ship on the party's tile.
    SceneField::shipOn(ctrl());
    EXPECT_EQ(ctrl(), bird);
    EXPECT_FALSE(walker()->isAlive());
    // Aboard, the menu offers getting off in a tenth row of 18 pixels, and saving is not offered.
    play.tap(KEY_SOFT1);
    SceneMainMenu* menu = SceneField::getMenu();
    for (int i = 0; i < 120 && (Bamen::getNowScene() != menu || menu->getPhase() != 10); ++i) play.frame();
    ASSERT_EQ(Bamen::getNowScene(), menu);
    ASSERT_EQ(menu->getMenuMain()->getSuuItem(), 10);
    EXPECT_EQ(menu->getSprMenu()->getMoji(9), Game::getString("rdoff"));
    EXPECT_EQ(menu->getSprMenu()->getHCur(), 18);
    EXPECT_EQ(menu->getRowCol(SceneMainMenu::E_SAVE), JGraphics::AQUA);
    play.frame();
    const LayerMenu& rows = *menu->getSprMenu();
    EXPECT_GT(pixelsInCell(rows, SceneMainMenu::E_SAVE, play.screen(), JGraphics::AQUA), 0);
    EXPECT_EQ(pixelsInCell(rows, SceneMainMenu::E_SAVE, play.screen(), JGraphics::WHITE), 0);
    EXPECT_GT(pixelsInCell(rows, SceneMainMenu::E_QUIT, play.screen(), JGraphics::WHITE), 0);
    EXPECT_EQ(pixelsInCell(rows, SceneMainMenu::E_QUIT, play.screen(), JGraphics::AQUA), 0);
    // Save does nothing aboard: the entry list takes input again.
    for (int i = 0; i < 2; ++i) play.tap(KEY_UP);
    play.tap(KEY_ENTER);
    EXPECT_EQ(menu->getPhase(), 10);
    EXPECT_EQ(menu->getMenuMain()->getResult(), -1);
    // Getting off: the landing check accepts the tile, and the landing event hands control back
    // to the walker.
    play.tap(KEY_DOWN);
    play.tap(KEY_ENTER);
    for (int i = 0; i < 400 && (FieldPlay::phase() != 105 || ctrl() != walker() || Main::isEvent()); ++i)
        play.frame();
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_EQ(ctrl(), walker());
    EXPECT_TRUE(walker()->isAlive());
    EXPECT_FALSE(Main::isEvent());
}

TEST_F(SceneFieldShipTest, ShipsOfOtherMapsStayAwayAndAPlacedShipReplacesItsEvent) {
    Main::setShip(1, 5, 3, 3);
    Main::setShips(0, &map());
    EXPECT_EQ(ship(1), nullptr);
    const int before = map().getSuuChr();
    Main::setShip(BOAT, 0, 27, 29);
    Main::setShip1(BOAT, 0, &map());
    TaskChar* first = ship(BOAT);
    Main::setShip1(BOAT, 0, &map());
    map().updateAllEvent();
    EXPECT_EQ(map().getSuuChr(), before + 2);  // two pool characters
    EXPECT_NE(ship(BOAT), first);
    EXPECT_FALSE(first->isAlive());
    EXPECT_TRUE(ship(BOAT)->isAlive());
    Main::delShip1(BOAT, 5, &map());  // it lies on map 0: untouched
    EXPECT_NE(ship(BOAT), nullptr);
    Main::delShip1(BOAT, 0, &map());
    EXPECT_EQ(ship(BOAT), nullptr);
}

TEST_F(SceneFieldShipTest, AControlChangeByCommandRebuildsTheWalker) {
    Main::playerChr = 13;  // sheet 8, cell 5: x 72, y 128
    TaskChar* old = ctrl();
    SceneField::changeControl(0, true);
    TaskChar* w = ctrl();
    EXPECT_NE(w, old);
    EXPECT_EQ(w->getMapX(), 29);
    EXPECT_EQ(w->getSpr()->getImgSrc(), Main::getBitmapData(8));
    EXPECT_EQ(w->getPtn()->animSrcX, 72);
    EXPECT_EQ(w->getPtn()->animSrcY, 128);
    // Another kind without a page of its own walks with the player's picture.
    SceneField::changeControl(4);
    EXPECT_EQ(Main::kindControl, 4);
    EXPECT_EQ(ctrl()->getNo(), 4);
    EXPECT_EQ(ctrl()->getPtn()->animSrcX, 72);
    EXPECT_EQ(ctrl()->getMapX(), 29);
    EXPECT_TRUE(w->isAlive());  // the walker before stays as an ordinary character
}

}  // namespace
}  // namespace orv
