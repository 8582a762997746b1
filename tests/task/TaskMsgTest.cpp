// The message driver through the real frame on exact text metrics: typing, skipping by a key or a
// tap, page waits, pauses, end marks and auto mode.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "support/FakeText.h"
#include "support/FrameDriver.h"
#include "support/SysPicture.h"
#include "task/TaskMsg.h"
#include "task/TaskWait.h"

namespace orv {
namespace {

struct Driver : ::testing::Test {
    test::FakeTextScope text;
    std::unique_ptr<test::FrameDriver> fd;
    TaskMsg* task = nullptr;
    void SetUp() override {
        fd = std::make_unique<test::FrameDriver>();
        test::installSysPicture();
    }
    // Shows str in the message window at speed pattern spd, waited on under the scene pause.
    void say(const std::string& str, int spd) {
        Main::spdText = spd;
        task = SceneEvent::startText(str);
        Bamen::setPause(true);
    }
    LayerMsg& msg() { return *SceneEvent::sprMsg; }
    int moji() { return msg().getSuuMoji(); }
    // Frames run until cond holds (at most limit); the count, or -1.
    int until(const std::function<bool()>& cond, int limit = 300) {
        for (int n = 1; n <= limit; ++n) {
            fd->frame();
            if (cond()) return n;
        }
        return -1;
    }
    // Frames run while cond holds.
    int whileTrue(const std::function<bool()>& cond, int limit = 300) {
        int n = 0;
        while (cond() && n < limit) {
            fd->frame();
            ++n;
        }
        return n;
    }
    void tap() {
        fd->game().onTouchDown(true, 100, 100);
        fd->game().onTouchUp(true, 100, 100);
    }
    bool ended() { return !task->isAlive(); }
};

TEST_F(Driver, AHeldKeyNeitherSkipsNorDismisses) {
    fd->key(0, true);
    say("ABCDEFGH\\pIJ", 3);
    // One character a frame; the page mark is met by the step after H, and its wait starts a frame on.
    EXPECT_EQ(until([&] { return task->isCursorShown(); }), 10);
    fd->frame(20);
    EXPECT_TRUE(task->isCursorShown());
    EXPECT_EQ(moji(), 8);
    fd->key(0, false);
    fd->frame();
    fd->key(0, true);
    fd->frame(2);
    EXPECT_FALSE(task->isCursorShown());
    EXPECT_EQ(moji(), 1);
}

TEST_F(Driver, TheSkippingPressDoesNotEndThePage) {
    say("ABCDEFGHIJKLMNOPQRST\\pUV", 3);
    fd->frame(3);
    fd->key(0, true);
    fd->frame();
    fd->key(0, false);
    fd->frame();
    EXPECT_EQ(moji(), 20);
    EXPECT_EQ(until([&] { return task->isCursorShown(); }, 2), 1);
    fd->frame(10);
    EXPECT_TRUE(task->isCursorShown());
    EXPECT_EQ(moji(), 20);
    // The next page types at the pattern again.
    fd->key(0, true);
    fd->frame();
    fd->key(0, false);
    fd->frame();
    EXPECT_EQ(moji(), 1);
}

TEST_F(Driver, ATapSkipsTypingAndIsConsumedByThePageWait) {
    say("ABCDEFGHIJKLMNOPQRST\\pUV", 3);
    fd->frame(3);
    tap();
    EXPECT_EQ(until([&] { return task->isCursorShown(); }, 5), 2);
    EXPECT_EQ(moji(), 20);
    fd->frame(10);
    EXPECT_TRUE(task->isCursorShown());
    tap();
    fd->frame(2);
    EXPECT_FALSE(task->isCursorShown());
    EXPECT_EQ(moji(), 1);
}

TEST_F(Driver, TimedPausesWaitTheirFramesOrUntilAPress) {
    for (int n : {0, 1, 40}) {
        say("AB\\![" + std::to_string(n) + "]CD", 0);
        fd->frame();
        // The wait starts the frame after the mark is drawn; the rest is drawn the frame after it.
        EXPECT_EQ(whileTrue([&] { return moji() == 2; }), n + 2) << n;
        EXPECT_FALSE(task->isCursorShown());
        SceneEvent::stopText();
    }
    // A huge wait lasts until a key.
    say("AB\\![999999]CD", 0);
    fd->frame(500);
    EXPECT_EQ(moji(), 2);
    fd->key(2, true);
    fd->frame(2);
    EXPECT_EQ(moji(), 4);
}

TEST_F(Driver, AnOpenPauseShowsTheCursorAndTakesAHeldKeyAfterFourFrames) {
    say("AB\\!CD", 0);
    fd->frame(100);
    EXPECT_EQ(moji(), 2);
    EXPECT_TRUE(task->isCursorShown());
    SceneEvent::stopText();
    fd->key(0, true);
    say("AB\\!CD", 0);
    fd->frame();
    EXPECT_EQ(whileTrue([&] { return moji() == 2; }), 6);
    EXPECT_FALSE(task->isCursorShown());
}

TEST_F(Driver, AnEndMarkClosesTheMessageWithoutAKey) {
    say("AB\\^CD", 0);
    EXPECT_EQ(until([&] { return ended(); }), 4);
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_FALSE(msg().isAlive());
    EXPECT_EQ(moji(), 2);
}

TEST_F(Driver, TheLastPageEndsOnAPressAndReleasesThePause) {
    say("AB", 0);
    fd->frame(5);
    EXPECT_TRUE(task->isCursorShown());
    EXPECT_TRUE(Bamen::isPause());
    fd->key(0, true);
    fd->frame(2);
    EXPECT_TRUE(ended());
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_FALSE(msg().isAlive());
    EXPECT_FALSE(task->isCursorShown());
    task->stop();  // a stopped driver stays stopped
    EXPECT_FALSE(task->isAlive());
}

TEST_F(Driver, AutoModePagesByTime) {
    EXPECT_EQ(Main::getAutoTimeMsg(30), 35);
    for (auto [spd, want] : {std::pair{0, 5}, {1, 20}, {3, 50}, {4, 65}}) {
        Main::spdText = spd;
        EXPECT_EQ(Main::getAutoTimeMsg(30), want) << spd;
    }
    const std::string page(30, 'x');
    say(page + "\\p" + page, 0);
    Main::spdText = 2;
    task->setAuto(true);
    fd->frame();
    EXPECT_EQ(whileTrue([&] { return msg().getMsgCd() == LayerMsg::CD_PAGE; }), 35 + 2);
    EXPECT_EQ(until([&] { return ended(); }), 37);
    EXPECT_FALSE(Bamen::isPause());
    // A held key ends each page wait after four frames.
    fd->key(0, true);
    say(page + "\\p" + page, 0);
    Main::spdText = 4;
    task->setAuto(true);
    fd->frame();
    EXPECT_EQ(whileTrue([&] { return msg().getMsgCd() == LayerMsg::CD_PAGE; }), 6);
}

TEST_F(Driver, PaintTextShowsAtOnceWithoutTheDriver) {
    SceneEvent::paintText("1\\n2\\n3\\n4\\n5");
    fd->frame();
    EXPECT_EQ(moji(), 4);  // the first page only
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_FALSE(SceneEvent::taskMsg->isAlive());
    EXPECT_EQ(SceneEvent::getPrioWin(), SceneEvent::PRIO_WIN);
    EXPECT_GE(SceneEvent::sprWin->getClipNo(), 0);
    // A message into the open window keeps it and replaces the text.
    say("AB", 0);
    fd->frame();
    EXPECT_EQ(moji(), 2);
    EXPECT_EQ(SceneEvent::getPrioWin(), SceneEvent::PRIO_WIN);
}

TEST_F(Driver, AReplacingMessageStartsWithoutTheOldCursor) {
    say("AB", 0);
    fd->frame(3);
    ASSERT_TRUE(task->isCursorShown());
    say("CDE", 3);
    EXPECT_FALSE(task->isCursorShown());
    fd->frame(2);
    EXPECT_EQ(moji(), 2);
    EXPECT_TRUE(Bamen::isPause());
}

}  // namespace
}  // namespace orv
