// Touches reach the game view through the real stage: primary point only, moves followed, the pad
// never starting a touch of the view.
#include <gtest/gtest.h>

#include "Game.h"
#include "Main.h"
#include "support/HostRun.h"

namespace orv {
namespace {

class ViewTouch : public ::testing::Test {
protected:
    void SetUp() override {
        run.to(70);
        ASSERT_NE(Main::game, nullptr);
    }
    // Stage position of a point of the view, in view pixels.
    void stageAt(double vx, double vy, double& sx, double& sy) {
        Main::game->globalMatrix().apply(vx, vy, sx, sy);
    }
    void touch(int phase, int64_t raw, double vx, double vy) {
        double sx, sy;
        stageAt(vx, vy, sx, sy);
        run.loop().touch(phase, raw, sx, sy);
    }
    test::HostRun run;
};

TEST_F(ViewTouch, TapAndMoveAreReportedInLogicalPixels) {
    touch(0, 77, 100, 100);
    touch(1, 77, 300, 100);
    EXPECT_TRUE(Main::game->isTouch());
    EXPECT_DOUBLE_EQ(Main::game->getTouchX(), 150);
    EXPECT_TRUE(Main::game->isNextKeyOrTouch());
    touch(2, 77, 300, 100);
    EXPECT_FALSE(Main::game->isTouch());
    EXPECT_TRUE(Main::game->isTouchSelected());
    EXPECT_DOUBLE_EQ(Main::game->getTouchSelectedX(), 150);
    EXPECT_DOUBLE_EQ(Main::game->getTouchSelectedY(), 50);
}

TEST_F(ViewTouch, SecondFingerAndPadTouchesAreNotTouchesOfTheView) {
    double px, py;
    run.padCentre(3, px, py);
    run.loop().touch(0, 5, px, py);  // the first finger holds the pad
    touch(0, 6, 200, 200);           // a second finger on the view
    EXPECT_FALSE(Main::game->isTouch());
    touch(2, 6, 200, 200);
    touch(1, 5, 240, 240);  // the pad finger slides onto the view and lifts there
    touch(2, 5, 240, 240);
    EXPECT_FALSE(Main::game->isTouchSelected());
}

TEST_F(ViewTouch, TheMouseWorksTheViewWhileAKeyIsHeld) {
    run.loop().key(plat::key::RIGHT, true);
    run.to(run.frameNo() + 1);
    ASSERT_TRUE(Game::aryKey[2]);
    double sx, sy;
    stageAt(100, 100, sx, sy);
    run.loop().touch(0, plat::HeadlessLoop::MOUSE_FINGER, sx, sy);
    EXPECT_TRUE(Main::game->isTouch());
    run.loop().touch(2, plat::HeadlessLoop::MOUSE_FINGER, sx, sy);
    EXPECT_TRUE(Main::game->isTouchSelected());
    EXPECT_DOUBLE_EQ(Main::game->getTouchSelectedX(), 50);
    // The key stays held through the click, and lets go on its own release.
    run.to(run.frameNo() + 1);
    EXPECT_TRUE(Game::aryKey[2]);
    run.loop().key(plat::key::RIGHT, false);
    run.to(run.frameNo() + 1);
    EXPECT_FALSE(Game::aryKey[2]);
}

}  // namespace
}  // namespace orv
