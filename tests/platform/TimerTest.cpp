// Timers on the headless platform's virtual clock (25 ms a frame).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Timer.h"
#include "headless/HeadlessLoop.h"

namespace plat {
namespace {

TEST(Timer, OneShotFiresOnceWhenItsDelayHasPassed) {
    HeadlessLoop loop;
    Timer t(20000, 1);
    std::vector<int64_t> fired;
    int completes = 0;
    // The tick is due at 20000 ms, and 20000 / 25 = 800 frames come before it, so it runs in frame
    // 801. The remaining frames up to 900 would show a second tick.
    t.onTimer([&] { fired.push_back(loop.frameNo() + 1); });
    t.onComplete([&] { ++completes; });
    t.start();  // at 0 ms: frame k runs at (k - 1) * 25 ms
    loop.frames(900);
    EXPECT_EQ(fired, std::vector<int64_t>{801});
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.running());
    // A finished timer must leave no listener behind on the stage.
    EXPECT_EQ(loop.stage().listenerCount(), 0u);
}

TEST(Timer, RepeatingTicksCountAndStopOrResetEndThem) {
    HeadlessLoop loop;
    Timer t(1000, 3);
    std::vector<int> counts;
    int completes = 0;
    // The count already includes the tick being handled, so the first call sees 1.
    t.onTimer([&] { counts.push_back(t.currentCount()); });
    t.onComplete([&] { ++completes; });
    t.start();
    loop.frames(200);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(completes, 1);

    Timer forever(1000);
    int ticks = 0;
    forever.onTimer([&] { ++ticks; });
    forever.start();
    loop.frames(100);  // 2.5 s
    forever.stop();
    loop.frames(100);
    EXPECT_EQ(ticks, 2);
    // stop keeps the count; only reset clears it.
    EXPECT_EQ(forever.currentCount(), 2);
    forever.reset();
    EXPECT_EQ(forever.currentCount(), 0);
    forever.start();  // counts afresh from now
    // The first of these frames runs at the moment of the start, so the 41st is the one at 40 * 25
    // = 1000 ms.
    loop.frames(41);
    EXPECT_EQ(ticks, 3);
}

TEST(Timer, TicksDueSinceTheLastFrameAllRunAndATimerMayEndInItsOwnTick) {
    HeadlessLoop loop;
    Timer t(1000, 5);
    int ticks = 0;
    t.onTimer([&] { ++ticks; });
    t.start();
    loop.clock().advance(3000);  // a long stall between two frames
    loop.frame();
    EXPECT_EQ(ticks, 3);

    auto own = std::make_unique<Timer>(100);
    int ownTicks = 0;
    own->onTimer([&] {
        ++ownTicks;
        // This destroys the timer inside its own callback. Ten ticks are due after the 1000 ms
        // stall, but the other nine must not run.
        own.reset();
    });
    own->start();
    loop.clock().advance(1000);
    loop.frame();
    EXPECT_EQ(ownTicks, 1);
    EXPECT_EQ(own, nullptr);
}

}  // namespace
}  // namespace plat
