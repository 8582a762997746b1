// Property tweens: frame-stepped values, the two transitions, stopping, and threads joining them.
#include "co/Tween.h"

#include <cmath>

#include "CoFixture.h"

namespace plat::co::test {
namespace {

using TweenTest = CoTest;

TEST_F(TweenTest, LinearStepsOncePerFrameFromTheValuesAtItsFirstUpdate) {
    TweenProps p;
    // At 40 frames a second 0.1 s is 4 frames, so rotation, starting at 0, gains 360 / 4 = 90 on
    // each.
    auto t = std::make_shared<Tween>(&p, 0.1, "linear");  // 4 frames
    t->to(TweenProp::Rotation, 360).to(TweenProp::ScaleX, 5).to(TweenProp::X, -8);
    std::vector<double> rot;
    bool done = false;
    t->onUpdate([&] { rot.push_back(p.rotation); }).onComplete([&] { done = true; });
    t->start();
    p.x = 8;  // changed before the first update: the tween starts from here
    pass(4);
    EXPECT_EQ(rot, (std::vector<double>{90, 180, 270, 360}));
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(p.scaleX, 5);
    EXPECT_DOUBLE_EQ(p.x, -8);
    EXPECT_DOUBLE_EQ(p.scaleY, 1);  // not driven
    EXPECT_DOUBLE_EQ(p.alpha, 1);
    pass();
    EXPECT_TRUE(t->isEnded());
}

TEST_F(TweenTest, EaseInOutSineIsSlowAtBothEnds) {
    Ease e = easeByName("easeInOutSine");
    EXPECT_DOUBLE_EQ(e(0), 0);
    // The sine curve is (1 - cos(pi t)) / 2; cos(pi / 2) is not exactly 0 in doubles, hence the
    // tolerance. It gives about 0.024 at 0.1.
    EXPECT_NEAR(e(0.5), 0.5, 1e-12);
    EXPECT_NEAR(e(1), 1, 1e-12);
    EXPECT_LT(e(0.1), 0.1);
    EXPECT_GT(e(0.9), 0.9);
    EXPECT_THROW(easeByName("bounce"), std::invalid_argument);
}

TEST_F(TweenTest, FramesFromSecondsAtLeastOne) {
    // Zero, negative and NaN lengths all become one frame. NaN has to be caught before the cast,
    // as converting it to int is undefined.
    for (auto [s, f] : {std::pair{1.0, 40}, {0.5, 20}, {0.0, 1}, {-2.0, 1}, {NAN, 1}})
        EXPECT_EQ(Tween(nullptr, s, "linear").frames(), f) << s;
}

TEST_F(TweenTest, StopInsideTheUpdateEndsWithoutCompletion) {
    auto t = std::make_shared<Tween>(nullptr, 0.5, "linear");
    int updates = 0;
    bool done = false;
    // Capturing t by reference keeps the tween from owning itself through its own callback.
    t->onUpdate([&] {
        if (++updates == 3) t->stop();
    });
    t->onComplete([&] { done = true; });
    t->start();
    // 30 frames outlast the tween's 20, so a stop that was ignored would show as 20 updates and a
    // completion.
    pass(30);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(done);
    EXPECT_TRUE(t->isEnded());
}

TEST_F(TweenTest, StopFromOutsideAndJoin) {
    TweenProps p;
    auto t = std::make_shared<Tween>(&p, 1, "linear");
    t->to(TweenProp::Alpha, 0);
    t->start();
    pass(3);
    t->stop();
    // Three of 40 frames have run, so alpha is near 1 - 3/40 = 0.925 and must stay there.
    const double a = p.alpha;
    pass(2);
    EXPECT_DOUBLE_EQ(p.alpha, a);
    EXPECT_TRUE(t->isEnded());

    // A thread that starts a tween as its child and joins it goes on once the tween has ended.
    std::shared_ptr<Tween> child;
    started([&](Probe& pr) {
        child = std::make_shared<Tween>(nullptr, 0.05, "linear");  // 2 frames
        child->onUpdate([&] { rec("u"); });
        child->start();
        pr.join(child);
        pr.then([&](Probe&) { rec("joined"); });
    });
    // Taken before any frame passes, so the expected log is relative: from 10 the updates fall on
    // 12 and 13, the join on 14.
    const int f0 = frame;
    pass(6);
    EXPECT_EQ(log, (Log{std::to_string(f0 + 2) + " u", std::to_string(f0 + 3) + " u",
                        std::to_string(f0 + 4) + " joined"}));
}

}  // namespace
}  // namespace plat::co::test
