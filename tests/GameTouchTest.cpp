// Touch on the game view: taps, halves, the routing of pointer events and the touch repeat.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "Main.h"
#include "Task.h"
#include "co/Thread.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

TEST(Touch, TapReportsItsReleasePointInLogicalPixels) {
    test::FrameDriver fd;
    Game& g = fd.game();
    g.onTouchDown(true, 290, 90);
    EXPECT_TRUE(g.isTouch());
    EXPECT_FALSE(g.isTouchSelected());
    g.onTouchMove(true, 296, 96);
    EXPECT_DOUBLE_EQ(g.getTouchX(), 148);
    EXPECT_DOUBLE_EQ(g.getTouchY(), 48);
    g.onTouchUp(true, 300, 100);
    fd.frame();
    EXPECT_FALSE(g.isTouch());
    EXPECT_TRUE(g.isTouchSelected());
    EXPECT_DOUBLE_EQ(g.getTouchSelectedX(), 150);
    EXPECT_DOUBLE_EQ(g.getTouchSelectedY(), 50);
    EXPECT_DOUBLE_EQ(g.getTouchX(), 150);

    // The tap stays pending until the next touch down or initTouch.
    fd.frame(3);
    EXPECT_TRUE(g.isTouchSelected());
    g.onTouchDown(true, 10, 10);
    EXPECT_FALSE(g.isTouchSelected());
    g.onTouchUp(true, 10, 10);
    EXPECT_TRUE(g.isTouchSelected());
    g.initTouch();
    EXPECT_FALSE(g.isTouchSelected());
    EXPECT_DOUBLE_EQ(g.getTouchSelectedX(), 5);  // positions stay
}

TEST(Touch, HalvesSplitAtTheCentreLine) {
    test::FrameDriver fd;
    Game& g = fd.game();
    struct Row {
        double x;  // view pixels
        bool prev, next;
    };
    for (Row r : {Row{0, true, false}, Row{238, true, false}, Row{239.9, true, false}, Row{240, false, false},
                  Row{240.1, false, true}, Row{242, false, true}, Row{479, false, true}}) {
        g.onTouchDown(true, r.x, 50);
        EXPECT_EQ(g.isPrevKeyOrTouch(), r.prev) << r.x;
        EXPECT_EQ(g.isNextKeyOrTouch(), r.next) << r.x;
        g.onTouchMove(true, 480 - r.x, 50);  // the halves follow the pointer
        EXPECT_EQ(g.isPrevKeyOrTouch(), r.next) << r.x;
        EXPECT_EQ(g.isNextKeyOrTouch(), r.prev) << r.x;
        g.onTouchUp(true, 480 - r.x, 50);
        EXPECT_FALSE(g.isPrevKeyOrTouch());
        EXPECT_FALSE(g.isNextKeyOrTouch());
    }
}

TEST(Touch, KeysCountAsHalvesToo) {
    test::FrameDriver fd;
    Game& g = fd.game();
    struct Row {
        int key;
        bool prev, next;
    };
    for (Row r : {Row{1, true, false}, Row{4, true, false}, Row{3, false, true}, Row{2, false, true},
                  Row{0, false, false}, Row{5, false, false}}) {
        fd.key(r.key, true);
        fd.frame();
        EXPECT_EQ(g.isPrevKeyOrTouch(), r.prev) << r.key;
        EXPECT_EQ(g.isNextKeyOrTouch(), r.next) << r.key;
        EXPECT_EQ(g.isPrevKeyOrTouchThread(), r.prev) << r.key;
        EXPECT_EQ(g.isNextKeyOrTouchThread(), r.next) << r.key;
        fd.key(r.key, false);
    }
}

TEST(Touch, ReleasedHalfIsKeptForAWakingThread) {
    test::FrameDriver fd;
    Game& g = fd.game();
    g.clearTouchThread();
    g.onTouchDown(true, 400, 100);
    g.onTouchUp(true, 400, 100);
    fd.frame();
    EXPECT_FALSE(g.isNextKeyOrTouch());
    EXPECT_TRUE(g.isNextKeyOrTouchThread());
    EXPECT_FALSE(g.isPrevKeyOrTouchThread());
    g.clearTouchThread();
    EXPECT_FALSE(g.isNextKeyOrTouchThread());

    // The next release, wherever it is aimed, replaces the kept halves.
    g.onTouchDown(true, 100, 100);
    g.onTouchUp(true, 100, 100);
    EXPECT_TRUE(g.isPrevKeyOrTouchThread());
    g.onTouchUp(false, 0, 0);
    EXPECT_FALSE(g.isPrevKeyOrTouchThread());
}

