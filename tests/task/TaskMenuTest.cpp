// The menu pool and the common menu: borrowing, item capacity, the focus, the result and the keys.
#include "task/TaskMenu.h"

#include <gtest/gtest.h>

#include "Bamen.h"
#include "GameError.h"
#include "Main.h"
#include "support/FrameDriver.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// Trace is switched on for the whole fixture; the overflow test reads the logged line back from
// the host's traces.
struct Pool : ::testing::Test {
    test::FrameDriver fd{{{"trace", "true"}}};
};

TEST_F(Pool, FiveMenusThenTheSixthRaisesAndLogs) {
    ASSERT_EQ(TaskMenu::getSuuMember(), Main::SUU_MENU);
    std::vector<TaskMenu*> got;
    for (int i = 0; i < 5; ++i) got.push_back(TaskMenu::getMember());
    for (int i = 1; i < 5; ++i) EXPECT_NE(got[0], got[i]);
    // All five are still borrowed, so a sixth request throws instead of returning null.
    EXPECT_THROW(TaskMenu::getMember(), GameError);
    EXPECT_NE(Main::getLogs().find("<TaskMenu#getMember> over flow"), std::string::npos);
    ASSERT_FALSE(fd.host().traces.empty());
    EXPECT_EQ(fd.host().traces.back(), "<TaskMenu#getMember> over flow");
    // A released menu is the next one handed out.
    got[2]->release();
    // Only got[2] is free, so the pool has no other choice; got already holds this pointer, and
    // the loop below returns it once.
    EXPECT_EQ(TaskMenu::getMember(), got[2]);
    for (TaskMenu* m : got) m->release();
}

TEST_F(Pool, MembersBeyondTheSlotsAreDropped) {
    // The pool starts with Main::SUU_MENU menus, so these extras overrun the slots; the count
    // stops at SUU_MEMBER and nothing is thrown.
    for (int i = 0; i < 5; ++i) TaskMenu::addMember(std::make_unique<TaskMenuNormal>(3));
    EXPECT_EQ(TaskMenu::getSuuMember(), TaskMenu::SUU_MEMBER);
}

TEST_F(Pool, ItemsBeyondCapacityAndReuse) {
    TaskMenu* m = TaskMenu::getMember();
    m->init();
    // Codes run from 1000 to 1110; the 111th item is dropped silently, leaving 1109 at index 109
    // as the last.
    for (int i = 0; i < 111; ++i) m->addItem(1000 + i);
    EXPECT_EQ(m->getSuuItem(), 110);
    EXPECT_EQ(m->getItemPos(109)->getCd(), 1109);
    EXPECT_THROW(m->getItemPos(110), GameError);
    EXPECT_THROW(m->getItemPos(-1), GameError);
    m->getItemPos(3)->setAlive(true);
    m->release();

    // The enabled mark survives into the next borrower's menu; the contents do not.
    TaskMenu* again = TaskMenu::getMember();
    // The checks below depend on getting the same object back.
    ASSERT_EQ(again, m);
    again->init();
    EXPECT_EQ(again->getSuuItem(), 0);
    for (int i = 0; i < 5; ++i) again->addItem(i);
    // Adding items reuses the item objects without resetting the mark, so slot 3 keeps it and slot
    // 2 never had it.
    EXPECT_TRUE(again->getItemPos(3)->isAlive());
    EXPECT_FALSE(again->getItemPos(2)->isAlive());
    again->release();
}

TEST_F(Pool, AnEmptyMenuNeverChooses) {
    TaskMenu* m = TaskMenu::getMember();
    m->init();
    EXPECT_EQ(m->getPos(), -1);
    EXPECT_EQ(m->getItem(), nullptr);
    // With no items there is nothing to clamp to, so the focus stays at -1.
    m->setPos(3);
    EXPECT_EQ(m->getPos(), -1);
    m->start();
    Bamen::setPause(true);
    // Pressed after the start, so this is a fresh Enter, yet it neither sets a result nor ends the
    // pause.
    fd.key(0, true);
    fd.frame(3);
    EXPECT_EQ(m->getResult(), -1);
    EXPECT_EQ(m->getResultCd(), -1);
    EXPECT_EQ(m->getResultItem(), nullptr);
    EXPECT_TRUE(Bamen::isPause());
    m->release();
    EXPECT_FALSE(Bamen::isPause());  // stopping a waited-on menu ends the wait
}

TEST(MenuItemLinks, SelfByDefaultAndBadDirections) {
    MenuItem a, b;
    a.setNo(0);
    b.setNo(1);
    a.init(2, 3);
    EXPECT_EQ(a.getX(), 2);
    EXPECT_EQ(a.getY(), 3);
    for (int d = 0; d < 4; ++d) EXPECT_EQ(a.getTonari(d), &a);
    a.setTonari(1, &b);
    // Direction 7 is outside 0 to 3 and is ignored; a null neighbour reads back as the item
    // itself.
    a.setTonari(7, &b);
    a.setTonari(2, nullptr);
    EXPECT_EQ(a.getTonari(1), &b);
    EXPECT_EQ(a.getTonari(2), &a);
    EXPECT_EQ(a.getTonari(7), &a);
    EXPECT_FALSE(a.isSame(&b));
    EXPECT_FALSE(a.isSame(nullptr));
    a.clear();
    EXPECT_EQ(a.getTonari(1), &a);
}

}  // namespace
}  // namespace orv
