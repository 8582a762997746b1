// A rebuilt registry starts clean: what one play left in the screens' statics (the hand-over code,
// an opponent, a fusion under way, a confirmation on screen, the invite, the steered character, the
// battle's turn) is gone when the next Main is built; an object that goes takes the statics that
// point at it with it.
#include <gtest/gtest.h>

#include <memory>

#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Orvel.h"
#include "Pal.h"
#include "edit/Floor.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "support/FrameDriver.h"
#include "task/TaskChar.h"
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
    Orvel::fid = "INVITEcd";
    Orvel::resReward = true;
    Battler::actGroup = 1;
    Battler::actNo = 3;
    Game::softLabels = {"Back", "Menu"};
    Main::clss.emplace();
    Main::msgErr = "old error";
    SceneField::isRnd = true;
    SceneField::srtsRnd.push_back(std::make_unique<Script>(1, 1, 1));
    auto chr = std::make_unique<TaskChar>();
    auto map = std::make_unique<Map>(240, 240, 256, 256, 96);
    SceneField::chrControl = chr.get();
    SceneField::map = map.get();
    Main::eveChr = chr.get();
    Main::eveMap = map.get();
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
    EXPECT_FALSE(Orvel::fid.has_value());
    EXPECT_FALSE(Orvel::resReward);
    EXPECT_EQ(Battler::actGroup, 0);
    EXPECT_EQ(Battler::actNo, 0);
    EXPECT_FALSE(Game::softLabels[0].has_value());
    EXPECT_FALSE(Main::clss.has_value());
    EXPECT_EQ(Main::msgErr, "");
    EXPECT_FALSE(SceneField::isRnd);
    EXPECT_TRUE(SceneField::srtsRnd.empty());
    EXPECT_EQ(SceneField::chrControl, nullptr);
    EXPECT_EQ(SceneField::map, nullptr);
    EXPECT_EQ(Main::eveChr, nullptr);
    EXPECT_EQ(Main::eveMap, nullptr);
    // The confirmation of the last play holds no menu of the new pool: every slot is free.
    EXPECT_EQ(SceneThread::getMenuConfirm(), nullptr);
    for (int i = 0; i < Main::SUU_MENU; ++i) EXPECT_NO_THROW(TaskMenu::getMember());
    TaskMenu::releaseAll();
}

// The steered character, the event's character and map, and the editor panes' floor and box are
// let go by the objects themselves when they go, while the registry lives on.
TEST(MainStatics, AnObjectThatGoesTakesThePointersToItWithIt) {
    test::FrameDriver fd;
    SceneField::link();
    auto chr = std::make_unique<TaskChar>();
    auto other = std::make_unique<TaskChar>();
    SceneField::chrControl = chr.get();
    Main::eveChr = chr.get();
    Main::eveAite = chr.get();
    EXPECT_TRUE(chr->isPlayer());
    EXPECT_FALSE(other->isPlayer());
    other.reset();
    EXPECT_EQ(SceneField::chrControl, chr.get());
    chr.reset();
    EXPECT_EQ(SceneField::chrControl, nullptr);
    EXPECT_EQ(Main::eveChr, nullptr);
    EXPECT_EQ(Main::eveAite, nullptr);

    auto map = std::make_unique<Map>(240, 240, 256, 256, 96);
    Main::eveMap = map.get();
    map.reset();
    EXPECT_EQ(Main::eveMap, nullptr);

    auto floor = std::make_unique<Floor>();
    floor->addItem(EdItem(3));
    Main::floorPaint = floor.get();
    Main::edItemPaint = &floor->getItem(0);
    floor.reset();
    EXPECT_EQ(Main::floorPaint, nullptr);
    EXPECT_EQ(Main::edItemPaint, nullptr);
}

}  // namespace
}  // namespace orv
