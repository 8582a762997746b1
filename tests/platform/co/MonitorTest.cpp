/*
 * Checks that a Monitor queues its waiting threads and wakes them oldest first, one by notify() or
 * the whole queue by notifyAll(). A step calls wait(), which marks the thread and returns at once,
 * then names the step to run on waking. The tests notify between passes, so a woken thread runs in
 * the next pass and its log entry carries that number.
 */
#include "co/Monitor.h"

#include <gtest/gtest.h>

#include "platform/co/CoFixture.h"

namespace plat::co::test {
namespace {

class MonitorTest : public CoTest {
protected:
    // Waits on m, then records its name when woken.
    Probe::Body waitThenRec(std::string name) {
        return [this, name](Probe& p) {
            // The wait applies to whichever thread is stepping, so p is not passed. The body runs
            // on after it and names the step that waking leads to.
            m.wait();
            p.then([this, name](Probe&) { rec(name); });
        };
    }
    // Outlives the waiters' executor: TearDown() shuts that down before the fixture's members are
    // destroyed.
    Monitor m;
};

TEST_F(MonitorTest, WakesOldestWaiterFirstNotStartOrder) {
    m.notify();                                                         // nobody waits: lost
    ProbePtr a = started([&](Probe& p) { p.then(waitThenRec("A")); });  // waits in pass 2
    ProbePtr b = started(waitThenRec("B"));                             // pass 1
    ProbePtr c = started(waitThenRec("C"));                             // pass 1, after B
    pass(2);
    ASSERT_TRUE(a->isWaiting() && b->isWaiting() && c->isWaiting());
    EXPECT_FALSE(a->isWaitingSelf()) << "waits on another monitor than its own";

    m.notify();
    pass();
    EXPECT_EQ(log, Log{"3 B"});
    m.notify();
    pass();
    EXPECT_EQ(log, (Log{"3 B", "4 C"}));
    m.notify();
    m.notify();  // nobody left
    pass();
    EXPECT_EQ(log, (Log{"3 B", "4 C", "5 A"}));
}

TEST_F(MonitorTest, NotifyAllWakesEveryWaiterForTheirNextTurns) {
    for (const char* name : {"A", "B", "C"}) started(waitThenRec(name));
    pass();
    m.notifyAll();
    pass();
    EXPECT_EQ(log, (Log{"2 A", "2 B", "2 C"}));
    m.notifyAll();
    pass(2);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(MonitorTest, TimedWaitersLeaveOnTimeOrNotify) {
    ProbePtr a = started([&](Probe& p) {
        m.wait(100);
        p.then([&](Probe&) { rec("A"); });
    });
    ProbePtr b = started([&](Probe& p) {
        m.wait(100);
        p.then([&](Probe&) { rec("B"); });
    });
    pass();
    EXPECT_TRUE(a->isTimedWaiting());
    m.notify();  // wakes A, the older
    pass();
    EXPECT_EQ(log, Log{"2 A"});
    pass(3);  // B is due at 100 ms: pass 5
    EXPECT_EQ(log, (Log{"2 A", "5 B"}));
    m.notify();  // B is gone from the queue
}

TEST_F(MonitorTest, WaitOutsideAStepIsRefused) {
    EXPECT_THROW(m.wait(), std::logic_error);
    EXPECT_THROW(m.wait(10), std::logic_error);
}

}  // namespace
}  // namespace plat::co::test
