// The map characters' picture (placement, cell, animation, priority), the scroll task and the
// touch marker, through the real frame on a small map.
#include <gtest/gtest.h>

#include <memory>

#include "Bamen.h"
#include "Event.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "scene/SceneField.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "task/TaskChar.h"
#include "task/TaskScroll.h"
#include "task/TaskTouch.h"

namespace orv {
namespace {

class FieldTasksTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::loadPlayState();
        enter(30, 30, false);
        SceneField::map = map.get();
    }
    void TearDown() override {
        TaskTouch::dropSpr();
        map.reset();
        Main::clearData();
    }
    void enter(int w, int h, bool loop) {
        if (!map) map = std::make_unique<Map>(240, 240, 256, 256, 96);
        map->initOld(Map::Rows(h, std::vector<int>(w, 1)), Map::Rows(h, std::vector<int>(w, 255)), nullptr,
                     nullptr, nullptr, Main::masinf[0], Main::masinf[1], loop);
        map->setVisible(true);
    }
    // A character of a 24 x 32 sheet at (x, y), stepping in place when asked.
    TaskChar* place(int sou, int no, int x, int y, bool ashibumi = false, int spdAnim = 0) {
        map->setEve(sou, no, x, y);
        map->setEvePtn(sou, no, 0, false, 6, 0, 0, 24, 32, 2, ashibumi, 0, spdAnim, 0, 2, 0, nullptr);
        map->updateAllEvent();
        return map->getChr(sou, no);
    }
    test::FrameDriver fd;
    std::unique_ptr<Map> map;
};

TEST_F(FieldTasksTest, APictureStandsCentredOnTheBottomOfItsTile) {
    map->setPosCenterMas(7, 7);  // view origin at tile (0, 0)
    TaskChar* c = place(2, 1, 5, 6);
    fd.frame();
    LayerImg* s = c->getSpr();
    ASSERT_TRUE(s->isChild());
    EXPECT_EQ(s->getX(), 5 * 16 - 4);
    EXPECT_EQ(s->getY(), 6 * 16 - 16);
    EXPECT_EQ(s->getPrio(), 30 * 2 + 6);
    // Facing down, pattern 0: column 1 of row 2.
    EXPECT_EQ(s->getPosSrcX(), 24);
    EXPECT_EQ(s->getPosSrcY(), 64);
    c->setMuki(1);
    EXPECT_EQ(s->getPosSrcY(), 32);
    // A flying ship is drawn above every walker whatever their rows.
    TaskChar* bird = place(3, Main::BASE_NO_SHIP + 3, 5, 1);
    fd.frame();
    EXPECT_GT(bird->getSpr()->getPrio(), s->getPrio());
    // Out of the view: off the layer, and back when in view again.
    c->setPos(25, 25);
    fd.frame();
    EXPECT_FALSE(s->isChild());
    c->setPos(2, 2);
    fd.frame();
    EXPECT_TRUE(s->isChild());
    // Flag 998: a page set-up leaves it without a picture.
    Main::setFlg(998, true);
    c->initNowPtn();
    EXPECT_FALSE(s->isChild());
}

TEST_F(FieldTasksTest, SteppingInPlaceHoldsEachPatternItsSpeedPlusOne) {
    TaskChar* c = place(2, 1, 3, 3, true, 2);
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        fd.frame();
        seen.push_back(c->getPtnAnim());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    // A facing change keeps the pattern and moves to that facing's row.
    c->setMuki(3);
    EXPECT_EQ(c->getPtnAnim(), 3);
    EXPECT_EQ(c->getSpr()->getPosSrcX(), 0);
    EXPECT_EQ(c->getSpr()->getPosSrcY(), 96);
    TaskChar* still = place(2, 2, 4, 4, false, 0);
    fd.frame(4);
    EXPECT_EQ(still->getPtnAnim(), 0);
}

