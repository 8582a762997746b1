// The frame order end to end: thread pass, key snapshot, step counters, scene step, tasks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "Task.h"
#include "co/Thread.h"
#include "scene/SceneThread.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

using plat::co::Thread;
using plat::co::ThreadPtr;

// Ends after a number of frames and releases the pause.
struct WaitTask : Task {
    ORV_CLASS(WaitTask)
    int left = 0;
    void update() override {
        // The decrement comes before the test, so a start value of 3 stops the task in its third
        // update. With left at 0 the first update would stop it.
        if (--left <= 0) stop();
    }
};

// Frame in which each step ran, counted from 1. frameNo() still holds the number of finished
// frames while a frame runs, hence the + 1 where entries are written.
std::map<std::string, int64_t> stepFrame;
// Points at the driver on the running test's stack, so it must be set before the thread's run()
// and dropped when that driver goes away.
test::FrameDriver* driver = nullptr;

struct TestThread : Thread {
    const char* className() const override { return "TestThread"; }
    WaitTask task;
    bool keySeen = false;
    void onNext(const char* name) override { Main::addLog(name); }
    void run() override {
        Main::addLog(className());
        stepFrame["run"] = driver->frameNo() + 1;
        // left must be set before the task's first update, and the task is started before the
        // thread waits on it, since the end of the task is what wakes the thread. afterTask is the
        // step that follows the wait.
        task.left = 3;
        task.start();
        task.startWait();
        Bamen::setPause(true);
        wait();
        NEXT(afterTask);
    }
    void afterTask() {
        stepFrame["afterTask"] = driver->frameNo() + 1;
        keySeen = Game::aryKey[0];
        Bamen::getNowScene()->setResult(7);
    }
};

struct SceneA : Bamen {
    ORV_CLASS(SceneA)
    SceneThread host;
    int hostResult = -99;
    bool keySeen = false;
    bool update() override {
        switch (phase) {
            // Phase 0 runs in frame 1 and hands over to the hosted thread. The scene's next update
            // comes only after that thread has ended, in frame 11, and phase 1 collects the
            // result.
            case 0:
                host.init(std::make_shared<TestThread>());
                host.start();
                stepFrame["hostStart"] = driver->frameNo() + 1;
                phase = 1;
                return true;
            case 1:
                hostResult = host.getResult();
                keySeen = Game::aryKey[0];
                stepFrame["resumed"] = driver->frameNo() + 1;
                phase = 2;
                return true;
        }
        return true;
    }
};

TEST(Frame, SceneHostsThreadThatWaitsOnATask) {
    test::FrameDriver fd;
    driver = &fd;
    stepFrame.clear();
    SceneA a;
    a.start();
    std::vector<bool> paused;
    for (int i = 0; i < 14; ++i) {
        if (fd.frameNo() + 1 == 8) fd.key(0, true);  // the thread's and the scene's frame 8 snapshots differ
        fd.frame();
        // Read after the frame, so entry i tells the state at the end of frame i + 1: true for
        // frames 3 and 4, false for frame 5, in which the task's third update has run.
        paused.push_back(Bamen::isPause());
    }
    EXPECT_EQ(stepFrame["hostStart"], 1);
    EXPECT_EQ(stepFrame["run"], 3);
    EXPECT_EQ(stepFrame["afterTask"], 8);
    EXPECT_EQ(stepFrame["resumed"], 11);
    // Paused from the thread's first step until the task's third frame ends it.
    EXPECT_EQ(paused, (std::vector<bool>{false, false, true, true, false, false, false, false, false, false,
                                         false, false, false, false}));
    EXPECT_EQ(a.hostResult, 7);
    auto* th = static_cast<TestThread*>(a.host.thread.get());
    EXPECT_FALSE(th->keySeen);  // thread ran before the frame-8 snapshot
    // The newest entry comes first, which is why afterTask stands before TestThread.
    EXPECT_EQ(Main::getLogs(), "[object SceneA],afterTask,TestThread,[object SceneA],");
    driver = nullptr;
}

TEST(Frame, ThreadAndSceneSeeDifferentSnapshotsInOneFrame) {
    test::FrameDriver fd;
    struct Probe : Thread {
        std::vector<bool> seen;
        void run() override { step(); }
        void step() {
            seen.push_back(Game::aryKey[2]);
            // Names itself as the next step, which gives one entry in each frame.
            NEXT(step);
        }
    };
    struct Scene : Bamen {
        std::vector<bool> seen;
        bool update() override {
            seen.push_back(Game::aryKey[2]);
            return true;
        }
    };
    auto probe = std::make_shared<Probe>();
    probe->start();
    Scene s;
    s.start();
    fd.frame();       // frame 1: thread runs, scene sees nothing held
    fd.key(2, true);  // held from frame 2 on
    fd.frame(2);
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(s.seen, (std::vector<bool>{false, true, true}));
}

TEST(Frame, StepCountersFireOnTheirSchedule) {
    test::FrameDriver fd;
    std::vector<std::string> rows(4);
    std::vector<std::string> cnts(4);
    struct Probe : Task {
        std::vector<std::string>* rows;
        std::vector<std::string>* cnts;
        void update() override {
            for (int p = 0; p < 4; ++p) {
                (*rows)[p] += Main::isStep(p) ? 'x' : '.';
                (*cnts)[p] += static_cast<char>('0' + Main::getCnt(p));
            }
        }
    } probe;
    probe.rows = &rows;
    probe.cnts = &cnts;
    probe.start();
    Bamen::setPause(true);  // the counters do not care
    fd.frame(11);
    EXPECT_EQ(rows[0], "xxxxxxxxxxx");
    EXPECT_EQ(rows[1], "x.x.x.x.x.x");
    EXPECT_EQ(rows[2], "x..x..x..x.");
    EXPECT_EQ(rows[3], "x....x....x");
    // The counter rises in the frame its step fires: five frames at 1, then 2 from frame 6.
    // Counter 0 rises each frame and wraps from 3 to 0.
    EXPECT_EQ(cnts[3], "11111222223");
    EXPECT_EQ(cnts[0], "12301230123");
}

}  // namespace
}  // namespace orv
