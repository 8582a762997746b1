/*
 * Pins down in which pass each thing happens to a thread: first step, next step, end, wake-up,
 * join and interrupt. A step runs to its end without blocking; wait() and join() only mark the
 * thread, and the step named in the same body runs once the mark is gone. Within a pass children
 * step before their parent and siblings in start order, so whether a wake-up takes effect in the
 * same pass depends on who steps first. Many tests are tables that call restart() per row, and a
 * small host at the end repeats the timings as a frame loop sees them.
 */
#include "co/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/co/CoFixture.h"

namespace plat::co::test {
namespace {

// A thread ends at a turn that finds no next step, not when its last step returns. Hence a single
// step in pass 2 gives an end in pass 3.
TEST_F(CoTest, TopLevelThreadRunsInNextPassAndEndsAtItsFollowingTurn) {
    pass();  // frame F = 1; a scene step then starts the thread
    ProbePtr t = started([&](Probe&) { rec("run"); });
    EXPECT_FALSE(t->isEnded());
    EXPECT_EQ(ex->liveCount(), 1u);

    pass();  // F+1: run
    EXPECT_EQ(log, Log{"2 run"});
    EXPECT_FALSE(t->isEnded()) << "a thread that just ran its last step has not ended yet";
    EXPECT_EQ(ex->liveCount(), 1u);

    pass();  // F+2: its turn finds nothing to do
    EXPECT_TRUE(t->isEnded());
    EXPECT_EQ(ex->liveCount(), 0u);
    EXPECT_EQ(log, Log{"2 run"});
}

TEST_F(CoTest, ChildRunsFirstStepInNextPassBeforeItsParent) {
    ProbePtr child = probe([&](Probe&) { rec("child.run"); });
    started([&](Probe& p) {
        rec("parent.run");
        // The child joins in during pass 1 but takes no step there. From pass 2 on it comes ahead
        // of its parent.
        child->start();
        p.then([&](Probe&) { rec("parent.2"); });
    });
    pass();
    EXPECT_EQ(log, Log{"1 parent.run"});
    EXPECT_EQ(ex->liveCount(), 2u);
    pass();
    EXPECT_EQ(log, (Log{"1 parent.run", "2 child.run", "2 parent.2"}));
}

// A starts B and D in pass 1, and B starts C in pass 2, so each level appears one pass later. In
// pass 3 the order is C, B, D, A: B's subtree is finished before its sibling D.
TEST_F(CoTest, EveryThreadStepsOncePerPassChildrenDepthFirstBeforeParents) {
    ProbePtr c = probe(ticker("C"));
    ProbePtr b = probe([&](Probe& p) {
        rec("B");
        c->start();
        p.then(ticker("B"));
    });
    ProbePtr d = probe(ticker("D"));
    started([&](Probe& p) {
        rec("A");
        b->start();
        d->start();
        p.then(ticker("A"));
    });
    started(ticker("E"));

    pass(3);
    EXPECT_EQ(log, (Log{"1 A", "1 E",                //
                        "2 B", "2 D", "2 A", "2 E",  //
                        "3 C", "3 B", "3 D", "3 A", "3 E"}));
    EXPECT_EQ(ex->liveCount(), 5u);
}

TEST_F(CoTest, ParentWithLiveDescendantsEndsOnlyAfterThem) {
    ProbePtr g = probe(steps("G", 3));
    ProbePtr c = probe([&](Probe&) {
        rec("C.run");
        g->start();
    });
    ProbePtr p = started([&](Probe&) {
        rec("P.run");
        c->start();
    });

    pass(5);  // G steps in passes 3-5 while its parent and grandparent have nothing left to do
    EXPECT_EQ(log, (Log{"1 P.run", "2 C.run", "3 G.1", "4 G.2", "5 G.3"}));
    EXPECT_FALSE(c->isEnded());
    EXPECT_FALSE(p->isEnded());
    // Threads with nothing left to do still count as live while a descendant is.
    EXPECT_EQ(ex->liveCount(), 3u);

    pass();  // G ends at its turn, then C, then P, all in this pass
    EXPECT_TRUE(g->isEnded());
    EXPECT_TRUE(c->isEnded());
    EXPECT_TRUE(p->isEnded());
    EXPECT_EQ(ex->liveCount(), 0u);
}

TEST_F(CoTest, StepNamesReachTheHookAndTheLastNextWins) {
    class Named : public Thread {
    public:
        std::vector<std::string> names, ran;
        bool currentWasThis = false;
        void first() {
            ran.push_back("first");
            // Both names reach onNext(), but the second call replaces the first, so second() does
            // not run.
            NEXT(second);
            NEXT(third);
        }
        void second() { ran.push_back("second"); }
        void third() {
            ran.push_back("third");
            next([this] {
                ran.push_back("inline");
                // Names no step, which lets the thread end at its following turn. The hook is
                // still called.
                next(nullptr);
            });
        }

    protected:
        void run() override {
            currentWasThis = current() == this;
            ran.push_back("run");
            NEXT(first);
        }
        // A step without a name arrives as an empty string and not as null, from which a
        // std::string could not be built.
        void onNext(const char* name) override { names.emplace_back(name); }
    };
    auto t = std::make_shared<Named>();
    t->start();
    pass(4);
    EXPECT_TRUE(t->currentWasThis);
    EXPECT_EQ(Thread::current(), nullptr);
    EXPECT_EQ(t->ran, (std::vector<std::string>{"run", "first", "third", "inline"}));
    // The last two entries are the unnamed lambda and next(nullptr).
    EXPECT_EQ(t->names, (std::vector<std::string>{"first", "second", "third", "", ""}));
    EXPECT_FALSE(t->isEnded());
    pass();
    EXPECT_TRUE(t->isEnded());
}

// --- wait and notify

TEST_F(CoTest, WaitNotifyRoundTripTakesTwoFramesAfterTheWait) {
    ProbePtr t = started([&](Probe& p) {
        rec("run");
        // Returns at once. The rest of the body still runs in this pass, and then() names what
        // runs after the wake-up.
        p.wait();
        EXPECT_TRUE(p.isWaitingSelf()) << "marked at once, inside the step";
        p.then([&](Probe&) { rec("woken"); });
    });
    pass();  // F: waits; the scene step right after sees it
    EXPECT_TRUE(t->isWaiting());
    EXPECT_TRUE(t->isWaitingSelf());
    EXPECT_FALSE(t->isTimedWaiting());
    EXPECT_FALSE(t->isJoining());

    pass();  // F+1: still waiting; the scene step notifies
    EXPECT_TRUE(t->isWaitingSelf());
    t->notify();
    // The mark goes at once, but the step waits for the thread's turn in pass 3.
    EXPECT_FALSE(t->isWaiting());
    EXPECT_EQ(log, Log{"1 run"});

    pass();  // F+2: the named step runs
    EXPECT_EQ(log, (Log{"1 run", "3 woken"}));
}

TEST_F(CoTest, NotifyBeforeTheWaitIsLost) {
    ProbePtr s;
    // s is still empty when this thread starts. It is captured by reference and first used in pass
    // 1, after the assignment below.
    started([&](Probe&) { s->notify(); });  // steps before s in the same pass, before s waits
    s = started([&](Probe& p) {
        p.wait();
        p.then([&](Probe&) { rec("woken"); });
    });
    // A notify is not stored: neither this one nor the one in pass 1 shortens the wait that
    // follows.
    s->notify();  // not even started
    pass(4);
    EXPECT_TRUE(s->isWaitingSelf());
    EXPECT_TRUE(log.empty());
}

TEST_F(CoTest, WokenStepRunsAtTheNextTurnNeverTwicePerPass) {
    enum class Case {
        WakerBeforeSleeper,
        WakerAfterSleeper,
        WokenInThePassItWaited,
        ChildWakesParent,
        ParentWakesChild
    };
    struct Row {
        const char* name;
        Case c;
        int wokenPass;
    };
    const Row rows[] = {
        {"waker earlier in the pass: same pass", Case::WakerBeforeSleeper, 2},
        {"waker later in the pass: next pass", Case::WakerAfterSleeper, 3},
        {"notified in the pass it waited: next pass", Case::WokenInThePassItWaited, 2},
        {"child wakes its parent: same pass", Case::ChildWakesParent, 2},
        {"parent wakes its child: next pass", Case::ParentWakesChild, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        // Declared before the lambdas, which capture it by reference and use it only once a pass
        // runs, when the switch has filled it.
        ProbePtr sleeper;
        Probe::Body sleep = [&](Probe& p) {
            rec("sleep");
            p.wait();
            p.then([&](Probe&) { rec("woken"); });
        };
        // The first step only names the second, so the notify falls one pass after the waker's
        // first step.
        Probe::Body wakeInSecondStep = [&](Probe& p) { p.then([&](Probe&) { sleeper->notify(); }); };
        switch (row.c) {
            case Case::WakerBeforeSleeper:
                started(wakeInSecondStep);
                sleeper = started(sleep);
                break;
            case Case::WakerAfterSleeper:
                sleeper = started(sleep);
                started(wakeInSecondStep);
                break;
            case Case::WokenInThePassItWaited:
                sleeper = started(sleep);
                started([&](Probe&) { sleeper->notify(); });
                break;
            case Case::ChildWakesParent:
                // The child first steps in pass 2, ahead of its parent, so the parent finds itself
                // woken at its turn in that same pass. Here sleep(p) is a plain call: it waits
                // within this first step.
                sleeper = started([&](Probe& p) {
                    probe([&](Probe&) { sleeper->notify(); })->start();
                    sleep(p);
                });
                break;
            case Case::ParentWakesChild:
                sleeper = probe(sleep);
                started([&](Probe& p) {
                    sleeper->start();
                    // In pass 2 the child goes to sleep first and the parent notifies it
                    // afterwards. The child's turn is over by then, so it wakes in pass 3.
                    p.then([&](Probe&) { sleeper->notify(); });
                });
                break;
        }
        pass(4);
        const std::string sleepPass = row.c == Case::ParentWakesChild ? "2" : "1";
        EXPECT_EQ(log, (Log{sleepPass + " sleep", std::to_string(row.wokenPass) + " woken"}));
    }
}

// --- timed wait

TEST_F(CoTest, TimedWaitWakesAtFirstTurnWhenItsTimeHasCome) {
    // Pass n begins at (n - 1) * tick. A wait(30) made in pass 1 is due at 30 ms: pass 2 begins at
    // 25 ms, too early, so pass 3 at 50 ms wakes it.
    struct Row {
        int ms;
        int64_t tick;
        int64_t advanceBeforeWait;  // clock moves inside the step, before wait(ms)
        int wokenPass;
    };
    const Row rows[] = {
        {500, 25, 0, 21},  // 20 frames of 25 ms
        {30, 25, 0, 3},    // not at 25 ms
        {25, 25, 0, 2},    // exactly due
        {0, 25, 0, 2},     // never in the same turn
        {-10, 25, 0, 2},  {40, 10, 0, 5},
        {30, 25, 10, 3},  // counted from the wait call (due 40), not from the pass (30)
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "wait(" << row.ms << ") tick " << row.tick);
        restart();
        // Must follow restart(), which sets the tick back to 25.
        tick = row.tick;
        ProbePtr t = started([&](Probe& p) {
            clock.advance(row.advanceBeforeWait);
            p.wait(row.ms);
            p.then([&](Probe&) { rec("woken"); });
        });
        // Stops one pass short, to show that the thread is still waiting there and does not wake
        // early.
        pass(row.wokenPass - 1);
        EXPECT_TRUE(t->isTimedWaiting());
        EXPECT_FALSE(t->isWaitingSelf()) << "a host must leave a timed wait alone";
        EXPECT_TRUE(log.empty());
        pass();
        EXPECT_EQ(log, Log{std::to_string(row.wokenPass) + " woken"});
    }
}

TEST_F(CoTest, NotifyWakesTimedWaitEarly) {
    ProbePtr t = started([&](Probe& p) {
        p.wait(1000);
        p.then([&](Probe&) { rec("woken"); });
    });
    pass();
    // Without this the wait would last until 1000 ms, which is pass 41.
    t->notify();
    pass();
    EXPECT_EQ(log, Log{"2 woken"});
}

// --- join

TEST_F(CoTest, JoinOnEndedThreadReturnsFalseWithoutWaiting) {
    ProbePtr done = started(steps("done", 1));
    pass(2);
    ASSERT_TRUE(done->isEnded());
    ProbePtr j = started([&](Probe& p) {
        // A false result means the thread was not made to wait, for an ended target as for null.
        // The body goes on and its next step runs in the following pass.
        rec(p.join(done) ? "joins" : "ended already");
        rec(p.join(nullptr) ? "joins" : "null");
        p.then([&](Probe&) { rec("next"); });
    });
    pass();
    EXPECT_FALSE(j->isWaiting());
    pass();
    EXPECT_EQ(log, (Log{"1 done.1", "3 ended already", "3 null", "4 next"}));
}

TEST_F(CoTest, JoinWaitsUntilTargetHasEnded) {
    enum class Case { JoinerFirst, TargetFirst, OwnChild };
    struct Row {
        const char* name;
        Case c;
        int nextPass;
    };
    // The target runs t.1 in pass 1 (a child: pass 2), its last step t.2 in pass 2 (3), ends in 3 (4).
    const Row rows[] = {
        {"target later in the pass: joiner goes on next pass", Case::JoinerFirst, 4},
        {"target earlier: same pass", Case::TargetFirst, 3},
        {"own child steps first: same pass", Case::OwnChild, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        ProbePtr target = probe(steps("t", 2));
        Probe::Body joiner = [&](Probe& p) {
            // Starting the target inside the joiner's step makes it a child, one pass later than
            // in the other cases but ahead of the joiner in each pass.
            if (row.c == Case::OwnChild) target->start();
            EXPECT_TRUE(p.join(target));
            EXPECT_TRUE(p.isJoining());
            p.then([&](Probe&) {
                EXPECT_TRUE(target->isEnded());
                rec("next");
            });
        };
        ProbePtr j;
        // Start order decides who steps first. Starting the target before the joiner lets the
        // joiner see its end in pass 3; started after, the end comes too late for that turn and
        // the joiner goes on in pass 4.
        if (row.c == Case::TargetFirst) target->start();
        j = started(joiner);
        if (row.c == Case::JoinerFirst) target->start();

        pass(2);  // the target has not ended yet in any case
        EXPECT_TRUE(j->isJoining());
        EXPECT_FALSE(j->isWaitingSelf()) << "a host must not take a join for a wait on itself";
        j->notify();  // the host's notify does not end a join
        EXPECT_TRUE(j->isJoining());
        pass(row.nextPass - 2);
        // Looks for this one entry only, because the target's own entries fall in different passes
        // from row to row.
        EXPECT_EQ(std::count(log.begin(), log.end(), std::to_string(row.nextPass) + " next"), 1)
            << log.back();
        EXPECT_EQ(log.size(), 3u) << "t.1, t.2, next";
    }
}

// --- interrupt

TEST_F(CoTest, InterruptEndsAnyWaitWithHandlerOrNextStep) {
    // interrupt() takes the thread out of its wait at once, and at its next turn the interrupted
    // handler runs in place of the named step. Without a handler the named step runs as after a
    // normal wake-up.
    enum class Kind { Self, Timed, Monitor, Join };
    struct Row {
        const char* name;
        Kind kind;
        bool handler;
    };
    const Row rows[] = {
        {"wait", Kind::Self, true},        {"wait", Kind::Self, false},
        {"timed wait", Kind::Timed, true}, {"timed wait", Kind::Timed, false},
        {"monitor", Kind::Monitor, true},  {"join", Kind::Join, true},
        {"join", Kind::Join, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << (row.handler ? " with handler" : " without handler"));
        restart();
        Monitor m;
        // Never ends, so only the interrupt can finish the join.
        ProbePtr forever = started(ticker("other"));
        ProbePtr t = started([&](Probe& p) {
            if (row.handler) {
                // The flag is expected to be clear here: an interrupt that ends a wait is
                // delivered by ending it and does not set the flag as well.
                p.interrupted([&] { rec(p.checkInterrupted() ? "interrupted, flag set" : "interrupted"); });
            }
            switch (row.kind) {
                case Kind::Self:
                    p.wait();
                    break;
                case Kind::Timed:
                    p.wait(100000);
                    break;
                case Kind::Monitor:
                    m.wait();
                    break;
                case Kind::Join:
                    p.join(forever);
                    break;
            }
            p.then([&](Probe&) { rec("next"); });
        });
        pass();
        EXPECT_TRUE(t->isWaiting());
        log.clear();
        t->interrupt();
        EXPECT_FALSE(t->isWaiting());
        pass();
        EXPECT_EQ(log, (Log{"2 other", row.handler ? "2 interrupted" : "2 next"}));
        m.notify();  // no longer a waiter there
    }
}

TEST_F(CoTest, InterruptWhenNotWaitingSetsFlagReadOnce) {
    ProbePtr t = started([&](Probe& p) {
        p.then([&](Probe& p) {
            rec(p.checkInterrupted() ? "flag" : "no flag");
            rec(p.checkInterrupted() ? "flag" : "no flag");
        });
    });
    pass();
    // The thread has a next step and no wait to end, so only the flag is set. The first
    // checkInterrupted() in pass 2 reads and clears it, the second finds nothing.
    t->interrupt();
    pass();
    EXPECT_EQ(log, (Log{"2 flag", "2 no flag"}));
}

// --- the game's scene host, as it drives one thread

// Starts the thread, notifies it when it waits on itself, pops once it has ended.
struct Host {
    // A small state machine: phase 0 starts the thread, 2 watches it, 4 notifies it, 8 records the
    // pop and 9 does nothing more. One phase is handled per update, so a notify or pop comes one
    // frame after its cause was seen.
    ThreadPtr thread;
    int phase = 0;
    int notifies = 0;
    int popped = 0;
    void update(int frame) {
        switch (phase) {
            case 0:
                thread->start();
                phase = 2;
                break;
            case 2:
                if (thread->isEnded()) {
                    phase = 8;
                } else if (thread->isWaitingSelf()) {
                    phase = 4;
                }
                break;
            case 4:
                phase = 2;
                ++notifies;
                thread->notify();
                break;
            case 8:
                popped = frame;
                phase = 9;
                break;
        }
    }
};

TEST_F(CoTest, SceneHostFrameTimings) {
    struct Row {
        const char* name;
        std::function<void(Probe&)> run;
        Log log;
        int notifies;
        int popped;
    };
    // The returned step outlives this call, so name is copied into it. The pointer stays valid as
    // the callers pass string literals.
    auto readStep = [&](const char* name) { return [this, name](Probe&) { rec(name); }; };
    const Row rows[] = {
        {"run names nothing: pops in the third frame after the start",
         [&](Probe&) { rec("run"); },
         {"2 run"},
         0,
         4},
        {"waits for the player: woken two frames later",
         [&](Probe& p) {
             rec("run");
             p.wait();
             p.then(readStep("read"));
         },
         {"2 run", "4 read"},
         1,
         6},
        {"waits twice",
         [&](Probe& p) {
             rec("run");
             p.wait();
             p.then([&](Probe& p) {
                 rec("read1");
                 p.wait();
                 p.then(readStep("read2"));
             });
         },
         {"2 run", "4 read1", "6 read2"},
         2,
         8},
        {"wait(100) is not woken early by the host",
         [&](Probe& p) {
             rec("run");
             p.wait(100);
             p.then(readStep("read"));
         },
         {"2 run", "6 read"},  // waits at 25 ms, due at 125 ms: pass 6
         0,
         8},
        {"joins a child: left alone",
         [&](Probe& p) {
             rec("run");
             // Only a local reference; the executor keeps the child alive after this step returns,
             // for as long as it is live.
             ProbePtr c = probe(steps("c", 3));
             c->start();
             p.join(c);
             p.then(readStep("read"));
         },
         {"2 run", "3 c.1", "4 c.2", "5 c.3", "6 read"},
         0,
         8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        Host host;
        host.thread = probe(row.run);
        // The host updates after the pass, so a thread started in frame 1 first steps in frame 2.
        // Waiting for the player goes: wait in 2, notify in 3, read in 4, end seen in 5, pop in 6.
        // Twelve frames leave room after the latest pop, in frame 8, to catch any extra step.
        for (int f = 0; f < 12; ++f) {
            pass();
            host.update(frame);
        }
        EXPECT_EQ(log, row.log);
        EXPECT_EQ(host.notifies, row.notifies);
        EXPECT_EQ(host.popped, row.popped);
    }
}

}  // namespace
}  // namespace plat::co::test
