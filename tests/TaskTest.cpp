/*
 * Steps small recording tasks through a frame driver and checks the order in which the task list
 * runs them, and what start, stop, waiting and errors do to it. Every T adds its name to one
 * shared list when updated, then runs an optional hook that can stop, start or throw in the middle
 * of a pass. The fixture empties that list before each of its tests. The last test counts how
 * often a repeating error is noted in the traces and the log.
 */
#include "Task.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Bamen.h"
#include "GameError.h"
#include "Main.h"
#include "support/FrameDriver.h"
#include "support/TestLayer.h"

namespace orv {
namespace {

std::vector<std::string> order;

struct T : Task {
    explicit T(std::string n) : name(std::move(n)) {}
    std::string name;
    int subs = 0;
    int updates = 0;
    std::function<void(T&)> onUpdate;
    void startSub() override { ++subs; }
    void update() override {
        ++updates;
        order.push_back(name);
        // Runs last, so an update whose hook throws has already been counted and has its name in
        // the list.
        if (onUpdate) onUpdate(*this);
    }
};

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { order.clear(); }
    test::FrameDriver fd;
};

TEST_F(TaskTest, TasksRunEveryFrameEvenWhilePaused) {
    T a("a"), b("b");
    a.start();
    b.start();
    Bamen::setPause(true);
    fd.frame(3);
    EXPECT_EQ(a.updates, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
}

TEST_F(TaskTest, StopInsideOwnUpdateKeepsThePassGoing) {
    T a("a"), b("b"), c("c");
    a.start();
    b.start();
    c.start();
    b.startWait();
    Bamen::setPause(true);
    b.onUpdate = [](T& t) { t.stop(); };
    fd.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(b.isAlive());
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_FALSE(b.isWait());
}

// The pass follows the list as it changes. b leaves before its turn; late joins behind a and still
// runs; ahead goes in at 0, a place the pass has already gone by. Late's 11 is one above a's 10,
// so b's 20 no longer counts by then.
TEST_F(TaskTest, StoppedByEarlierTaskIsSkippedAndAppendedRunsSamePass) {
    T a("a"), b("b"), late("late"), ahead("ahead");
    a.startPrio(10);
    b.startPrio(20);
    a.onUpdate = [&](T&) {
        b.stop();
        late.start();
        ahead.startPrio(0);
    };
    fd.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "late"}));
    EXPECT_EQ(late.getPrio(), 11);
}

// A second start sets the code from 7 back to 0 and calls startSub again, but a stays first in the
// list.
TEST_F(TaskTest, StartOnRunningTaskResetsCodeOnly) {
    T a("a"), b("b");
    a.startCd(7);
    b.start();
    a.start();
    EXPECT_EQ(a.getCd(), 0);
    EXPECT_EQ(a.subs, 2);
    EXPECT_EQ(Task::getNodes()->getRoot(), &a);
    EXPECT_EQ(a.getPrio(), 0);
}

TEST_F(TaskTest, StartPrioMovesOnlyOnChange) {
    T a("a"), b("b");
    a.startPrio(5);
    b.startPrio(6);
    a.startPrio(5);
    EXPECT_EQ(Task::getNodes()->getRoot(), &a);
    a.startPrio(9);
    EXPECT_EQ(Task::getNodes()->getRoot(), &b);
    EXPECT_EQ(Task::getNodes()->getLast(), &a);
}

TEST_F(TaskTest, WaitMarkAndThePause) {
    T a("a");
    Bamen::setPause(true);
    a.endWait();  // never marked: pause untouched
    EXPECT_TRUE(Bamen::isPause());
    a.startWait();
    a.stop();  // not running, but marked: mark and pause go
    EXPECT_FALSE(a.isWait());
    EXPECT_FALSE(Bamen::isPause());
}

TEST_F(TaskTest, RefusedStartStillSetsCodeAndRunsHook) {
    std::vector<std::unique_ptr<T>> many;
    for (int i = 0; i < 100; ++i) {
        // The list points at the tasks themselves, so each needs an address that stays put while
        // the vector grows.
        many.push_back(std::make_unique<T>("x"));
        many.back()->start();
    }
    // With 100 tasks running the list is full, so this one is turned away.
    T extra("extra");
    extra.startCd(42);
    EXPECT_FALSE(extra.isAlive());
    EXPECT_EQ(extra.getCd(), 42);
    EXPECT_EQ(extra.subs, 1);
    order.clear();
    fd.frame();
    EXPECT_EQ(order.size(), 100u);
}

TEST_F(TaskTest, ErrorInTaskEndsOnlyThatFramesPass) {
    T a("a"), b("b");
    a.start();
    b.start();
    int n = 0;
    a.onUpdate = [&](T&) {
        if (n++ == 0) throw std::runtime_error("boom");
    };
    fd.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    ASSERT_EQ(fd.escaped().size(), 1u);
    fd.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a", "b"}));
}

TEST(FrameErrors, AnErrorRaisedEveryFrameIsNotedOncePerSecondForEachText) {
    test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
    auto count = [](const std::vector<std::string>& lines, const std::string& head) {
        int n = 0;
        for (const std::string& l : lines) n += l.rfind(head, 0) == 0;
        return n;
    };
    auto crumbs = [](const std::string& head) {
        int n = 0;
        for (size_t at = Main::getLogs().find(head); at != std::string::npos;
             at = Main::getLogs().find(head, at + 1))
            ++n;
        return n;
    };
    const std::string stuck = "<Game#update> update GameError: stuck";
    T a("a");
    // The update count rises before the hook runs, so odd frames throw "stuck" and even ones
    // "stuck again". Each text is timed separately: "stuck" is noted in frame 1 and again about 40
    // frames (1000 ms) later, and a third note would fall beyond frame 80.
    a.onUpdate = [](T& t) { throw GameError(t.updates % 2 ? "stuck" : "stuck again"); };
    a.start();
    fd.frame(80);  // two seconds at 25 ms a frame
    // Each frame's handler still ends at the error; the note is what is new.
    EXPECT_EQ(fd.escaped().size(), 80u);
    // One text is the beginning of the other, so the character after it tells them apart.
    EXPECT_EQ(count(fd.host().traces, stuck + "\n"), 2);
    EXPECT_EQ(count(fd.host().traces, stuck + " again"), 2);
    EXPECT_EQ(crumbs(stuck + ","), 2);
    EXPECT_EQ(crumbs(stuck + " again,"), 2);
    a.stop();

    test::TestLayer bad([](JGraphics*, int, int, test::TestLayer&) { throw std::runtime_error("no ink"); });
    bad.start();
    bad.setRepeat(true);
    // 20 frames last 500 ms, so one note is due, while the escaped errors grow from 80 to 100.
    fd.frame(20);
    EXPECT_EQ(count(fd.host().traces, "<Game#update> paint std::runtime_error: no ink"), 1);
    EXPECT_EQ(fd.escaped().size(), 100u);
}

}  // namespace
}  // namespace orv
