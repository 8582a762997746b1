/*
 * Checks that a SerialExecutor runs its added threads one at a time as children, starting the next
 * once the current one has ended. An unhandled error in one of them ends the executor, and the
 * rest are not started. Threads must be added before start().
 */
#include "co/SerialExecutor.h"

#include <gtest/gtest.h>

#include "platform/co/CoFixture.h"

namespace plat::co::test {
namespace {

TEST_F(CoTest, SerialRunsItsThreadsOneAfterAnotherAsChildren) {
    auto serial = std::make_shared<SerialExecutor>();
    ProbePtr t1 = probe(steps("t1", 2));
    ProbePtr t2 = probe(steps("t2", 1));
    ProbePtr t3 = probe(steps("t3", 1));
    serial->addThread(t1);
    serial->addThread(t2);
    serial->addThread(t3);
    serial->start();
    EXPECT_STREQ(serial->className(), "SerialExecutor");

    pass(2);
    EXPECT_EQ(ex->liveCount(), 2u) << "the running thread is a child";
    // t1 ends in pass 4 and t2 starts there, t2 ends in pass 6 and t3 starts there, and t3 ends in
    // pass 8. The executor itself needs one more turn, pass 9.
    pass(6);
    // Each starts in the pass its predecessor ends, so it runs one pass later.
    EXPECT_EQ(log, (Log{"2 t1.1", "3 t1.2", "5 t2.1", "7 t3.1"}));
    EXPECT_TRUE(t3->isEnded());
    EXPECT_FALSE(serial->isEnded());
    pass();
    EXPECT_TRUE(serial->isEnded());
    EXPECT_EQ(ex->liveCount(), 0u);
}

TEST_F(CoTest, SerialStopsAtAnUnhandledErrorAndPassesItOn) {
    Thread* origin = nullptr;
    ex->setUnhandled([&](std::exception_ptr, Thread& t) { origin = &t; });
    auto serial = std::make_shared<SerialExecutor>();
    ProbePtr bad = probe([](Probe&) { throw std::runtime_error("x"); });
    ProbePtr never = probe(steps("never", 1));
    serial->addThread(bad);
    serial->addThread(never);
    serial->start();
    pass(6);
    EXPECT_EQ(origin, bad.get());
    EXPECT_TRUE(serial->isEnded());
    EXPECT_TRUE(log.empty());
}

TEST_F(CoTest, SerialEmptyOrMisused) {
    auto serial = std::make_shared<SerialExecutor>();
    EXPECT_THROW(serial->addThread(nullptr), std::invalid_argument);
    serial->start();
    EXPECT_THROW(serial->addThread(probe({})), std::logic_error);
    pass(2);
    EXPECT_TRUE(serial->isEnded());
}

}  // namespace
}  // namespace plat::co::test