TEST(Touch, OnlyEventsAimedAtTheViewCount) {
    test::FrameDriver fd;
    Game& g = fd.game();
    g.onTouchDown(true, 60, 60);
    g.onTouchUp(true, 60, 60);
    g.initTouch();

    // A finger that went down on a pad button and slides onto the screen: the view sees moves and a
    // release aimed at it, but never a down.
    g.onTouchMove(true, 300, 300);
    g.onTouchUp(true, 310, 310);
    EXPECT_FALSE(g.isTouch());
    EXPECT_FALSE(g.isTouchSelected());
    EXPECT_DOUBLE_EQ(g.getTouchX(), 30);
    EXPECT_FALSE(g.isNextKeyOrTouchThread());

    // A press on a child that takes pointer input itself (the open input box) is not a touch.
    g.onTouchDown(false, 300, 300);
    EXPECT_FALSE(g.isTouch());

    // A touch of the view released over such a child: the halves are let go, the touch is not.
    g.onTouchDown(true, 400, 20);
    g.onTouchMove(false, 10, 10);
    EXPECT_DOUBLE_EQ(g.getTouchX(), 200);
    g.onTouchUp(false, 10, 10);
    EXPECT_FALSE(g.isNextKeyOrTouch());
    EXPECT_TRUE(g.isNextKeyOrTouchThread());
    EXPECT_TRUE(g.isTouch());
    EXPECT_FALSE(g.isTouchSelected());
}

TEST(Touch, SlidingOffTheViewTapsWhereItLeft) {
    test::FrameDriver fd;
    Game& g = fd.game();
    g.onTouchDown(true, 100, 100);
    g.onTouchMove(true, 4, 200);
    g.onTouchUp(true, -1, 200);  // pointer out, just past the edge
    EXPECT_FALSE(g.isTouch());
    EXPECT_TRUE(g.isTouchSelected());
    EXPECT_DOUBLE_EQ(g.getTouchSelectedX(), -0.5);
    EXPECT_DOUBLE_EQ(g.getTouchSelectedY(), 100);
    EXPECT_TRUE(g.isPrevKeyOrTouchThread());
}

TEST(Touch, RepeatSeenByTasksAndByThreads) {
    test::FrameDriver fd;
    Game& g = fd.game();
    struct TaskProbe : Task {
        ORV_CLASS(TaskProbe)
        Game* g = nullptr;
        std::string seen;
        void update() override { seen += g->isTouchRepeat() ? 'x' : '.'; }
    } task;
    task.g = &g;
    task.start();
    struct ThreadProbe : plat::co::Thread {
        Game* g = nullptr;
        std::string seen;
        void run() override { step(); }
        void step() {
            seen += g->isTouchRepeat() ? 'x' : '.';
            NEXT(step);
        }
    };
    auto thread = std::make_shared<ThreadProbe>();
    thread->g = &g;
    thread->start();

    g.onTouchDown(true, 200, 200);  // between frames, before frame 1
    fd.frame(10);
    g.onTouchUp(true, 200, 200);
    fd.frame(2);
    EXPECT_EQ(task.seen, "x...xxxxxx..");
    EXPECT_EQ(thread->seen, "xx...xxxxx..");
    EXPECT_EQ(Game::cntTouchRepeat, 0);
}

TEST(Touch, SwitchedOffTouchAnswersNoTouchQueries) {
    test::FrameDriver fd;
    Game& g = fd.game();
    Main::useTouch = false;
    g.onTouchDown(true, 100, 100);
    fd.frame();
    EXPECT_FALSE(g.isTouch());
    EXPECT_FALSE(g.isTouchRepeat());
    EXPECT_TRUE(g.isPrevKeyOrTouch());
    g.onTouchUp(true, 120, 100);
    EXPECT_FALSE(g.isTouchSelected());
    EXPECT_DOUBLE_EQ(g.getTouchSelectedX(), 60);
    Main::useTouch = true;
    EXPECT_TRUE(g.isTouchSelected());
}

}  // namespace
}  // namespace orv
