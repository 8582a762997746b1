// The self-closing message: its window and text rectangle, its time and a harmless second stop.
#include <gtest/gtest.h>

#include "Layer.h"
#include "Main.h"
#include "layer/LayerMsg.h"
#include "support/FakeText.h"
#include "support/FrameDriver.h"
#include "task/TaskAutoMsg.h"

namespace orv {
namespace {

TEST(AutoMsg, ShowsAtOnceAndGoesByItself) {
    test::FakeTextScope text;
    test::FrameDriver fd;
    TaskAutoMsg banner("\\>Old Harbour\\<", 50, 0, 212, 240, 28);
    Layer* win = banner.getWin();
    LayerMsg* msg = banner.getMsg();
    EXPECT_EQ(win->getCd(), TaskAutoMsg::PAINT_CD);
    EXPECT_GE(win->getClipNo(), 0);  // it covers the bottom edge
    EXPECT_EQ(msg->getX(), 6);
    EXPECT_EQ(msg->getY(), 218);
    EXPECT_EQ(msg->getWidth(), 232);
    EXPECT_EQ(msg->getHeight(), 16);
    fd.frame();
    EXPECT_EQ(msg->getSuuMoji(), 11);
    fd.frame(48);
    EXPECT_TRUE(banner.isAlive());
    fd.frame();
    EXPECT_FALSE(banner.isAlive());
    EXPECT_FALSE(win->isAlive());
    EXPECT_FALSE(msg->isAlive());
    banner.stop();

    TaskAutoMsg notice("Stays");
    EXPECT_EQ(notice.getWin()->getClipNo(), 0);
    fd.frame(200);
    EXPECT_TRUE(notice.isAlive());
    notice.stop();
    notice.stop();
    EXPECT_FALSE(notice.getWin()->isAlive());
}

}  // namespace
}  // namespace orv
