// The orientation service on a stage that turns itself, one that turns without resizing, and one
// that never turns: results, the settle and time-out watchers, the fall-back, and the banner place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Muki.h"
#include "Stage.h"

namespace orv {
namespace {

using O = plat::Stage::Orientation;

struct Layouts : IMuki {
    struct Call {
        int ptn, w, h;
        int64_t frame;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    // Layouts of a stage the player resized, which answer nothing.
    std::vector<Call> refits;
    int64_t* frame = nullptr;
    int vx = 0, vy = 0, vw = 480, vh = 480;
    void kaiten(int ptn, int w, int h) override { calls.push_back(Call{ptn, w, h, *frame}); }
    void refit(int ptn, int w, int h) override { refits.push_back(Call{ptn, w, h, *frame}); }
    int getX() override { return vx; }
    int getY() override { return vy; }
    int getWidth() override { return vw; }
    int getHeight() override { return vh; }
};

class MukiRun : public ::testing::Test {
protected:
    void SetUp() override { cb.frame = &frameNo; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frameNo;
            stage.dispatchFrame();
        }
    }
    plat::Stage stage{480, 720};
    Layouts cb;
    int64_t frameNo = 0;
    int afterLayouts = 0;
    Muki muki{&stage, &cb, [this] { ++afterLayouts; }};
};

TEST_F(MukiRun, UprightPatternWhileUprightIsLaidOutAtOnce) {
    muki.init();
    EXPECT_EQ(stage.scaleMode, plat::Stage::ScaleMode::NO_SCALE);
    EXPECT_EQ(muki.setMuki(6), 1);
    EXPECT_EQ(cb.calls, (std::vector<Layouts::Call>{{6, 480, 720, 0}}));
    EXPECT_EQ(afterLayouts, 1);
    // Values outside 0-9 ask for the upright orientation too.
    for (int ptn : {-1, 10, 99}) EXPECT_EQ(muki.setMuki(ptn), 1) << ptn;
}

TEST_F(MukiRun, PatternToOrientationTable) {
    for (int p : {0, 1, 2, 8}) EXPECT_EQ(Muki::orientationOf(p), O::ROTATED_RIGHT) << p;
    for (int p : {3, 4, 5, 9}) EXPECT_EQ(Muki::orientationOf(p), O::ROTATED_LEFT) << p;
    for (int p : {6, 7, -1, 10, 99, INT32_MIN}) EXPECT_EQ(Muki::orientationOf(p), O::DEFAULT) << p;
    EXPECT_TRUE(Muki::isTate(O::UPSIDE_DOWN));
    EXPECT_FALSE(Muki::isTate(O::ROTATED_LEFT));
}

TEST_F(MukiRun, UnsupportedOrientationLaysOutPatternSixAndAnswersZero) {
    stage.setSupportedOrientations({O::DEFAULT});
    EXPECT_EQ(muki.setMuki(2), 0);
    EXPECT_EQ(muki.getSvMuki(), O::DEFAULT);
    EXPECT_EQ(cb.calls, (std::vector<Layouts::Call>{{6, 480, 720, 0}}));
    EXPECT_EQ(stage.stageWidth(), 480);  // nothing was asked of the device
    frames(120);
    EXPECT_EQ(cb.calls.size(), 1u);
}

TEST_F(MukiRun, QuarterTurnIsLaidOutOnceTheStageHasResized) {
    EXPECT_EQ(muki.setMuki(2), 2);
    EXPECT_TRUE(cb.calls.empty());
    EXPECT_EQ(muki.getSvMuki(), O::ROTATED_RIGHT);
    // The event comes as frame 1 begins; the settle watcher sees the new size in that frame.
    frames(3);
    EXPECT_EQ(cb.calls, (std::vector<Layouts::Call>{{2, 720, 480, 1}}));
    frames(150);
    EXPECT_EQ(cb.calls.size(), 1u);  // the time-out watcher was taken away by the event
}

TEST_F(MukiRun, AResizedWindowLaysTheLastPatternOutAgainWithoutATurn) {
    stage.resized(600, 900);  // nothing laid out yet
    EXPECT_TRUE(cb.refits.empty());
    EXPECT_EQ(muki.setMuki(7), 1);
    stage.resized(500, 900);
    stage.resized(500, 900);  // the same size again
    EXPECT_EQ(cb.calls, (std::vector<Layouts::Call>{{7, 600, 900, 0}}));
    EXPECT_EQ(cb.refits, (std::vector<Layouts::Call>{{7, 500, 900, 0}}));
    EXPECT_EQ(afterLayouts, 2);
    // While a turn is waited for, the turn brings the layout.
    EXPECT_EQ(muki.setMuki(2), 2);
    stage.resized(500, 500);
    EXPECT_EQ(cb.refits.size(), 1u);
    EXPECT_EQ(cb.calls.size(), 1u);
}

TEST_F(MukiRun, HalfTurnKeepsTheSizeAndIsLaidOutInTheTwentyFirstFrameAfterTheEvent) {
    muki.setMuki(0);
    frames(3);
    ASSERT_EQ(cb.calls.size(), 1u);
    EXPECT_EQ(muki.setMuki(3), 2);
    frames(20);  // the event comes as frame 4 begins: that is the first frame after it
    EXPECT_EQ(cb.calls.size(), 1u);
    frames(1);
    EXPECT_EQ(cb.calls.back(), (Layouts::Call{3, 720, 480, 24}));
}

TEST_F(MukiRun, DeviceThatStaysUprightFallsBackToPatternSix) {
    stage.setTurner([this](O o) { stage.orientationChanged(o); });  // the event, but no new size
    EXPECT_EQ(muki.setMuki(2), 2);
    frames(99);
    EXPECT_TRUE(cb.calls.empty());
    frames(1);
    EXPECT_EQ(cb.calls, (std::vector<Layouts::Call>{{6, 480, 720, 100}}));
    EXPECT_EQ(muki.getSvMuki(), O::DEFAULT);
}

TEST_F(MukiRun, NoEventAtAllIsLaidOutByTheTimeOutOnEveryRequest) {
    stage.setTurner([](O) {});
    EXPECT_EQ(muki.setMuki(2), 2);
    frames(99);
    EXPECT_TRUE(cb.calls.empty());
    frames(1);
    EXPECT_EQ(cb.calls, (std::vector<Layouts::Call>{{2, 480, 720, 100}}));
    EXPECT_EQ(muki.setMuki(6), 2);  // back to upright: another request
    frames(100);
    EXPECT_EQ(muki.setMuki(2), 2);
    frames(100);
    ASSERT_EQ(cb.calls.size(), 3u);
    EXPECT_EQ(cb.calls[1], (Layouts::Call{6, 480, 720, 200}));
    EXPECT_EQ(cb.calls[2], (Layouts::Call{2, 480, 720, 300}));
}

TEST_F(MukiRun, EventAfterTheTimeOutLaysOutOnceMore) {
    stage.setTurner([](O) {});
    muki.setMuki(2);
    frames(100);
    ASSERT_EQ(cb.calls.size(), 1u);
    stage.setSize(720, 480);
    stage.orientationChanged(O::ROTATED_RIGHT);
    frames(1);
    EXPECT_EQ(cb.calls.back(), (Layouts::Call{2, 720, 480, 101}));
}

TEST_F(MukiRun, EventDuringTheRequestArmsNoTimeOut) {
    stage.setTurner([this](O o) {
        stage.setSize(720, 480);
        stage.orientationChanged(o);
    });
    EXPECT_EQ(muki.setMuki(5), 2);
    frames(1);
    EXPECT_EQ(cb.calls, (std::vector<Layouts::Call>{{5, 720, 480, 1}}));
    frames(150);
    EXPECT_EQ(cb.calls.size(), 1u);
}

TEST_F(MukiRun, BannerIsCentredOverTheViewBelowTheMargin) {
    cb.vx = 40;
    cb.vy = 100;
    cb.vw = cb.vh = 480;
    Muki::AdParams p;
    ASSERT_TRUE(muki.setAdPos(p, 20, 300, 250));
    EXPECT_EQ(p.x, 40 + 90);
    EXPECT_EQ(p.y, 100 + 20 + 105);
    // A loaded size wins over the given one.
    Muki::AdParams q{0, 0, 320, 50};
    ASSERT_TRUE(muki.setAdPos(q, 20, 300, 250));
    EXPECT_EQ(q.x, 40 + 80);
    EXPECT_EQ(q.y, 100 + 20 + 205);
    // No room: the view is narrower than the banner, or too short below the margin.
    cb.vw = 299;
    EXPECT_FALSE(muki.setAdPos(p, 20, 300, 250));
    cb.vw = 480;
    cb.vh = 269;
    EXPECT_FALSE(muki.setAdPos(p, 20, 300, 250));
    Muki orphan(&stage, nullptr, nullptr);
    EXPECT_FALSE(orphan.setAdPos(p, 20, 300, 250));
}

TEST_F(MukiRun, BannerScalesWithTheScreenDensity) {
    stage.screenDpi = 480;
    cb.vw = cb.vh = 1440;
    Muki::AdParams p;
    ASSERT_TRUE(muki.setAdPos(p, 20, 300, 250));
    // Margin 60, banner 900 x 750.
    EXPECT_EQ(p.x, (1440 - 900) / 2);
    EXPECT_EQ(p.y, 60 + (1440 - 60 - 750) / 2);
}

}  // namespace
}  // namespace orv
