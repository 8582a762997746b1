// The drawn pad in the running app: fingers and the mouse on the buttons where the layout put
// them, soft keys shown and cleared, a desktop turn, and a picture of the whole stage.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "AppHost.h"
#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "Muki.h"
#include "pad/MvSoft.h"
#include "support/HostRun.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

std::array<bool, 7> held(std::initializer_list<int> ks) {
    std::array<bool, 7> a{};
    for (int k : ks) a[k] = true;
    return a;
}

class PadApp : public ::testing::Test {
protected:
    void SetUp() override {
        test::installText();
        run.to(70);
        ASSERT_NE(Main::game, nullptr);
        // Holds the title back, so that its layout steps leave the stage to the test.
        idle.start();
    }
    test::HostRun run;
    Bamen idle;
};

TEST_F(PadApp, TallStageLayoutIsDrawnWithThePad) {
    run.loop().stage().setSize(540, 1200);
    EXPECT_EQ(Game::changeMuki(&run.host(), 6), 1);
    Game& g = *Main::game;
    EXPECT_DOUBLE_EQ(g.x, 0);
    EXPECT_DOUBLE_EQ(g.y, 120);
    EXPECT_DOUBLE_EQ(g.scaleX, 1.125);
    Game::setSoftKey1("MENU");
    Game::setSoftKey2("A LABEL MUCH TOO LONG");
    run.finger(0, 3, 2);  // Right held: its pressed overlay shows
    run.to(run.frameNo() + 1);
    plat::Bitmap shot = run.loop().renderStage();
    EXPECT_FALSE(test::writePng(shot, "pad-540x1200-pattern6.png").empty());
    // The pad is drawn below the view, and nothing is drawn above the used area.
    EXPECT_EQ(shot.getPixel(270, 60), 0xFF000000u);
    double x, y;
    run.padCentre(0, x, y);
    EXPECT_GT(y, 660);
    EXPECT_NE(shot.getPixel(static_cast<int>(x), static_cast<int>(y)), 0xFF000000u);
}

TEST_F(PadApp, FingersAndTheMouseOnEveryButton) {
    Game::setSoftKey1("OK");
    Game::setSoftKey2("BACK");
    for (int k = 0; k < 7; ++k) {
        run.finger(0, 9000000000LL + k, k);
        EXPECT_EQ(run.keysAfterFrame(), held({k})) << k;
        run.finger(2, 9000000000LL + k, k);
        EXPECT_EQ(run.keysAfterFrame(), held({})) << k;
    }
    double x, y;
    run.padCentre(0, x, y);
    run.loop().touch(0, plat::HeadlessLoop::MOUSE_FINGER, x, y);
    run.finger(0, 42, 1);
    EXPECT_EQ(run.keysAfterFrame(), held({0, 1}));
    run.loop().touch(2, plat::HeadlessLoop::MOUSE_FINGER, x, y);
    EXPECT_EQ(run.keysAfterFrame(), held({1}));
    run.finger(2, 42, 1);
}

TEST_F(PadApp, HiddenSoftKeysTakeNoTouchesAndClearingLetsGoOfAFinger) {
    run.finger(0, 5, 5);
    EXPECT_EQ(run.keysAfterFrame(), held({}));  // hidden: the finger lands on nothing of the pad
    run.finger(2, 5, 5);
    Game::setSoftKey1("OK");
    run.finger(0, 6, 5);
    EXPECT_EQ(run.keysAfterFrame(), held({5}));
    Game::clearSoftKey();
    EXPECT_FALSE(Game::softs[0]->visible);
    EXPECT_EQ(run.keysAfterFrame(), held({}));  // the finger still rests there
    run.loop().touch(2, 6, 1, 1);
    EXPECT_EQ(run.keysAfterFrame(), held({}));
}

TEST_F(PadApp, TouchesFromOutsideTheWindowFollowTheRouting) {
    double x, y;
    run.padCentre(1, x, y);
    run.loop().touch(0, 8, -40, -40);  // outside: no button
    EXPECT_EQ(run.keysAfterFrame(), held({}));
    run.loop().touch(1, 8, x, y);  // slid onto Up: a direction follows the finger
    EXPECT_EQ(run.keysAfterFrame(), held({1}));
    run.loop().touch(1, 8, 100000, 100000);
    EXPECT_EQ(run.keysAfterFrame(), held({}));
    run.loop().touch(2, 8, 100000, 100000);
    EXPECT_EQ(run.keysAfterFrame(), held({}));
}

TEST_F(PadApp, DesktopTurnResizesTheStageAndLaysOutOnceTurned) {
    plat::Stage& st = run.loop().stage();
    Bamen::setPause(true);
    EXPECT_EQ(run.host().setMuki(2), 2);
    EXPECT_EQ(st.stageWidth(), 720);
    EXPECT_EQ(st.stageHeight(), 480);
    run.to(run.frameNo() + 1);
    // 720 x 480: scale 0.9, the view centred between the two bands.
    Game& g = *Main::game;
    EXPECT_DOUBLE_EQ(g.scaleX, 0.9);
    EXPECT_DOUBLE_EQ(g.x, (720 - 432) / 2.0);
    EXPECT_DOUBLE_EQ(g.y, 24);
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_EQ(run.host().getMuki()->getSvMuki(), plat::Stage::Orientation::ROTATED_RIGHT);
    Game::setSoftKey1("MENU");
    EXPECT_FALSE(test::writePng(run.loop().renderStage(), "pad-720x480-pattern2.png").empty());
    // The pad works where it now is.
    run.finger(0, 1, 3);
    EXPECT_EQ(run.keysAfterFrame(), held({3}));
    run.finger(2, 1, 3);
    // And back upright.
    EXPECT_EQ(run.host().setMuki(6), 2);
    run.to(run.frameNo() + 1);
    EXPECT_EQ(st.stageWidth(), 480);
    EXPECT_DOUBLE_EQ(g.scaleX, 0.9);
    EXPECT_DOUBLE_EQ(g.y, 0);
}

TEST_F(PadApp, UnsupportedOrientationAnswersZeroAndStaysUpright) {
    run.loop().stage().setSupportedOrientations({plat::Stage::Orientation::DEFAULT});
    EXPECT_EQ(Game::changeMuki(&run.host(), 3), 0);
    EXPECT_EQ(run.loop().stage().stageWidth(), 480);
    EXPECT_DOUBLE_EQ(Main::game->y, 0);
}

TEST(PadAppStart, NoOrientationServiceBeforeTheStartFrame) {
    test::HostRun run;
    run.to(5);
    EXPECT_EQ(run.host().setMuki(2), 0);
    EXPECT_EQ(Game::changeMuki(nullptr, 2), 0);
}

}  // namespace
}  // namespace orv
