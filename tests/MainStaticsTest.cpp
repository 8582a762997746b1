// A rebuilt registry starts clean: what one play left in the screens' statics (the hand-over code,
// an opponent, a fusion under way, a confirmation on screen) is gone when the next Main is built.
#include <gtest/gtest.h>

#include <memory>

#include "Main.h"
#include "Pal.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "support/FrameDriver.h"
#include "task/TaskMenu.h"

namespace orv {
namespace {

TEST(MainStatics, ARebuiltRegistryForgetsTheLastPlay) {
    auto fd = std::make_unique<test::FrameDriver>();
    ThreadNet::pswd = "Abcd123456";
    ThreadNet::aiteSuuPt = 3;
    ThreadNet::aiteNm = "Rival";
    ThreadNet::varDungGet = {{"hyouka", "4"}};
    ThreadJob::newPal = std::make_unique<Pal>();
    ThreadJob::noMoto = 2;
    ThreadFriend::isBtl = true;
    ThreadName::lenMax = 4;
    SceneMain::flgNetData = true;
    ASSERT_TRUE(SceneThread::startMenuConfirm("?"));
    fd.reset();

    fd = std::make_unique<test::FrameDriver>();
    EXPECT_FALSE(ThreadNet::pswd.has_value());
    EXPECT_EQ(ThreadNet::aiteSuuPt, 0);
    EXPECT_EQ(ThreadNet::aiteNm, "");
    EXPECT_TRUE(ThreadNet::varDungGet.empty());
    EXPECT_EQ(ThreadJob::newPal, nullptr);
    EXPECT_EQ(ThreadJob::noMoto, 0);
    EXPECT_FALSE(ThreadFriend::isBtl);
    EXPECT_EQ(ThreadName::lenMax, 10);
    EXPECT_FALSE(SceneMain::flgNetData);
    // The confirmation of the last play holds no menu of the new pool: every slot is free.
    EXPECT_EQ(SceneThread::getMenuConfirm(), nullptr);
    for (int i = 0; i < Main::SUU_MENU; ++i) EXPECT_NO_THROW(TaskMenu::getMember());
    TaskMenu::releaseAll();
}

}  // namespace
}  // namespace orv
