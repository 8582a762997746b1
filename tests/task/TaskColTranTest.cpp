// The colour fade frame by frame, and the fade-in that holds the scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "support/FrameDriver.h"
#include "task/TaskColTran.h"

namespace orv {
namespace {

struct Fade : ::testing::Test {
    test::FrameDriver fd;
    // Bound while the fixture is built, so fd must stay declared above it: members are constructed
    // in declaration order.
    TaskColTran& fade = *Main::taskColTran;
    const plat::gfx::ColorTransform& ct() { return fd.game().getColTran(); }
};

TEST_F(Fade, FromBlackReachesTheIdentityAtTheLastUpdate) {
    fd.game().blackColTran();
    fade.init(16, 1, 1, 1, 1, 0, 0, 0, 0);
    fade.start();
    // Each frame adds a sixteenth, so frame 4 shows 0.25 and frame 16 shows 1. The task is still
    // alive after that last update; it takes a seventeenth frame to end it.
    for (int k = 1; k <= 16; ++k) {
        fd.frame();
        EXPECT_DOUBLE_EQ(ct().mulR, k / 16.0) << k;
        EXPECT_DOUBLE_EQ(ct().mulB, k / 16.0) << k;
        EXPECT_DOUBLE_EQ(ct().mulA, 1) << k;
        EXPECT_TRUE(fade.isAlive());
    }
    fd.frame();
    EXPECT_FALSE(fade.isAlive());
    EXPECT_TRUE(ct().isIdentity());
}

TEST_F(Fade, OffsetsAreHandedOverAsWholeNumbers) {
    fd.game().setColTran(0, 0, 0, 1, 255, 0, 0, 0);
    fade.init(3, 1, 1, 1, 1, 0, 0, 0, 0);
    fade.start();
    std::vector<int> red;
    for (int k = 0; k < 3; ++k) {
        fd.frame();
        red.push_back(ct().ofsR);
    }
    // The red offset falls from 255 to 0 in three equal steps of 85.
    EXPECT_EQ(red, (std::vector<int>{170, 85, 0}));
}

TEST_F(Fade, NoFramesSetsTheTargetAtOnceAndStopsInTheFirstFrame) {
    for (int time : {0, -5}) {
        fd.game().setColTran(0.5, 0.5, 0.5, 1, 10, 0, 0, 0);
        // With zero or negative time, init itself writes the target, so the checks hold before
        // start and before any frame has run.
        fade.init(time, 0.25, 1, 1, 1, 0, 40, 0, 0);
        EXPECT_DOUBLE_EQ(ct().mulR, 0.25) << time;
        EXPECT_EQ(ct().ofsR, 0) << time;
        EXPECT_EQ(ct().ofsG, 40) << time;
        fade.start();
        fd.frame();
        EXPECT_FALSE(fade.isAlive()) << time;
        EXPECT_DOUBLE_EQ(ct().mulR, 0.25) << time;
    }
}

// Fades over no frames (script data may ask for them) leave the screen at their end and release
// their wait after one frame.
TEST_F(Fade, ModalFadesOverNoFramesEndAtOnce) {
    struct Case {
        void (*fade)(int, bool);
        int time;
        bool black;
    } cases[] = {{Main::fadein, 0, false}, {Main::fadein, -3, false}, {Main::fadeout, 0, true}};
    for (const Case& c : cases) {
        // A half-dark view differs from both possible ends, so a fade that left the screen
        // untouched would fail the comparison.
        fd.game().setColTran(0.5, 0.5, 0.5, 1, 0, 0, 0, 0);
        c.fade(c.time, true);
        EXPECT_TRUE(Bamen::isPause());
        // The end colour is already there while the pause still holds; the next frame only
        // releases the wait.
        EXPECT_EQ(ct(), c.black ? Game::coltranBlack : Game::coltranNormal);
        fd.frame();
        EXPECT_FALSE(Bamen::isPause()) << c.time;
        EXPECT_FALSE(fade.isAlive());
        EXPECT_EQ(ct(), c.black ? Game::coltranBlack : Game::coltranNormal);
    }
}

TEST_F(Fade, ANewTargetStartsFromTheHalfFadedView) {
    fd.game().blackColTran();
    fade.init(4, 1, 1, 1, 1, 0, 0, 0, 0);
    fade.start();
    fd.frame(2);
    // Two of four frames have brought the multipliers to 0.5. Calling init again on the running
    // task, without a second start, takes that as the new beginning: 0.25 after one frame, 0 after
    // two.
    fade.init(2, 0, 0, 0, 1, 0, 0, 0, 0);
    fd.frame();
    EXPECT_DOUBLE_EQ(ct().mulG, 0.25);
    fd.frame();
    EXPECT_DOUBLE_EQ(ct().mulG, 0);
}

TEST_F(Fade, ModalFadeInHoldsTheScenesUntilItEnds) {
    Main::fadein(10, true);
    EXPECT_TRUE(ct() == Game::coltranBlack);
    std::vector<bool> paused;
    // Ten frames of fading and one more in which the task ends, so only the last entry may be
    // unpaused.
    for (int i = 0; i < 11; ++i) {
        fd.frame();
        paused.push_back(Bamen::isPause());
    }
    EXPECT_TRUE(std::all_of(paused.begin(), paused.end() - 1, [](bool b) { return b; }));
    EXPECT_FALSE(paused.back());
    EXPECT_TRUE(ct().isIdentity());
    // Not modal: the pause is left alone.
    Main::fadein(2, false);
    EXPECT_FALSE(Bamen::isPause());
}

}  // namespace
}  // namespace orv
