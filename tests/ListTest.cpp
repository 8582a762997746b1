/*
 * Checks a list of caller-owned nodes that is kept in order of rising priority and holds no more
 * nodes than its constructor argument. Nodes are declared after their list, so they are destroyed
 * first and can unlink themselves while it still exists. N counts runs of the deled() hook, which
 * tells a real removal or move from a call without effect, and prios() reads the order by walking
 * from the root. The last test also reads the shared log in Main, so it clears that before a case
 * and at the end.
 */
#include "List.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Main.h"

namespace orv {
namespace {

struct N : Node {
    int deledCount = 0;
    void deled() override { ++deledCount; }
};

std::vector<int> prios(const List& l) {
    std::vector<int> out;
    for (Node* n = l.getRoot(); n; n = n->getNext()) out.push_back(n->getPrio());
    return out;
}

TEST(List, AppendGivesLastPlusOne) {
    List l(10);
    N a, b;
    EXPECT_EQ(l.add(&a), &a);
    EXPECT_EQ(a.getPrio(), 0);
    // Moving a to 7 tells "last plus one" (8) from a priority taken from the count (1).
    l.changePrio(&a, 7);
    l.add(&b);
    EXPECT_EQ(b.getPrio(), 8);
    EXPECT_EQ(l.getLast(), &b);
}

TEST(List, InsertTieBreak) {
    struct Case {
        int prio;
        int expectedPos;
    };
    // An equal priority goes in front of its equals, so 5 lands at position 1 of 3, 5, 5, 9. A tie
    // with the last node is the exception: 9 goes behind it, at position 4.
    for (Case c : {Case{5, 1}, Case{9, 4}, Case{3, 0}, Case{1, 0}, Case{12, 4}, Case{6, 3}}) {
        List l(10);
        N n[4];
        int ps[] = {3, 5, 5, 9};
        for (int i = 0; i < 4; ++i) l.insert(&n[i], ps[i]);
        N x;
        ASSERT_EQ(l.insert(&x, c.prio), &x);
        int pos = 0;
        for (Node* it = l.getRoot(); it != &x; it = it->getNext()) ++pos;
        EXPECT_EQ(pos, c.expectedPos) << "prio " << c.prio;
        if (c.prio == 9) {
            EXPECT_EQ(l.getLast(), &x);
        }
        EXPECT_EQ(l.count(), 5);
    }
}

TEST(List, AddOrInsertOfListedNodeKeepsPlace) {
    List l(10);
    N a, b, c;
    l.add(&a);
    l.add(&b);
    l.add(&c);
    EXPECT_EQ(l.add(&a), &a);
    EXPECT_EQ(prios(l), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(l.getRoot(), &a);
    EXPECT_EQ(l.insert(&b, 1), &b);  // same priority: nothing happens
    EXPECT_EQ(b.deledCount, 0);
}

TEST(List, FullListRefusesAndStaysUnchanged) {
    List l(100);
    std::vector<N> nodes(101);
    for (int i = 0; i < 100; ++i) ASSERT_NE(l.add(&nodes[i]), nullptr);
    EXPECT_EQ(l.add(&nodes[100]), nullptr);
    // Priority -5 would become the root if it were linked, so the unchanged root shows that the
    // refusal comes first.
    EXPECT_EQ(l.insert(&nodes[100], -5), nullptr);
    EXPECT_FALSE(nodes[100].isAlive());
    EXPECT_EQ(nodes[100].getList(), nullptr);
    EXPECT_EQ(l.count(), 100);
    EXPECT_EQ(l.getRoot(), &nodes[0]);
    EXPECT_EQ(l.getLast(), &nodes[99]);
}

TEST(List, WalkSurvivesRemovalOfCurrentAndNext) {
    List l(10);
    N n[5];
    for (auto& x : n) l.add(&x);
    std::vector<Node*> seen;
    for (Node* it = l.getRoot(); it; it = it->getNext()) {
        seen.push_back(it);
        // The loop calls getNext() on n[1] after its removal, so a removed node must keep its link
        // to n[2]. Removing n[3] must relink n[2] to n[4].
        if (it == &n[1]) {
            l.del(&n[1]);  // itself
            EXPECT_EQ(n[1].deledCount, 1);
        }
        if (it == &n[2]) l.del(&n[3]);  // its successor
    }
    EXPECT_EQ(seen, (std::vector<Node*>{&n[0], &n[1], &n[2], &n[4]}));
}

TEST(List, SlotsAreReusedLastInFirstOut) {
    List l(4);
    N a, b, c;
    l.add(&a);
    l.add(&b);
    // Slots are handed out from the top index, 3 then 2 for a size of 4; the freed 3 is taken
    // again before 1.
    EXPECT_EQ(a.getIx(), 3);
    EXPECT_EQ(b.getIx(), 2);
    l.del(&a);
    l.add(&c);
    EXPECT_EQ(c.getIx(), 3);
}

TEST(List, ChangePrioRunsHookAndKeepsSlot) {
    List l(10);
    N a, b, c;
    l.add(&a);
    l.add(&b);
    l.add(&c);
    int ix = a.getIx();
    a.changePrio(5);
    EXPECT_EQ(a.deledCount, 1);
    EXPECT_EQ(a.getIx(), ix);
    EXPECT_EQ(l.getLast(), &a);
    a.changePrio(5);
    EXPECT_EQ(a.deledCount, 1);
}

TEST(List, RemovingEverythingFreesAllSlots) {
    List l(3);
    N n[3];
    for (auto& x : n) l.add(&x);
    for (auto& x : n) l.del(&x);
    EXPECT_EQ(l.getRoot(), nullptr);
    EXPECT_EQ(l.getLast(), nullptr);
    EXPECT_EQ(l.count(), 0);
    N again[3];
    for (auto& x : again) ASSERT_NE(l.add(&x), nullptr);
}

TEST(List, RemovingWhatIsNotListedDoesNothing) {
    List l(3), other(3);
    N a, b;
    l.del(&a);
    EXPECT_EQ(a.deledCount, 0);
    other.add(&b);
    // b is alive but belongs to other, so l must check the owner before it removes anything.
    l.del(&b);
    EXPECT_TRUE(b.isAlive());
    EXPECT_EQ(b.deledCount, 0);
}

TEST(List, DestroyedNodeLeavesTheList) {
    List l(3);
    N a, c;
    l.add(&a);
    {
        N b;
        l.add(&b);
        l.add(&c);
    }
    EXPECT_EQ(a.getNext(), &c);
    EXPECT_EQ(l.count(), 2);
}

TEST(List, ANodeOfAnotherListIsRefusedWithABreadcrumb) {
    List mine(4), other(4);
    N a, b;
    other.add(&a);
    other.add(&b);
    // b's own priority, 1, is tried because an unchanged priority is a no-op for a node listed
    // here; the check for another list must come before that shortcut.
    struct Case {
        const char* what;
        std::function<bool()> call;
        const char* crumb;
    } cases[] = {
        {"insert at a new priority", [&] { return mine.insert(&a, 5) == nullptr; }, "<List#insert>"},
        {"insert at its own priority", [&] { return mine.insert(&b, b.getPrio()) == nullptr; },
         "<List#insert>"},
        {"changePrio", [&] { return (mine.changePrio(&a, 9), true); }, "<List#changePrio>"},
    };
    for (const Case& c : cases) {
        Main::logs.clear();
        EXPECT_TRUE(c.call()) << c.what;
        EXPECT_EQ(Main::getLogs(), std::string(c.crumb) + " in another list [object Node],") << c.what;
        EXPECT_EQ(mine.count(), 0) << c.what;
        EXPECT_EQ(mine.getRoot(), nullptr) << c.what;
        EXPECT_EQ(prios(other), (std::vector<int>{0, 1})) << c.what;
        EXPECT_EQ(a.getList(), &other) << c.what;
        EXPECT_EQ(a.deledCount + b.deledCount, 0) << c.what;
    }
    Main::logs.clear();
}

}  // namespace
}  // namespace orv
