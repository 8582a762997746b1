// The game's base thread: advert waits polled every 500 ms under the loading bar, the reward
// question, and the dialogue helpers of thread hosts.
#include "scene/ThreadCommon.h"

#include <gtest/gtest.h>

#include <string>

#include "Game.h"
#include "Main.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "support/FrameDriver.h"
#include "support/Steps.h"
#include "support/SysPicture.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"
#include "task/TaskMenu.h"

namespace orv {
namespace {

// Runs small ThreadCommon subclasses inside the event scene and steps them frame by frame, so a
// wait is measured in frames rather than real time. Each test sets the host's advert state first,
// then starts its thread and checks what the callback recorded.
class ThreadCommonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        // The English strings must be loaded because a test compares the loading bar's text
        // literally.
        Game::loadString(std::string(ORV_ASSET_ROOT) + "/xml/110/str_en.xml");
        test::installSysPicture();
    }
    // Holds key k for one frame and lets go for the next.
    void press(int k) { test::press(fd, k); }
    // Takes a share of the thread; tests pass a copy of their pointer, so they can still read its
    // recorded fields afterwards.
    void host(std::shared_ptr<plat::co::Thread> th) {
        SceneEvent::snBtl->init(std::move(th));
        SceneEvent::snBtl->start();
    }
    test::FrameDriver fd;
};

struct AdWait : ThreadCommon {
    ORV_THREAD_CLASS(AdWait)
    int64_t ranAt = -1;
    int polls = 0;
    // Not owned; must be set before the thread is hosted, because the continuation reads the frame
    // number through it.
    test::FrameDriver* fd = nullptr;
    void run() override {
        ThreadCommon::run();
        // Stays -1 until the continuation runs. The limit of 20 matches 20 seconds: 40 polls of
        // 500 ms.
        waitLoadReward([this] { ranAt = fd->frameNo() + 1; }, 20);
    }
};

TEST_F(ThreadCommonTest, RewardWaitGivesUpAfterItsPollsUnderTheLoadingBar) {
    // Status 8 with loading still true keeps the wait polling; status 1 stands for a loaded video
    // in the tests below.
    fd.host().statusReward = 8;
    fd.host().loadingReward = true;
    auto th = std::make_shared<AdWait>();
    th->fd = &fd;
    host(th);
    fd.frame(4);
    EXPECT_TRUE(Main::taskLoad->isAlive());
    EXPECT_EQ(Main::taskLoad->getMsg(), "Loading ads...");
    fd.frame(20 * 40 + 40);
    // 40 polls of 500 ms (20 frames each) after the first check.
    ASSERT_GT(th->ranAt, 0);
    // At 40 frames a second this expects frame 803, give or take 2; the 844 frames driven leave
    // room beyond it.
    EXPECT_NEAR(static_cast<double>(th->ranAt), 3 + 40 * 20, 2);
    EXPECT_FALSE(Main::taskLoad->isAlive());
}

TEST_F(ThreadCommonTest, RewardWaitEndsAtTheFirstPollAfterTheVideoLoaded) {
    fd.host().statusReward = 8;
    fd.host().loadingReward = true;
    auto th = std::make_shared<AdWait>();
    th->fd = &fd;
    host(th);
    fd.frame(3 * 40);  // 3 s
    fd.host().loadingReward = false;
    fd.host().statusReward = 1;
    // Longer than one 20-frame poll interval, yet far short of the time limit, so only the changed
    // status can end the wait here.
    fd.frame(30);
    ASSERT_GT(th->ranAt, 0);
    EXPECT_LE(th->ranAt, 3 * 40 + 21);
    EXPECT_FALSE(Main::taskLoad->isAlive());
}

TEST_F(ThreadCommonTest, LoadedVideoSkipsTheWait) {
    fd.host().statusReward = 1;
    auto th = std::make_shared<AdWait>();
    th->fd = &fd;
    host(th);
    fd.frame(5);
    EXPECT_EQ(th->ranAt, 3);  // run in frame 2, the continuation in the next step
    EXPECT_FALSE(Main::taskLoad->isAlive());
}

TEST_F(ThreadCommonTest, DeclinedRewardQuestionReportsZeroAndAcceptedOneWithoutAVideoReportsMinusOne) {
    struct Ask : ThreadCommon {
        ORV_THREAD_CLASS(Ask)
        int got = -99;
        void run() override {
            ThreadCommon::run();
            confReward("Watch a video for a bonus?", [this](int r) { got = r; });
        }
    };
    for (int button : {1, 0}) {
        auto th = std::make_shared<Ask>();
        host(th);
        fd.frame(4);
        ASSERT_NE(SceneThread::getMenuConfirm(), nullptr);
        // Key 2 moves the cursor one button right and key 0 confirms, so without the move the
        // first button, accept, is chosen.
        if (button == 1) press(2);
        press(0);
        fd.frame(19);
        if (button == 0) {  // nothing could be shown: the player reads why
            fd.frame(40);
            for (int i = 0; i < 3; ++i) press(0);
            fd.frame(19);
        }
        EXPECT_EQ(th->got, button == 1 ? 0 : -1) << "button " << button;
        EXPECT_EQ(SceneThread::getMenuConfirm(), nullptr);
    }
}

TEST_F(ThreadCommonTest, ConfirmationButtons) {
    struct Case {
        bool third;
        int rights;
        int result;
    };
    for (Case c : {Case{false, 0, 0}, Case{false, 1, 1}, Case{true, 2, 2}}) {
        std::string maybe = "Maybe";
        // Bound by reference so that the last check sees the scene's own lease become empty.
        const MenuLease& m =
            SceneThread::startMenuConfirm("Go on?", nullptr, nullptr, c.third ? &maybe : nullptr);
        EXPECT_TRUE(Bamen::isPause());
        EXPECT_EQ(m->getSuuItem(), c.third ? 3 : 2);
        fd.frame();
        for (int i = 0; i < c.rights; ++i) press(2);
        press(0);
        // The answer itself lifts the pause, before the result is collected and the menu removed.
        EXPECT_FALSE(Bamen::isPause());
        EXPECT_EQ(SceneThread::stopMenuConfirm(), c.result);
        EXPECT_FALSE(m) << "the question's lease is empty once it is removed";
    }
}

}  // namespace
}  // namespace orv
