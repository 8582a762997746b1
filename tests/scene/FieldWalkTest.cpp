// Walking the sample cottage through the real field and frame: held keys, the slow start, the view
// following the walker, a wall, and the screen showing the walker's cell where it stands.
#include <gtest/gtest.h>

#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "scene/SceneField.h"
#include "support/FieldPlay.h"
#include "support/TextSupport.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

using namespace test;

TEST(FieldWalk, HoldingLeftWalksTheCottageAndTheViewFollows) {
    FieldPlay play;
    play.newGame();
    play.placeAt(5, 17, 10);  // an open row from wall to wall
    play.start(30);
    TaskChar* c = SceneField::chrControl;
    Map& map = *SceneField::getMap();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->getMapX(), 17);
    ASSERT_EQ(c->getMapY(), 10);
    play.driver().key(KEY_LEFT, true);
    play.frame();
    EXPECT_EQ(c->getMapX(), 16);
    std::vector<int> ofs;
    for (int i = 0; i < 3; ++i) {
        play.frame();
        ofs.push_back(c->getOfsX());
    }
    EXPECT_EQ(ofs, (std::vector<int>{13, 10, 8}));
    play.frame();  // lands, and the next step starts at once
    EXPECT_EQ(c->getMapX(), 15);
    EXPECT_EQ(c->getScrSuu(), 2);
    play.frame();
    EXPECT_EQ(c->getOfsX(), 8);
    // Walk on to the wall: the view follows from column 11 on, the walker then keeps its place on
    // the screen, as map and walker land in the same frames.
    const LayerImg& s = *c->getSpr();
    int firstScroll = -1, viewX = map.getViewX(), screenX = 0;
    for (int i = 0; i < 80 && c->getSvDir() != -1; ++i) {
        play.frame();
        if (firstScroll < 0 && map.getViewX() != viewX) {
            firstScroll = c->getMapX();
            screenX = s.getX();
        } else if (firstScroll >= 0 && map.getViewX() != viewX) {
            EXPECT_EQ(s.getX(), screenX) << "frame " << i;
        }
        viewX = map.getViewX();
    }
    EXPECT_EQ(firstScroll, 11);
    EXPECT_FALSE(c->isMoving());
    EXPECT_EQ(c->getMapX(), 1);  // the wall refused the next step
    play.driver().key(KEY_LEFT, false);
    EXPECT_EQ(s.getX(), map.getScrPxFromMapPos(c->getMapX() * 16) - 4);
    EXPECT_TRUE(s.isChild());
    // Walking back right, the first step is a slow start again.
    play.driver().key(KEY_RIGHT, true);
    play.frame();
    EXPECT_EQ(c->getScrSuu(), 4);
    play.driver().key(KEY_RIGHT, false);
    play.frame(8);
    EXPECT_FALSE(writePng(play.screen(), "field_walk.png").empty());
}

}  // namespace
}  // namespace orv
