/*
 * Runs small step threads inside a scene host, frame by frame, and checks in which frame a step
 * happens. A scene below starts the host, is covered by it, and reads the host's result when it
 * runs again. That scene and the threads note their frames in one shared map, which works only
 * while the fixture has the driver pointer set.
 */
#include "scene/SceneThread.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Main.h"
#include "scene/ThreadCommon.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

test::FrameDriver* fd = nullptr;
std::map<std::string, int64_t> at;

void mark(const std::string& what) {
    // Inside a frame the counter has not yet counted that frame, so a mark made in the first one
    // reads 1. A second mark of the same name replaces the first.
    at[what] = fd->frameNo() + 1;
}

// The scene below the host: starts it in its first phase, then records when it runs again.
struct Below : Bamen {
    ORV_CLASS(Below)
    SceneThread host;
    // No test expects -99, so a scene that was not resumed cannot pass for one that read -1.
    int seen = -99;
    bool update() override {
        if (phase == 0) {
            host.start();
            mark("hostStarted");
            phase = 1;
        } else if (phase == 1) {
            seen = host.getResult();
            mark("resumed");
            phase = 2;
        }
        return true;
    }
};

class SceneThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both globals outlive a test: the pointer must follow the new driver, and old frame
        // numbers must not satisfy a later check.
        fd = &driver;
        at.clear();
    }
    void TearDown() override { fd = nullptr; }
    test::FrameDriver driver;
};

TEST_F(SceneThreadTest, ThreadWithOneStepEndsAndItsHostPopsInTheThirdFrame) {
    struct One : plat::co::Thread {
        void run() override { mark("run"); }
    };
    Below below;
    below.host.init(std::make_shared<One>());
    below.start();
    driver.frame(1);  // the scene below starts the host
    driver.frame(6);
    EXPECT_EQ(at["hostStarted"], 1);
    // The host starts the thread in frame 2: run in 3, ended in 4, popped in 5, below resumes in 6.
    EXPECT_EQ(at["run"], 3);
    EXPECT_EQ(at["resumed"], 6);
    // The thread set no result, and the host then reports -1.
    EXPECT_EQ(below.seen, -1);
}

TEST_F(SceneThreadTest, PausedWaitIsWokenTwoFramesAfterThePauseEnds) {
    struct Waiter : plat::co::Thread {
        void run() override {
            Bamen::setPause(true);
            wait();
            NEXT(after);
        }
        void after() {
            mark("after");
            Bamen::getNowScene()->setResult(3);
        }
    };
    Below below;
    below.host.init(std::make_shared<Waiter>());
    below.start();
    driver.frame(5);  // run in 3 pauses
    // count() looks without inserting, where at["after"] would create the entry.
    EXPECT_EQ(at.count("after"), 0u);
    Bamen::setPause(false);  // as a task would, after frame 5
    driver.frame(6);
    // Frame 6 sees it waiting, frame 7 notifies it, its step runs in frame 8.
    EXPECT_EQ(at["after"], 8);
    EXPECT_EQ(below.seen, 3);
}

// Nothing is paused here, the state in which a host wakes an untimed wait, so the timed one has to
// hold out by itself.
TEST_F(SceneThreadTest, TimedWaitIsNotWokenEarlyByItsHost) {
    struct Sleeper : plat::co::Thread {
        void run() override {
            mark("run");
            wait(500);
            NEXT(after);
        }
        void after() { mark("after"); }
    };
    Below below;
    below.host.init(std::make_shared<Sleeper>());
    below.start();
    driver.frame(30);
    // 500 ms is 20 frames of 25 ms after the step of frame 3.
    EXPECT_EQ(at["after"], 23);
}

TEST_F(SceneThreadTest, SubFlowInANewHostIsReadAfterItPops) {
    struct Sub : plat::co::Thread {
        void run() override {
            mark("sub");
            // The scene on top is the inner host at this point, so the 1 lands there and the outer
            // host still reports -1 to the scene below.
            Bamen::getNowScene()->setResult(1);
        }
    };
    struct Outer : plat::co::Thread {
        SceneThread subHost;
        int got = -99;
        void run() override {
            subHost.init(std::make_shared<Sub>());
            subHost.start();
            wait();
            NEXT(after);
        }
        void after() {
            got = subHost.getResult();
            mark("after");
        }
    };
    Below below;
    auto outer = std::make_shared<Outer>();
    below.host.init(outer);
    below.start();
    driver.frame(20);
    EXPECT_EQ(outer->got, 1);
    EXPECT_LT(at["sub"], at["after"]);
    EXPECT_EQ(below.seen, -1);
}

TEST_F(SceneThreadTest, ThreadCommonWritesItsClassAndStepsIntoTheTrail) {
    struct ThreadShop : ThreadCommon {
        ORV_THREAD_CLASS(ThreadShop)
        void run() override {
            ThreadCommon::run();
            NEXT(buy);
        }
        void buy() {
            next([this] { pay(); });
        }
        void pay() { next(nullptr); }
    };
    Below below;
    below.host.init(std::make_shared<ThreadShop>());
    below.start();
    // Cleared after the start, so the string holds only what the ten frames add.
    Main::logs.clear();
    driver.frame(10);
    // The trail reads newest first: the class, the named step, two empty entries, then the scene
    // below coming back.
    EXPECT_EQ(Main::getLogs(), "[object Below],,,buy,ThreadShop,");
}

}  // namespace
}  // namespace orv
