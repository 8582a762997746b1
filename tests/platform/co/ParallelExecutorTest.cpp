/*
 * Checks that a ParallelExecutor starts its added threads together as its own children and ends in
 * the pass in which the last of them ends. Threads must be added before start(); a null thread or
 * a late one is refused.
 */
#include "co/ParallelExecutor.h"

#include <gtest/gtest.h>

#include "platform/co/CoFixture.h"

namespace plat::co::test {
namespace {

TEST_F(CoTest, ParallelRunsAllAsChildrenAndEndsAfterTheLast) {
    auto par = std::make_shared<ParallelExecutor>();
    ProbePtr t1 = probe(steps("t1", 3));
    ProbePtr t2 = probe(steps("t2", 1));
    par->addThread(t1);
    par->addThread(t2);
    par->start();
    started(ticker("after"));  // a later top-level thread: steps after the whole group
    EXPECT_STREQ(par->className(), "ParallelExecutor");

    // Pass 1 only starts the children, so they first step in pass 2. t1 runs its third step in
    // pass 4 and ends in pass 5, and the group ends right after it.
    pass(4);
    EXPECT_EQ(log, (Log{"1 after", "2 t1.1", "2 t2.1", "2 after", "3 t1.2", "3 after", "4 t1.3", "4 after"}));
    EXPECT_TRUE(t2->isEnded());
    EXPECT_FALSE(par->isEnded());
    pass();
    EXPECT_TRUE(t1->isEnded());
    EXPECT_TRUE(par->isEnded());
    EXPECT_EQ(ex->liveCount(), 1u);
}

TEST_F(CoTest, ParallelEmptyOrMisused) {
    auto par = std::make_shared<ParallelExecutor>();
    EXPECT_THROW(par->addThread(nullptr), std::invalid_argument);
    par->start();
    EXPECT_THROW(par->addThread(probe({})), std::logic_error);
    pass();
    EXPECT_FALSE(par->isEnded());
    pass();
    EXPECT_TRUE(par->isEnded());
}

}  // namespace
}  // namespace plat::co::test
