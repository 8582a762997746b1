// The wait task: frames, keys, taps and held input in the order its update tests them.
#include <gtest/gtest.h>

#include <functional>

#include "Bamen.h"
#include "Game.h"
#include "support/FrameDriver.h"
#include "task/TaskWait.h"

namespace orv {
namespace {

struct Wait : ::testing::Test {
    test::FrameDriver fd;
    TaskWait w;
    // Updates until the wait ends (its update count), -1 within limit; input(n) runs before frame n.
    int run(const std::function<void(int)>& input, int limit = 60) {
        for (int n = 1; n <= limit; ++n) {
            input(n);
            fd.frame();
            if (!w.isAlive()) return n;
        }
        return -1;
    }
    void tap() {
        fd.game().onTouchDown(true, 50, 50);
        fd.game().onTouchUp(true, 50, 50);
    }
};

TEST_F(Wait, TimeEndsAtTheUpdateAfterItRunsOut) {
    for (int t : {0, 1, 7}) {
        w.startTask(t, false);
        EXPECT_EQ(run([](int) {}), t + 1) << t;
    }
    // Keys do not count without the key switch.
    w.startTask(5, false);
    fd.key(0, true);
    EXPECT_EQ(run([](int) {}), 6);
}

TEST_F(Wait, KeysAndTaps) {
    struct Case {
        const char* name;
        int time, mini;
        bool key;
        std::function<void(Wait&, int)> input;
        int want;
    };
    const std::vector<Case> cases{
        {"new press", -1, -1, true, [](Wait& t, int n) { t.fd.key(0, n >= 3); }, 3},
        {"held from before", -1, -1, true, [](Wait& t, int) { t.fd.key(3, true); }, -1},
        {"tap", -1, -1, true,
         [](Wait& t, int n) {
             if (n == 4) t.tap();
         },
         4},
        {"negative time forces keys on", -1, -1, false, [](Wait& t, int n) { t.fd.key(0, n == 2); }, 2},
        {"timed, ended early", 40, -1, true, [](Wait& t, int n) { t.fd.key(1, n == 5); }, 5},
        {"held key after mini", -1, 4, true, [](Wait& t, int) { t.fd.key(0, true); }, 5},
        {"held touch after mini", -1, 4, true,
         [](Wait& t, int n) {
             if (n == 1) t.fd.game().onTouchDown(true, 9, 9);
         },
         5},
        {"held key, mini 0", 30, 0, true, [](Wait& t, int n) { t.fd.key(6, n >= 2); }, 2},
    };
    for (const Case& c : cases) {
        fd.key(0, false);
        fd.key(1, false);
        fd.key(3, false);
        fd.key(6, false);
        fd.game().onTouchUp(true, 0, 0);
        fd.game().initTouch();
        if (c.want < 0) fd.key(3, true);  // held since before the start
        fd.frame(2);
        // A tap from before the start is forgotten by a wait without a time limit.
        if (c.time < 0) tap();
        w.startTaskMini(c.time, c.key, c.mini);
        EXPECT_EQ(run([&](int n) { c.input(*this, n); }), c.want) << c.name;
        w.stop();
    }
}

TEST_F(Wait, RepeatModeEndsOnKeyOrTouchRepeat) {
    w.startTaskRepeat();
    EXPECT_EQ(run([](int) {}, 20), -1);
    EXPECT_EQ(run([this](int n) { fd.key(2, n == 3); }), 3);
    fd.key(2, false);
    fd.frame();
    w.startTaskRepeat();
    EXPECT_EQ(run([this](int n) {
                  if (n == 2) fd.game().onTouchDown(true, 9, 9);
              }),
              2);
}

TEST_F(Wait, AnOwnerMarkingItWaitedOnHasThePauseReleasedAtItsEnd) {
    Bamen::setPause(true);
    w.startTask(2, false);
    w.startWait();
    EXPECT_EQ(run([](int) {}), 3);
    EXPECT_FALSE(Bamen::isPause());
}

}  // namespace
}  // namespace orv
