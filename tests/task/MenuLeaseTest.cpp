// A screen's borrowed pool menu: taken and shown through its own text window, given back with the
// window gone when the lease goes, and a lease whose menu was taken from it (released from outside,
// or the pool rebuilt) touching nothing.
#include "task/MenuLease.h"

#include <gtest/gtest.h>

#include "Bamen.h"
#include "GameError.h"
#include "Layer.h"
#include "List.h"
#include "Main.h"
#include "layer/LayerMenuText.h"
#include "support/FrameDriver.h"
#include "support/MenuPool.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

struct Lease : ::testing::Test {
    test::FrameDriver fd;

    // Layers in the stage's layer list.
    static int shown() { return Layer::getNodes() ? Layer::getNodes()->count() : 0; }
    static MenuLease::Text rows() {
        return {.texts = {"Yes", "No"}, .view = {.x = 20, .y = 40, .w = 120, .h = 48}};
    }
    static int freeSlots() { return test::freeMenus(); }
};

TEST_F(Lease, ScopeExitGivesTheMenuBackAndRemovesItsWindow) {
    const int all = freeSlots();
    const int before = shown();
    {
        MenuLease lease;
        TaskMenuNormal& m = lease.open(rows());
        m.start();
        EXPECT_EQ(lease.get(), &m);
        EXPECT_EQ(m.getLayer(), lease.text());
        EXPECT_EQ(lease.text()->getSuuMoji(), 2);
        EXPECT_EQ(lease.text()->getList(), Layer::getNodes());
        EXPECT_EQ(shown(), before + 1);
        EXPECT_EQ(freeSlots(), all - 1);
    }
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(freeSlots(), all);
}

TEST_F(Lease, AMenuTakenFromTheLeaseIsLeftToItsNewHolder) {
    MenuLease first;
    TaskMenuNormal& m = first.take();
    EXPECT_EQ(first.result(), -1);
    TaskMenu::releaseAll();
    EXPECT_FALSE(first);
    EXPECT_THROW((void)first->getPos(), GameError);

    MenuLease second;
    TaskMenuNormal& again = second.open(rows());
    ASSERT_EQ(&again, &m);  // the same slot, now the second lease's
    first.drop();
    EXPECT_TRUE(again.isUsed());
    EXPECT_EQ(second.get(), &again);
    EXPECT_EQ(again.getLayer(), second.text());
}

TEST_F(Lease, ALeaseFromARebuiltPoolTouchesNothing) {
    MenuLease old;
    old.open(rows()).start();
    Main::makeMenus();  // the pool's menus are new objects: the old one is gone
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(old.result(), -1);
    old.reset();  // under the sanitizer, any touch of the freed menu fails here
    EXPECT_EQ(freeSlots(), Main::SUU_MENU);
}

}  // namespace
}  // namespace orv
