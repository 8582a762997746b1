#include "co/Executor.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/co/CoFixture.h"

namespace plat::co::test {
namespace {

TEST(CoPackage, InitialisedOnceAndShutDown) {
    plat::ManualClock clock;
    ASSERT_FALSE(isReady());
    EXPECT_EQ(executor(), nullptr);
    auto early = std::make_shared<Probe>();
    EXPECT_THROW(early->start(), std::logic_error);
    EXPECT_THROW(initialize(nullptr), std::invalid_argument);

    initialize(std::make_unique<Executor>(clock));
    EXPECT_TRUE(isReady());
    ASSERT_NE(executor(), nullptr);
    EXPECT_EQ(&executor()->clock(), &clock);
    EXPECT_THROW(initialize(std::make_unique<Executor>(clock)), std::logic_error);
    early->start();  // refused before, fine now
    EXPECT_EQ(executor()->liveCount(), 1u);

    shutdown();
    EXPECT_FALSE(isReady());
    EXPECT_TRUE(early->isEnded());
    shutdown();  // harmless
}

TEST_F(CoTest, MisuseIsRefusedWithoutHarm) {
    ProbePtr t = started({});
    EXPECT_THROW(t->start(), std::logic_error);
    EXPECT_EQ(ex->liveCount(), 1u);
    Probe unowned;
    EXPECT_THROW(unowned.start(), std::bad_weak_ptr);
    EXPECT_THROW(t->wait(), std::logic_error) << "only from its own step";
    EXPECT_THROW(t->wait(5), std::logic_error);
    EXPECT_THROW(t->join(t), std::logic_error);

    ProbePtr other = probe({});
    started([&](Probe&) {
        EXPECT_THROW(other->wait(), std::logic_error) << "another thread's step";
        rec("ran");
    });
    pass();
    EXPECT_EQ(log, Log{"1 ran"});
}

TEST_F(CoTest, ShutdownEndsLiveThreadsAndReleasesThem) {
    Monitor m;
    ProbePtr neverStarted = probe({});
    std::weak_ptr<Probe> selfHolding;
    {
        ProbePtr t = started([&](Probe& p) {
            // A step that holds its own thread: ending must break the cycle.
            p.then([keep = p.shared_from_this()](Probe&) {});
            p.wait();
        });
        selfHolding = t;
    }
    ProbePtr onMonitor = started([&](Probe&) { m.wait(); });
    ProbePtr joining = started([&](Probe& p) { p.join(neverStarted); });
    ProbePtr parent = started([&](Probe&) { probe(ticker("child"))->start(); });
    pass(2);
    EXPECT_EQ(ex->liveCount(), 5u);

    shutdown();
    EXPECT_TRUE(selfHolding.expired());
    EXPECT_TRUE(onMonitor->isEnded());
    EXPECT_FALSE(onMonitor->isWaiting());
    EXPECT_TRUE(joining->isEnded());
    EXPECT_TRUE(parent->isEnded());
    m.notify();
    neverStarted.reset();
}

TEST_F(CoTest, ShutdownOrNestedPassInsideAStepIsRefused) {
    bool refused = false;
    ex->setUnhandled([&](std::exception_ptr e, Thread&) {
        try {
            std::rethrow_exception(e);
        } catch (std::logic_error&) {
            refused = true;
        }
    });
    started([&](Probe& p) {
        p.then([&](Probe& p) {
            ex->pass();  // ignored: no thread steps twice
            p.then([](Probe&) { shutdown(); });
        });
    });
    started(ticker("other"));
    pass(3);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(isReady());
    EXPECT_EQ(log, (Log{"1 other", "2 other", "3 other"}));
}

TEST_F(CoTest, StepsMayDropTheLastReferencesToThreads) {
    // Every thread here is held only by `held`; a step clears it during the pass.
    std::vector<ProbePtr> held;
    held.push_back(probe(steps("ended", 1)));  // ends in pass 2, before the clearing step
    held.push_back(probe(ticker("live")));     // later in the pass than the clearing step
    held.push_back(probe({}));                 // never started, joined by `joiner`
    held[0]->start();
    std::weak_ptr<Probe> ended = held[0], live = held[1], neverStarted = held[2];
    ProbePtr joiner = started([&](Probe& p) { p.join(held[2]); });
    // Also drops its own last external reference.
    ProbePtr clearing = started([&](Probe& p) {
        p.then([&](Probe&) {
            held.clear();
            clearing.reset();
        });
    });
    held[1]->start();
    pass(4);
    EXPECT_EQ(log, (Log{"1 ended.1", "1 live", "2 live", "3 live", "4 live"}));
    EXPECT_TRUE(ended.expired());
    EXPECT_TRUE(neverStarted.expired());
    EXPECT_FALSE(live.expired()) << "owned by the executor while live";
    EXPECT_TRUE(joiner->isJoining()) << "its target will never end";
    EXPECT_EQ(ex->liveCount(), 2u);
}

TEST_F(CoTest, MonitorDestroyedUnderAWaiterLeavesItWaitingUntilInterrupted) {
    auto m = std::make_unique<Monitor>();
    ProbePtr w = started([&](Probe& p) {
        m->wait();
        p.then([&](Probe&) { rec("next"); });
    });
    started([&](Probe& p) { p.then([&](Probe&) { m.reset(); }); });
    pass(3);
    EXPECT_TRUE(w->isWaiting());
    w->interrupt();
    pass();
    EXPECT_EQ(log, Log{"4 next"});
}

TEST_F(CoTest, ThreadsStartedDuringAPassStepFromTheNextPass) {
    ex->setUnhandled([&](std::exception_ptr, Thread&) {
        EXPECT_EQ(Thread::current(), nullptr);
        started(steps("from hook", 1));  // top-level, not a child of the failed thread
    });
    started([&](Probe& p) {
        p.then([&](Probe&) {
            rec("spawn");
            for (int i = 0; i < 3; ++i) probe(steps("child" + std::to_string(i), 1))->start();
            throw std::runtime_error("after spawning");
        });
    });
    started(ticker("other"));
    pass(4);
    EXPECT_EQ(log, (Log{"1 other", "2 spawn", "2 other", "3 other", "3 from hook.1", "4 other"}));
    EXPECT_EQ(ex->liveCount(), 1u) << "the children ended with their failed parent";
}

TEST_F(CoTest, DeepChainsStartingAndEndingInTheSamePasses) {
    // Each spawner starts the next one and a one-step sibling: 200 levels of children.
    int runs = 0;
    std::function<void(Probe&)> spawner = [&](Probe&) {
        if (++runs == 200) return;
        probe(spawner)->start();
        probe(steps("", 1))->start();
    };
    started(spawner);
    pass(150);
    EXPECT_EQ(runs, 150);
    EXPECT_EQ(ex->liveCount(), 151u + 2u);  // spawners (the newest yet to run) and the two newest siblings
    pass(50);
    EXPECT_EQ(runs, 200);
    pass();  // the last spawner ends, and with it every ancestor, in one pass
    EXPECT_EQ(ex->liveCount(), 0u);
    EXPECT_EQ(log.size(), 199u);
}

}  // namespace
}  // namespace plat::co::test