TEST_F(FieldTasksTest, AShipWritesItsPlace) {
    TaskChar* ship = place(2, Main::BASE_NO_SHIP + 1, 3, 3);
    EXPECT_TRUE(ship->isShip());
    EXPECT_FALSE(ship->isBird());
    ship->setPos(8, 9);
    EXPECT_EQ(Main::shipXs[1], 8);
    EXPECT_EQ(Main::shipYs[1], 9);
    TaskChar* walker = place(2, 5, 1, 1);
    EXPECT_FALSE(walker->isShip());
    walker->setPos(4, 4);
    EXPECT_EQ(Main::shipXs[5], 0);
    EXPECT_TRUE(place(3, Main::BASE_NO_SHIP + 3, 2, 2)->isBird());
}

TEST_F(FieldTasksTest, TheScrollTaskCountsTiles) {
    TaskScroll scr;
    struct Case {
        bool loop;
        int centre, dir, spd, tiles, frames, viewX;
    };
    // 30 x 30: view x runs 0-240. From the left edge 3 tiles right take 12 frames; against the
    // edge each refused step still counts, one a frame; a looping map wraps the view.
    for (const Case& c :
         {Case{false, 7, 1, 4, 3, 12, 48}, Case{false, 7, 3, 4, 3, 3, 0}, Case{true, 7, 3, 2, 2, 4, 480 - 32},
          Case{false, 7, 1, 0, 1, 1, 16}, Case{false, 7, 1, 4, 0, 1, 0}, Case{false, 7, 1, 4, -2, 1, 0}}) {
        enter(30, 30, c.loop);
        map->setPosCenterMas(c.centre, 7);
        const int x0 = map->getViewX();
        Bamen::setPause(true);
        scr.startMas(map.get(), c.dir, c.spd, c.tiles);
        scr.startWait();
        int frames = 0;
        while (scr.isAlive() && frames < 100) {
            fd.frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.dir << " " << c.spd << " " << c.tiles;
        EXPECT_EQ(map->getViewX() - x0, c.viewX) << c.dir << " " << c.spd << " " << c.tiles;
        EXPECT_FALSE(Bamen::isPause()) << "the modal wait ends";
    }
}

TEST_F(FieldTasksTest, TheTouchMarkerEndsItsAnimations) {
    map->setPosCenterMas(7, 7);
    map->completeKeiro();  // no route yet: nothing
    map->startKeiro(3, 4);
    TaskTouch* t = map->getTaskKeiro();
    t->stop();
    t->startComp();  // not running: nothing
    EXPECT_FALSE(TaskTouch::getSpr()->isChild());
    EXPECT_EQ(t->getAnim(), TaskTouch::Anim::Keiro);
    struct Case {
        void (TaskTouch::*end)();
        int frames;
        int img;
    };
    for (const Case& c : {Case{&TaskTouch::startComp, 14, TaskTouch::NO_IMG_OK},
                          Case{&TaskTouch::startCancel, 11, TaskTouch::NO_IMG_OK},
                          Case{&TaskTouch::startNG, 19, TaskTouch::NO_IMG_NG}}) {
        t->start();
        t->startKeiro();
        fd.frame(5);
        EXPECT_EQ(t->getAngle(), 30);
        const LayerImg* s = TaskTouch::getSpr();
        EXPECT_EQ(s->getX(), 3 * 16 - 12 + 8);
        EXPECT_EQ(s->getY(), 4 * 16 - 12 + 8);
        (t->*c.end)();
        int frames = 0;
        int alpha = 0;
        while (t->isAlive() && frames < 100) {
            alpha = t->getAlpha();
            fd.frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(s->getImgSrc(), Main::getBitmapData(c.img));
        EXPECT_FALSE(s->isChild());
        if (c.end == &TaskTouch::startComp) {
            EXPECT_EQ(alpha, -217);
        }
    }
    // A new route while the done animation plays: the marker jumps and spins.
    t->start();
    t->startKeiro();
    t->startComp();
    fd.frame(3);
    map->startKeiro(6, 6);
    fd.frame();
    EXPECT_TRUE(t->isAlive());
    EXPECT_EQ(t->getZoom(), 100);
    EXPECT_EQ(TaskTouch::getSpr()->getX(), 6 * 16 - 4);
    map->hideKeiro();
    EXPECT_FALSE(t->isAlive());
}

}  // namespace
}  // namespace orv
