/*
 * Checks where an error thrown by a step goes. The thread's own handlers are tried first, in
 * registration order, then those of its parent and so on upwards; threads passed on the way end
 * with their children, and an error nobody takes reaches the executor's unhandled hook. A thread's
 * own handler runs at its next turn in place of the next step, while a parent's runs in the same
 * pass, because children step before parents. The tests read the outcome from pass-numbered log
 * entries and from the threads the hook recorded.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "co/Thread.h"
#include "platform/co/CoFixture.h"

namespace plat::co::test {
namespace {

// Stands for the game's own error class.
struct GameError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Not an std::exception at all.
struct Odd {
    int code;
};

// Adds a hook that records which thread an unhandled error came from, and the error itself.
class CoErrorTest : public CoTest {
protected:
    void SetUp() override {
        CoTest::SetUp();
        // The hook belongs to the executor, and restart() makes a new one. As restart() calls the
        // virtual SetUp(), the hook is installed again for each row of a table.
        hookUnhandled();
    }
    void hookUnhandled() {
        unhandled.clear();
        ex->setUnhandled([this](std::exception_ptr e, Thread& origin) {
            // Kept as a bare pointer for comparing identity; a test that compares it holds its own
            // reference to the thread.
            unhandled.push_back(&origin);
            // The exception_ptr keeps the error object alive after the pass, so a test can rethrow
            // it later.
            lastUnhandled = e;
        });
    }
    std::vector<Thread*> unhandled;
    std::exception_ptr lastUnhandled;
};

// The error is thrown in pass 1, the chosen handler runs in pass 2 and the thread ends in pass 3.
// Without a match the thread ends in pass 1 already.
TEST_F(CoErrorTest, FirstMatchingHandlerRunsAtNextTurnInPlaceOfNextStep) {
    // Scoped, because H below uses several of the same names unscoped.
    enum class Throw { Runtime, Logic, Game, Int, Odd };
    enum H { Runtime, Exception, Game, Int, All };
    struct Row {
        const char* name;
        Throw thrown;
        std::vector<H> handlers;  // in registration order
        int expected;             // index of the handler that runs; -1: none, the thread ends
    };
    const Row rows[] = {
        {"by exact type", Throw::Runtime, {Runtime}, 0},
        {"a base class catches", Throw::Game, {Int, Runtime, All}, 1},
        {"a derived class does not", Throw::Runtime, {Game, Exception}, 1},
        {"an int", Throw::Int, {Runtime, Int}, 1},
        {"non-std type by errorAll", Throw::Odd, {Exception, All}, 1},
        {"registration order, not best fit", Throw::Runtime, {All, Runtime}, 0},
        {"no match", Throw::Logic, {Runtime, Int}, -1},
        {"non-std type, no match", Throw::Odd, {Exception}, -1},
        {"no handler", Throw::Runtime, {}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        Thread* origin = nullptr;
        ProbePtr t = started([&](Probe& p) {
            for (size_t i = 0; i < row.handlers.size(); ++i) {
                // The handler runs one pass after this step has returned, so i is copied here and
                // the handlers below copy seen itself. What seen still holds by reference lives in
                // the enclosing row loop.
                auto seen = [&, i](Thread& o) {
                    rec("h" + std::to_string(i));
                    origin = &o;
                };
                switch (row.handlers[i]) {
                    case Runtime:
                        p.error<std::runtime_error>([=](std::runtime_error&, Thread& o) { seen(o); });
                        break;
                    case Exception:
                        p.error<std::exception>([=](std::exception&, Thread& o) { seen(o); });
                        break;
                    case Game:
                        p.error<GameError>([=](GameError&, Thread& o) { seen(o); });
                        break;
                    case Int:
                        p.error<int>([=](int& v, Thread& o) {
                            EXPECT_EQ(v, 7);
                            seen(o);
                        });
                        break;
                    case All:
                        p.errorAll([=](std::exception_ptr, Thread& o) { seen(o); });
                        break;
                }
            }
            // Named before the throw, so a thread that went on to its next step despite the error
            // would show up as "skipped" in the log.
            p.then([&](Probe&) { rec("skipped"); });
            switch (row.thrown) {
                case Throw::Runtime:
                    throw std::runtime_error("boom");
                case Throw::Logic:
                    throw std::logic_error("boom");
                case Throw::Game:
                    throw GameError("boom");
                case Throw::Int:
                    throw 7;
                case Throw::Odd:
                    throw Odd{7};
            }
        });
        EXPECT_NO_THROW(pass());
        if (row.expected < 0) {
            EXPECT_TRUE(t->isEnded()) << "ends in the pass of the error";
            EXPECT_EQ(unhandled, std::vector<Thread*>{t.get()});
            EXPECT_EQ(ex->liveCount(), 0u);
            pass(2);
            EXPECT_TRUE(log.empty());
            continue;
        }
        EXPECT_FALSE(t->isEnded());
        EXPECT_TRUE(log.empty()) << "the handler waits for the thread's next turn";
        pass();
        // For "a base class catches", GameError does not match the int handler 0 but does match
        // runtime_error at index 1, before errorAll at 2, which gives "2 h1".
        EXPECT_EQ(log, Log{"2 h" + std::to_string(row.expected)});
        EXPECT_EQ(origin, t.get());
        pass();
        EXPECT_TRUE(t->isEnded()) << "a handler that names nothing ends the thread";
        EXPECT_TRUE(unhandled.empty());
    }
}

// Handling an error does not use up the handler. Pass 1 throws, pass 2 handles and waits, pass 3
// throws from the woken step, pass 4 handles again, and pass 5 ends the thread as the second call
// names nothing.
TEST_F(CoErrorTest, HandlersStayRegisteredAndMayWaitLikeSteps) {
    int caught = 0;
    ProbePtr t = started([&](Probe& p) {
        p.errorAll([&](std::exception_ptr, Thread&) {
            rec("caught " + std::to_string(++caught));
            if (caught == 1) {
                p.wait();
                p.then([](Probe&) { throw Odd{2}; });
            }
        });
        throw 1;
    });
    pass(2);
    EXPECT_TRUE(t->isWaitingSelf());
    t->notify();
    pass(2);  // 3: the step throws again, 4: the same handler
    EXPECT_EQ(log, (Log{"2 caught 1", "4 caught 2"}));
    pass();
    EXPECT_TRUE(t->isEnded());
}

TEST_F(CoErrorTest, ErrorRaisedByAHandlerIsHandledAgain) {
    int calls = 0;
    started([&](Probe& p) {
        p.error<std::runtime_error>([&](std::runtime_error& e, Thread&) {
            rec(e.what());
            // Throws on the first call only. A handler that threw on each call would be called
            // again at each turn and the thread would not end.
            if (++calls == 1) throw std::runtime_error("from the handler");
        });
        throw std::runtime_error("from the step");
    });
    pass(4);
    EXPECT_EQ(log, (Log{"2 from the step", "3 from the handler"}));
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(CoErrorTest, ChildErrorRunsParentHandlerInTheSamePassWhateverItWasDoing) {
    enum class State { Waiting, TimedWaiting, JoiningTheChild, JoiningAnother, Idle, Ready };
    struct Row {
        const char* name;
        State state;
    };
    const Row rows[] = {
        {"waiting", State::Waiting},
        {"timed waiting", State::TimedWaiting},
        {"joining the child", State::JoiningTheChild},
        {"joining another thread", State::JoiningAnother},
        {"steps done", State::Idle},
        {"with a next step", State::Ready},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        // Started first, so it steps ahead of the parent's tree in each pass. It never ends, so a
        // join on it cannot finish and wake the parent by itself.
        ProbePtr other = started(ticker("other"));
        ProbePtr child = probe([&](Probe&) {
            rec("C.run");
            throw GameError("bad data");
        });
        ProbePtr parent = started([&](Probe& p) {
            p.error<GameError>([&](GameError& e, Thread& origin) {
                EXPECT_EQ(&origin, child.get());
                EXPECT_TRUE(child->isEnded());
                rec(std::string("P caught ") + e.what());
            });
            // Started inside the parent's step, which makes it a child; its errors therefore go to
            // the parent. It first steps in pass 2.
            child->start();
            switch (row.state) {
                case State::Waiting:
                    p.wait();
                    break;
                case State::TimedWaiting:
                    // Far beyond the few 25 ms passes of a row, so only the child's error can end
                    // this wait.
                    p.wait(100000);
                    break;
                case State::JoiningTheChild:
                    p.join(child);
                    break;
                case State::JoiningAnother:
                    p.join(other);
                    break;
                case State::Idle:
                    // Leaves without naming a step. The parent then stays live only because its
                    // child is.
                    return;
                case State::Ready:
                    break;
            }
            p.then(ticker("P.next"));
        });
        pass();
        // Drops what pass 1 recorded, so that the check covers just the pass of the error.
        log.clear();
        pass();
        EXPECT_EQ(log, (Log{"2 other", "2 C.run", "2 P caught bad data"}));
        EXPECT_FALSE(parent->isWaiting());
        pass();
        EXPECT_TRUE(parent->isEnded()) << "the handler named nothing; P.next was replaced";
        EXPECT_TRUE(unhandled.empty());
    }
}

TEST_F(CoErrorTest, ErrorPassesThroughChildWithoutHandlerAndEndsItsSubtree) {
    ProbePtr g = probe([&](Probe&) {
        rec("G.run");
        throw std::runtime_error("deep");
    });
    // Would tick for good by itself, so its end can only come from C failing.
    ProbePtr g2 = probe(ticker("G2"));
    ProbePtr c = probe([&](Probe& p) {
        rec("C.run");
        g->start();
        g2->start();
        p.then(ticker("C"));
    });
    ProbePtr p = started([&](Probe& p) {
        rec("P.run");
        p.error<std::exception>([&](std::exception& e, Thread& origin) {
            EXPECT_EQ(&origin, g.get());
            rec(std::string("P caught ") + e.what());
        });
        c->start();
        p.wait();
    });
    pass(4);
    // C has a next step named but no "3 C" appears: G's error ends it before its turn. G2 still
    // gets its step in pass 3, since it comes before the parents.
    EXPECT_EQ(log, (Log{"1 P.run", "2 C.run", "3 G.run", "3 G2", "3 P caught deep"}));
    EXPECT_TRUE(g->isEnded());
    EXPECT_TRUE(c->isEnded());
    EXPECT_TRUE(g2->isEnded()) << "a failed thread's children end with it";
    EXPECT_TRUE(p->isEnded());
    EXPECT_EQ(ex->liveCount(), 0u);
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(CoErrorTest, UnhandledErrorOfTopLevelTreeReachesHookWithItsOrigin) {
    ProbePtr g = probe([&](Probe&) { throw Odd{42}; });
    ProbePtr c = probe([&](Probe& p) {
        g->start();
        p.then(ticker("C"));
    });
    ProbePtr sibling = started(ticker("sibling"));
    ProbePtr p = started([&](Probe& p) {
        c->start();
        p.wait();
    });
    EXPECT_NO_THROW(pass(3));
    // One entry although three threads end: the error is reported once for the whole tree, with
    // the thread that threw it and not the top-level one.
    EXPECT_EQ(unhandled, std::vector<Thread*>{g.get()});
    ASSERT_TRUE(lastUnhandled);
    try {
        std::rethrow_exception(lastUnhandled);
    } catch (Odd& o) {
        EXPECT_EQ(o.code, 42);
    } catch (...) {
        ADD_FAILURE() << "wrong error";
    }
    EXPECT_TRUE(c->isEnded());
    EXPECT_TRUE(p->isEnded());
    EXPECT_FALSE(sibling->isEnded());
    EXPECT_EQ(ex->liveCount(), 1u);
}

TEST_F(CoErrorTest, NothingEscapesAPassWithoutHookOrFromAThrowingHook) {
    for (bool throwingHook : {false, true}) {
        SCOPED_TRACE(throwingHook ? "hook throws" : "no hook");
        restart();
        if (throwingHook) ex->setUnhandled([](std::exception_ptr e, Thread&) { std::rethrow_exception(e); });
        started([](Probe&) { throw Odd{1}; });
        started([](Probe&) { throw std::runtime_error("x"); });
        ProbePtr after = started(ticker("after"));
        EXPECT_NO_THROW(pass(2));
        // "after" comes last in each pass, so its entry for pass 1 shows that the pass carried on
        // beyond both failing threads.
        EXPECT_EQ(log, (Log{"1 after", "2 after"}));
        EXPECT_EQ(ex->liveCount(), 1u);
    }
}

TEST_F(CoErrorTest, ErrorsOfTwoChildrenInOnePassAreBothHandled) {
    started([&](Probe& p) {
        p.errorAll([&](std::exception_ptr, Thread& origin) { rec(&origin == &p ? "own" : "child"); });
        probe([](Probe&) { throw 1; })->start();
        probe([](Probe&) { throw 2; })->start();
        p.wait();
    });
    pass(3);
    // Both children fail in pass 2, but the parent has one turn per pass. The second error is kept
    // and handled in pass 3.
    EXPECT_EQ(log, (Log{"2 child", "3 child"}));
    EXPECT_TRUE(unhandled.empty());
}

}  // namespace
}  // namespace plat::co::test
